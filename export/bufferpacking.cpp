#include "export/bufferpacking.h"

#include <algorithm>
#include <limits>
#include <vector>

using namespace BufferCode;

namespace {

// What a position of the buffer holds before a frame is drawn: a byte, or Unknown before the
// first frame.
constexpr int Unknown = -1;

enum class Kind { End, Literal, Skip, Again, Before, From };

// The last two distances, as the decoder keeps them.
struct Distances {
    int last = FirstLast;
    int before = FirstBefore;
};

// The cheapest way found to reach a position: its cost, the step that reached it, and the
// distances the decoder then holds.
struct Reached {
    int cost = std::numeric_limits<int>::max();
    Kind kind = Kind::Literal;
    int length = 0;
    int source = 0;
    Distances distances;
};

// How many bytes from position p on a Copy from source gives, for every p and source: a source
// holds, while p is written, this frame's byte if source < p and the frame before's otherwise,
// which stays so as both move on together.
class Matches {
public:
    Matches(const std::vector<int> &before, const QByteArray &frame)
        : n(int(frame.size())), lengths(std::size_t(n + 1) * std::size_t(n + 1), 0)
    {
        for (int p = n - 1; p >= 0; --p) {
            const int wanted = uchar(frame.at(p));
            for (int s = 0; s < n; ++s) {
                const int held = s < p ? int(uchar(frame.at(s))) : before[std::size_t(s)];
                if (s != p && held == wanted)
                    at(p, s) = 1 + at(p + 1, s + 1);
            }
        }
    }
    int length(int p, int source) const { return source < 0 || source >= n ? 0 : lengths[index(p, source)]; }

private:
    std::size_t index(int p, int s) const { return std::size_t(p) * std::size_t(n + 1) + std::size_t(s); }
    int &at(int p, int s) { return lengths[index(p, s)]; }

    int n;
    std::vector<int> lengths;
};

// Short codes for one frame walked forwards over what the buffer holds (before): each position
// reached at the lowest cost found, from the positions before it, with the distances of the way
// that reached it.
QByteArray frameCodes(const std::vector<int> &before, const QByteArray &frame)
{
    const int n = int(frame.size());
    std::vector<int> kept(std::size_t(n) + 1, 0); // how many bytes from p on the buffer holds already
    for (int p = n - 1; p >= 0; --p)
        kept[std::size_t(p)] =
            before[std::size_t(p)] == uchar(frame.at(p)) ? kept[std::size_t(p) + 1] + 1 : 0;
    const Matches matches(before, frame);
    std::vector<Reached> reached(std::size_t(n) + 1);
    reached[0].cost = 0;
    Reached end;
    for (int p = 0; p < n; ++p) {
        const Reached &here = reached[std::size_t(p)];
        const auto offer = [&](int to, int price, Kind kind, int length, int source, Distances distances) {
            Reached &there = to > n ? end : reached[std::size_t(to)];
            if (here.cost + price < there.cost)
                there = {here.cost + price, kind, length, source, distances};
        };
        if (kept[std::size_t(p)] == n - p)
            offer(n + 1, 1, Kind::End, n - p, 0, here.distances);
        for (int k = 1; k <= std::min(MaxSkip, kept[std::size_t(p)]); ++k)
            offer(p + k, 1, Kind::Skip, k, 0, here.distances);
        for (int k = 1; k <= std::min(MaxLiteral, n - p); ++k)
            offer(p + k, 1 + k, Kind::Literal, k, 0, here.distances);
        const Distances d = here.distances;
        for (int k = 1; k <= std::min(MaxAgain, matches.length(p, p + d.last)); ++k)
            offer(p + k, 1, Kind::Again, k, p + d.last, d);
        for (int k = 1; k <= std::min(MaxBefore, matches.length(p, p + d.before)); ++k)
            offer(p + k, 1, Kind::Before, k, p + d.before, {d.before, d.last});
        int longest = 0;
        int source = 0;
        for (int s = 0; s < n; ++s)
            if (const int length = matches.length(p, s); length > longest) {
                longest = length;
                source = s;
            }
        for (int k = 1; k <= std::min(MaxFrom, longest); ++k)
            offer(p + k, 3, Kind::From, k, source, {source - p, d.last});
    }

    // The steps, from the end back to the start, then written in order.
    std::vector<std::pair<int, Reached>> steps;
    // Where End costs no more than coding the last bytes, it ends the frame: the decoder stops sooner.
    int p = end.cost <= reached[std::size_t(n)].cost ? n + 1 : n;
    while (p > 0) {
        const Reached &step = p > n ? end : reached[std::size_t(p)];
        const int from = (p > n ? n : p) - step.length;
        steps.emplace_back(from, step);
        p = from;
    }
    QByteArray codes;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const auto &[at, step] = *it;
        switch (step.kind) {
        case Kind::End:
            codes += char(End);
            break;
        case Kind::Skip:
            codes += char(Skip | (step.length - 1));
            break;
        case Kind::Literal:
            codes += char(step.length);
            codes += frame.mid(at, step.length);
            break;
        case Kind::Again:
            codes += char(Again | (step.length - 1));
            break;
        case Kind::Before:
            codes += char(Before | (step.length - 1));
            break;
        case Kind::From:
            codes += char(From | (step.length - 1));
            codes += char(step.source >> 8);
            codes += char(step.source & 0xFF);
            break;
        }
    }
    return codes;
}

QByteArray reversed(QByteArray bytes)
{
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

} // namespace

PackedFrames packFramesForBuffer(const QList<QByteArray> &frames)
{
    PackedFrames packed;
    if (frames.isEmpty() || frames.constFirst().size() > MaxFrameBytes)
        return {};
    std::vector<int> before(std::size_t(frames.constFirst().size()), Unknown);
    for (const QByteArray &frame : frames) {
        const QByteArray forwards = frameCodes(before, frame);
        const std::vector<int> mirrored(before.rbegin(), before.rend());
        const QByteArray backwards = frameCodes(mirrored, reversed(frame));
        const bool back = backwards.size() < forwards.size();
        packed.starts.append(int(packed.table.size()) | (back ? Backwards : 0));
        packed.table += back ? backwards : forwards;
        for (qsizetype i = 0; i < frame.size(); ++i)
            before[std::size_t(i)] = uchar(frame.at(i));
    }
    if (packed.table.size() > MaxTable)
        return {};
    return packed;
}

UnpackError drawBufferFrame(const PackedFrames &packed, int index, QByteArray &buffer)
{
    if (index < 0 || index >= packed.starts.size())
        return UnpackError::TooManyFrames;
    const int n = int(buffer.size());
    const bool back = packed.starts.at(index) & Backwards;
    const auto place = [n, back](int position) { return back ? n - 1 - position : position; };
    const QByteArray &table = packed.table;
    qsizetype at = packed.starts.at(index) & ~Backwards;
    const auto next = [&table, &at]() { return at < table.size() ? int(uchar(table.at(at++))) : -1; };
    Distances distances;
    int p = 0;
    while (p < n) {
        const int control = next();
        if (control < 0)
            return UnpackError::CutShort;
        if (control == End)
            return UnpackError::None;
        int length = 0;
        int source = 0;
        if ((control & From) == From) {
            const int high = next();
            const int low = next();
            if (low < 0)
                return UnpackError::CutShort;
            length = (control & 0x1F) + 1;
            source = high << 8 | low;
            distances = {source - p, distances.last};
        } else if ((control & From) == Before) {
            length = (control & 0x1F) + 1;
            distances = {distances.before, distances.last};
            source = p + distances.last;
        } else if (control & Skip) {
            p += (control & 0x3F) + 1;
            if (p > n)
                return UnpackError::TooManyBytes;
            continue;
        } else if (control & Again) {
            length = (control & 0x3F) + 1;
            source = p + distances.last;
        } else {
            if (p + control > n)
                return UnpackError::TooManyBytes;
            for (int i = 0; i < control; ++i) {
                const int value = next();
                if (value < 0)
                    return UnpackError::CutShort;
                buffer[place(p + i)] = char(value);
            }
            p += control;
            continue;
        }
        if (p + length > n)
            return UnpackError::TooManyBytes;
        if (source < 0 || source + length > n)
            return UnpackError::CopyOutOfRange;
        for (int i = 0; i < length; ++i)
            buffer[place(p + i)] = buffer.at(place(source + i));
        p += length;
    }
    return UnpackError::None;
}

UnpackError unpackBufferFrames(const PackedFrames &packed, int frameBytes, QList<QByteArray> *out)
{
    QByteArray buffer(frameBytes, '\0');
    QList<QByteArray> frames;
    for (int i = 0; i < packed.starts.size(); ++i) {
        if (const UnpackError error = drawBufferFrame(packed, i, buffer); error != UnpackError::None)
            return error;
        frames.append(buffer);
    }
    *out = frames;
    return UnpackError::None;
}
