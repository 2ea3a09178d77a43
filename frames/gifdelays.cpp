#include "frames/gifdelays.h"

#include <optional>

namespace {

constexpr qsizetype HeaderBytes = 6;
constexpr qsizetype ScreenBytes = 7;
constexpr qsizetype PictureDescriptorBytes = 9;
constexpr char Extension = 0x21;
constexpr char Picture = 0x2C;
constexpr char Trailer = 0x3B;
constexpr uchar GraphicControl = 0xF9;
constexpr int MillisecondsPerUnit = 10; // a GIF counts its delays in hundredths of a second

// Reads the blocks of a GIF from the start, each bounded by the data's end.
class BlockWalker {
public:
    explicit BlockWalker(const QByteArray &data) : data(data) {}

    std::optional<QList<int>> delays()
    {
        if (!data.startsWith("GIF87a") && !data.startsWith("GIF89a"))
            return std::nullopt;
        at = HeaderBytes + ScreenBytes;
        if (!skipColourTable(HeaderBytes + 4))
            return std::nullopt;
        QList<int> delays;
        int pending = 0;
        while (at < data.size()) {
            const char block = data[at++];
            if (block == Trailer)
                return delays;
            if (block == Extension) {
                if (at >= data.size())
                    return std::nullopt;
                const uchar label = byteAt(at++);
                // The graphic control block: size 4, flags, then the delay, low byte first.
                if (label == GraphicControl && at + 3 < data.size() && byteAt(at) == 4)
                    pending = (byteAt(at + 2) | byteAt(at + 3) << 8) * MillisecondsPerUnit;
                if (!skipSubBlocks())
                    return std::nullopt;
            } else if (block == Picture) {
                const qsizetype flags = at + PictureDescriptorBytes - 1;
                at += PictureDescriptorBytes;
                // The code size byte, then the compressed pixels.
                if (!skipColourTable(flags) || ++at > data.size() || !skipSubBlocks())
                    return std::nullopt;
                delays.append(pending);
                pending = 0;
            } else {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

private:
    uchar byteAt(qsizetype i) const { return uchar(data[i]); }

    // The colour table that the flags byte at flagsAt announces, if any.
    bool skipColourTable(qsizetype flagsAt)
    {
        if (flagsAt >= data.size())
            return false;
        const uchar flags = byteAt(flagsAt);
        if (flags & 0x80)
            at += 3 * (qsizetype(1) << ((flags & 0x07) + 1));
        return at <= data.size();
    }

    // Data sub-blocks up to and with the empty one that ends them.
    bool skipSubBlocks()
    {
        while (at < data.size()) {
            const uchar length = byteAt(at++);
            if (length == 0)
                return true;
            at += length;
        }
        return false;
    }

    const QByteArray &data;
    qsizetype at = 0;
};

} // namespace

QList<int> gifDelaysMs(const QByteArray &data)
{
    return BlockWalker(data).delays().value_or(QList<int>());
}
