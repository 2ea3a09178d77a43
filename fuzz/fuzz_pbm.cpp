// The picture reader on inputs that claim to be PBM pictures, plain (P1) where the second byte
// says so, raw (P4) otherwise.
#include "fuzz/fuzzsupport.h"
#include "fuzz/picturefuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const bool plain = size > 1 && data[1] == '1';
    checkPictureReader(withMagic(data, size, plain ? QByteArrayLiteral("P1 ") : QByteArrayLiteral("P4 ")),
                       QByteArrayLiteral("PBM"));
    return 0;
}
