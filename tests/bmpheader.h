#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QtEndian>

// What a BMP file's own header says of its pixels, read byte by byte from the file rather than
// through a decoder, so that a test sees the depth and the colour table a reader will be given.
struct BmpHeader {
    int bitsPerPixel = 0;
    QList<QRgb> colours; // the colour table, in its order
};

inline BmpHeader readBmpHeader(const QByteArray &file)
{
    // File header of 14 bytes, then the info header: its size, width, height, planes, depth...
    constexpr qsizetype InfoHeader = 14;
    if (file.size() < InfoHeader + 40 || !file.startsWith("BM"))
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(file.constData());
    const quint32 infoSize = qFromLittleEndian<quint32>(bytes + InfoHeader);
    BmpHeader header;
    header.bitsPerPixel = qFromLittleEndian<quint16>(bytes + InfoHeader + 14);
    quint32 used = qFromLittleEndian<quint32>(bytes + InfoHeader + 32);
    if (used == 0 && header.bitsPerPixel <= 8)
        used = 1u << header.bitsPerPixel;
    // Each entry is blue, green, red and a reserved byte.
    for (qsizetype at = InfoHeader + infoSize; used > 0 && at + 4 <= file.size(); at += 4, --used)
        header.colours.append(qRgb(bytes[at + 2], bytes[at + 1], bytes[at]));
    return header;
}
