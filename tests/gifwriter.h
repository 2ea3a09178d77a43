#pragma once

#include <QByteArray>
#include <QList>

#include <vector>

// Writes small GIF files for the tests, since Qt reads GIF but cannot write it. Pictures use a
// two-colour table, index 0 black and index 1 white. The pixels are stored with 9-bit codes and
// a clear code every 200 pixels, so the code width never grows: valid GIF data that any decoder
// reads, without a compressor.
namespace GifWriter {

// The disposal methods of the graphic control block.
enum Disposal { Unspecified = 0, Keep = 1, RestoreBackground = 2, RestorePrevious = 3 };

struct Picture {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> indices; // width x height colour indices, row after row
    int transparentIndex = -1;          // -1: no transparent colour
    Disposal disposal = Unspecified;    // what becomes of it before the next one is drawn
    int delayHundredths = 10;           // how long it shows, in hundredths of a second; -1 writes
                                        // no graphic control block (so no transparency either)
};

// A picture of the given size with every pixel at index.
inline Picture filledPicture(int width, int height, unsigned char index)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.indices.assign(static_cast<std::size_t>(width * height), index);
    return picture;
}

inline void appendLe16(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

inline QByteArray compressedPixels(const std::vector<unsigned char> &indices)
{
    constexpr int MinimumCodeSize = 8, ClearCode = 256, EndCode = 257, CodeWidth = 9, ClearEvery = 200;
    QByteArray packed;
    quint32 pending = 0;
    int pendingBits = 0;
    const auto put = [&](int code) {
        pending |= quint32(code) << pendingBits;
        for (pendingBits += CodeWidth; pendingBits >= 8; pendingBits -= 8) {
            packed.append(char(pending & 0xFF));
            pending >>= 8;
        }
    };
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % ClearEvery == 0)
            put(ClearCode);
        put(indices[i]);
    }
    put(EndCode);
    if (pendingBits > 0)
        packed.append(char(pending & 0xFF));

    QByteArray out(1, char(MinimumCodeSize));
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    return out;
}

// A whole GIF file: the logical screen, then each picture behind its graphic control block, if
// it has one.
inline QByteArray gifFile(int screenWidth, int screenHeight, const QList<Picture> &pictures)
{
    QByteArray out("GIF89a");
    appendLe16(out, screenWidth);
    appendLe16(out, screenHeight);
    out.append(char(0x80)); // a global table of two colours
    out.append(char(1));    // background colour index
    out.append(char(0));
    out.append(QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6));
    for (const Picture &picture : pictures) {
        const bool transparent = picture.transparentIndex >= 0;
        if (picture.delayHundredths >= 0) {
            out.append("\x21\xF9\x04", 3);
            out.append(char((picture.disposal << 2) | (transparent ? 1 : 0)));
            appendLe16(out, picture.delayHundredths);
            out.append(char(transparent ? picture.transparentIndex : 0));
            out.append(char(0));
        }
        out.append(char(0x2C));
        appendLe16(out, picture.left);
        appendLe16(out, picture.top);
        appendLe16(out, picture.width);
        appendLe16(out, picture.height);
        out.append(char(0));
        out.append(compressedPixels(picture.indices));
    }
    out.append(char(0x3B));
    return out;
}

} // namespace GifWriter
