// The picture reader on inputs that claim to be PNG pictures.
#include "fuzz/fuzzsupport.h"
#include "fuzz/picturefuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzPicture(data, size, QByteArrayLiteral("\x89PNG\r\n\x1a\n"), QByteArrayLiteral("PNG"));
    return 0;
}
