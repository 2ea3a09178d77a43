// The picture reader on inputs that claim to be PNG pictures, with every chunk's CRC made
// right so that mutations reach the chunk readers.
#include "fuzz/fuzzsupport.h"
#include "fuzz/picturefuzz.h"
#include "fuzz/pngchunks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input = withMendedCrcs(withMagic(data, size, QByteArrayLiteral("\x89PNG\r\n\x1a\n")));
    checkPictureReader(input, QByteArrayLiteral("PNG"));
    return 0;
}
