/*
 * Walks a PNG's chunks from just after the signature, rewriting each CRC in place until the bytes
 * run out.
 */
#include "fuzz/pngchunks.h"

#include <QtEndian>

quint32 pngChunkCrc(const QByteArray &typeAndData)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : typeAndData) {
        crc ^= quint8(c);
        // Subtracting the low bit from zero gives all ones or zero, applying the constant without
        // a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray withMendedCrcs(QByteArray png)
{
    constexpr qsizetype Signature = 8;
    constexpr qsizetype LengthAndType = 8;
    constexpr qsizetype Crc = 4;
    qsizetype at = Signature;
    while (png.size() - at >= LengthAndType + Crc) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        // The loop condition keeps this difference from going negative; an overlong chunk ends the
        // walk untouched.
        if (length > quint32(png.size() - at - LengthAndType - Crc))
            break;
        const qsizetype crcAt = at + LengthAndType + qsizetype(length);
        qToBigEndian(pngChunkCrc(png.mid(at + 4, 4 + qsizetype(length))), png.data() + crcAt);
        at = crcAt + Crc;
    }
    return png;
}
