// The picture reader on inputs that claim to be XBM pictures.
#include "fuzz/fuzzsupport.h"
#include "fuzz/picturefuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkPictureReader(withMagic(data, size, QByteArrayLiteral("#define")), QByteArrayLiteral("XBM"));
    return 0;
}
