#include "export/framepacking.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

using namespace FrameGeometry;
using namespace PackedCode;

namespace {

// A Copy's offset takes two bytes.
constexpr int MaxCopyOffset = 0xFFFF;
constexpr int CopyCodeBytes = 3;

// The places of the table already written, found by their first three bytes, for the Copies of
// the frames that follow. A bounded walk of each chain keeps the coding of a whole file within a
// few milliseconds.
class CopySources {
public:
    CopySources() { heads.fill(-1); }

    // Makes every place before limit a source.
    void addUpTo(const QByteArray &table, qsizetype limit)
    {
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(table.constData());
        previous.resize(std::size_t(std::max<qsizetype>(limit, 0)), -1);
        for (; indexed + MinCopy <= limit && indexed <= MaxCopyOffset; ++indexed) {
            const std::size_t hash = hashOf(bytes + indexed);
            previous[std::size_t(indexed)] = heads[hash];
            heads[hash] = int(indexed);
        }
        this->limit = limit;
    }

    struct Match {
        int length = 0;
        int offset = 0;
    };

    // The longest run of the table before the limit that repeats the wanted bytes, at most
    // MaxCopy and at most available long.
    Match longest(const QByteArray &table, const std::uint8_t *wanted, int available) const
    {
        Match best;
        if (available < MinCopy)
            return best;
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(table.constData());
        const int most = std::min(available, MaxCopy);
        int walked = 0;
        for (int at = heads[hashOf(wanted)]; at >= 0 && walked < ChainDepth && best.length < most;
             at = previous[std::size_t(at)], ++walked) {
            const int reach = int(std::min<qsizetype>(most, limit - at));
            int length = 0;
            while (length < reach && bytes[at + length] == wanted[length])
                ++length;
            if (length > best.length)
                best = {length, at};
        }
        return best.length >= MinCopy ? best : Match{};
    }

private:
    static constexpr int HashBits = 14;
    static constexpr int ChainDepth = 64;

    static std::size_t hashOf(const std::uint8_t *bytes)
    {
        const std::uint32_t three = std::uint32_t(bytes[0]) << 16 | std::uint32_t(bytes[1]) << 8 | bytes[2];
        return (three * 2654435761u) >> (32 - HashBits);
    }

    std::array<int, std::size_t(1) << HashBits> heads;
    std::vector<int> previous;
    qsizetype indexed = 0;
    qsizetype limit = 0;
};

enum class Kind : std::uint8_t { Literal, Run, Skip, Copy };

struct Choice {
    Kind kind = Kind::Literal;
    int length = 0;
    int offset = 0; // of a Copy
};

// The shortest codes of one frame: for each place, the cheapest way to code the rest of the
// frame, worked backwards from its end.
QByteArray frameCodes(const Frame &frame, const Frame *before, const QByteArray &table,
                      const CopySources &sources)
{
    const std::uint8_t *bytes = frame.bytes.data();
    std::array<int, Bytes + 1> cost{};
    std::array<Choice, Bytes> choice{};
    std::array<int, Bytes + 1> runLength{}; // equal bytes from here on
    std::array<int, Bytes + 1> keptLength{}; // bytes the frame before left as they are
    cost[Bytes] = 1; // End
    for (int at = Bytes - 1; at >= 0; --at) {
        runLength[at] = at + 1 < Bytes && bytes[at + 1] == bytes[at] ? runLength[at + 1] + 1 : 1;
        keptLength[at] = before && before->bytes[at] == bytes[at] ? keptLength[at + 1] + 1 : 0;
    }
    for (int at = Bytes - 1; at >= 0; --at) {
        const int left = Bytes - at;
        int best = std::numeric_limits<int>::max();
        Choice chosen;
        // Ties go to the code the target decodes fastest: a skip, then a run, a copy, literals.
        const auto consider = [&](Kind kind, int length, int codeBytes, int offset = 0) {
            const int total = codeBytes + cost[at + length];
            if (total < best) {
                best = total;
                chosen = {kind, length, offset};
            }
        };
        for (int length = std::min(keptLength[at], MaxSkip); length >= MinSkip; --length)
            consider(Kind::Skip, length, 1);
        for (int length = std::min(runLength[at], MaxRun); length >= MinRun; --length)
            consider(Kind::Run, length, 2);
        const CopySources::Match match = sources.longest(table, bytes + at, left);
        for (int length = match.length; length >= MinCopy; --length)
            consider(Kind::Copy, length, CopyCodeBytes, match.offset);
        for (int length = 1; length <= std::min(left, MaxLiteral); ++length)
            consider(Kind::Literal, length, 1 + length);
        cost[at] = best;
        choice[at] = chosen;
    }

    QByteArray codes;
    codes.reserve(cost[0]);
    for (int at = 0; at < Bytes;) {
        const Choice &c = choice[at];
        switch (c.kind) {
        case Kind::Literal:
            codes.append(char(c.length));
            codes.append(reinterpret_cast<const char *>(bytes + at), c.length);
            break;
        case Kind::Run:
            codes.append(char(Run | (c.length - MinRun)));
            codes.append(char(bytes[at]));
            break;
        case Kind::Skip:
            codes.append(char(Skip | (c.length - MinSkip)));
            break;
        case Kind::Copy:
            codes.append(char(Copy | (c.length - MinCopy)));
            codes.append(char(c.offset >> 8));
            codes.append(char(c.offset & 0xFF));
            break;
        }
        at += c.length;
    }
    codes.append(char(End));
    return codes;
}

} // namespace

PackedFrames packFrames(const QList<Frame> &frames, PackingMode mode)
{
    PackedFrames packed;
    CopySources sources;
    const Frame *before = nullptr;
    for (const Frame &frame : frames) {
        packed.starts.append(int(packed.table.size()));
        packed.table += frameCodes(frame, mode == PackingMode::Delta ? before : nullptr, packed.table, sources);
        sources.addUpTo(packed.table, packed.table.size());
        before = &frame;
    }
    return packed;
}

UnpackResult unpackFrames(const QByteArray &table, QList<Frame> *out)
{
    if (table.isEmpty())
        return {UnpackError::Empty, 0, 0};
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(table.constData());
    const qsizetype size = table.size();
    QList<Frame> frames;
    qsizetype at = 0;
    while (at < size) {
        const int number = int(frames.size());
        if (number == MaxFrames)
            return {UnpackError::TooManyFrames, at, number};
        Frame frame = frames.isEmpty() ? Frame{} : frames.constLast();
        int filled = 0;
        for (;;) {
            const qsizetype code = at;
            const auto stop = [&](UnpackError error) { return UnpackResult{error, code, number}; };
            if (at == size)
                return stop(UnpackError::CutShort);
            const std::uint8_t control = bytes[at++];
            const int count = control & CountMask;
            if (control == End) {
                if (filled < Bytes)
                    return stop(UnpackError::TooFewBytes);
                break;
            }
            int length = 0;
            qsizetype operands = 0;
            switch (control & KindMask) {
            case 0x00:
                length = count;
                operands = count;
                break;
            case Run:
                length = count + MinRun;
                operands = 1;
                break;
            case Skip:
                length = count + MinSkip;
                break;
            default:
                length = count + MinCopy;
                operands = 2;
                break;
            }
            if (size - at < operands)
                return stop(UnpackError::CutShort);
            if (length > Bytes - filled)
                return stop(UnpackError::TooManyBytes);
            auto *into = frame.bytes.data() + filled;
            switch (control & KindMask) {
            case 0x00:
                std::copy_n(bytes + at, length, into);
                break;
            case Run:
                std::fill_n(into, length, bytes[at]);
                break;
            case Skip:
                if (frames.isEmpty())
                    return stop(UnpackError::SkipWithoutFrame);
                break;
            default: {
                const qsizetype source = qsizetype(bytes[at]) << 8 | bytes[at + 1];
                if (source + length > code)
                    return stop(UnpackError::CopyOutOfRange);
                std::copy_n(bytes + source, length, into);
                break;
            }
            }
            at += operands;
            filled += length;
        }
        frames.append(frame);
    }
    *out = frames;
    return {};
}
