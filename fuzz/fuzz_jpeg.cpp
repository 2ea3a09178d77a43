// The readers of pictures of any size and of the display's size on inputs that claim to be JPEG
// pictures, and the reader shrinking them while it decodes them.
#include "fuzz/fuzzsupport.h"
#include "fuzz/picturefuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkJpegReader(withMagic(data, size, QByteArrayLiteral("\xFF\xD8\xFF")));
    return 0;
}
