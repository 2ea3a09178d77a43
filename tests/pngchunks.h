#pragma once

#include <QByteArray>
#include <QtEndian>

// PNG's checksum of a chunk's type and data (CRC-32, as ISO 3309 defines it), bit by bit.
inline quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= uchar(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// A chunk: its length, type, data and checksum.
inline QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray length(4, '\0'), checksum(4, '\0');
    qToBigEndian(quint32(data.size()), length.data());
    qToBigEndian(crc32(type + data), checksum.data());
    return length + type + data + checksum;
}

// The PNG with a text chunk of the given length (keyword and text) just before its first pixel
// data or just before its end chunk.
inline QByteArray withTextChunk(const QByteArray &png, qsizetype length, bool beforePixels)
{
    constexpr qsizetype LengthBytes = 4; // each chunk's length comes before its type
    const qsizetype at = png.indexOf(beforePixels ? "IDAT" : "IEND") - LengthBytes;
    const QByteArray text = pngChunk("tEXt", QByteArray("Comment\0", 8) + QByteArray(length - 8, 'x'));
    return png.left(at) + text + png.mid(at);
}
