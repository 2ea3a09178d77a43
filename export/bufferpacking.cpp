#include "export/bufferpacking.h"

#include <algorithm>
#include <array>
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
    friend bool operator==(const Distances &, const Distances &) = default;
};

// A cheap way found to reach a position: its cost, the step that reached it (from which of the
// ways kept at the position it came), and the distances the decoder then holds.
struct Reached {
    long long cost = std::numeric_limits<long long>::max();
    Kind kind = Kind::Literal;
    int length = 0;
    int source = 0;
    Distances distances;
    int way = 0;
};

// The cheapest ways to reach a position with different distances: a way that costs a little more
// may hold the distance that the next lines copy at.
class Ways {
public:
    static constexpr int Kept = 3;
    void offer(const Reached &way)
    {
        Reached *worst = ways.data();
        for (Reached &kept : ways) {
            if (kept.cost != Unreached && kept.distances == way.distances) {
                if (way.cost < kept.cost)
                    kept = way;
                return;
            }
            if (kept.cost > worst->cost)
                worst = &kept;
        }
        if (way.cost < worst->cost)
            *worst = way;
    }
    const Reached &at(int way) const { return ways[std::size_t(way)]; }
    int cheapest() const
    {
        return int(std::min_element(ways.begin(), ways.end(),
                                    [](const Reached &a, const Reached &b) { return a.cost < b.cost; }) -
                   ways.begin());
    }

private:
    static constexpr long long Unreached = std::numeric_limits<long long>::max();
    std::array<Reached, Kept> ways;
};

// How many bytes from position p on a Copy from source gives, for every p and source: a source
// holds, while p is written, this frame's byte if source < p and the frame before's otherwise,
// which stays so as both move on together. And how many bytes from p on the buffer holds already.
class Matches {
public:
    Matches(const std::vector<int> &before, const QByteArray &frame)
        : n(int(frame.size())), lengths(std::size_t(n + 1) * std::size_t(n + 1), 0),
          keptFrom(std::size_t(n) + 1, 0)
    {
        for (int p = n - 1; p >= 0; --p) {
            const int wanted = uchar(frame.at(p));
            for (int s = 0; s < n; ++s) {
                const int held = s < p ? int(uchar(frame.at(s))) : before[std::size_t(s)];
                if (s != p && held == wanted)
                    at(p, s) = 1 + at(p + 1, s + 1);
            }
            keptFrom[std::size_t(p)] =
                before[std::size_t(p)] == wanted ? keptFrom[std::size_t(p) + 1] + 1 : 0;
        }
    }
    // Only what holds for the other pair of frames too: codes that draw both.
    void keepCommon(const Matches &other)
    {
        longestFrom.clear();
        for (std::size_t i = 0; i < lengths.size(); ++i)
            lengths[i] = std::min(lengths[i], other.lengths[i]);
        for (std::size_t i = 0; i < keptFrom.size(); ++i)
            keptFrom[i] = std::min(keptFrom[i], other.keptFrom[i]);
    }
    int length(int p, int source) const { return source < 0 || source >= n ? 0 : lengths[index(p, source)]; }
    int kept(int p) const { return keptFrom[std::size_t(p)]; }
    // The longest Copy from position p on, and its source (the first of the longest).
    std::pair<int, int> longest(int p) const
    {
        if (longestFrom.empty())
            for (int q = 0; q < n; ++q) {
                std::pair<int, int> found{0, 0};
                for (int s = 0; s < n; ++s)
                    if (const int length = lengths[index(q, s)]; length > found.first)
                        found = {length, s};
                longestFrom.push_back(found);
            }
        return longestFrom[std::size_t(p)];
    }

private:
    std::size_t index(int p, int s) const { return std::size_t(p) * std::size_t(n + 1) + std::size_t(s); }
    int &at(int p, int s) { return lengths[index(p, s)]; }

    int n;
    std::vector<int> lengths;
    std::vector<int> keptFrom;
    mutable std::vector<std::pair<int, int>> longestFrom; // found when first asked
};

// What a code costs an 8-bit decoder, in cycles: each code's own work, and each byte it writes,
// as measured on an ATmega328P running the C decoder built with avr-gcc -Os (fitted over the
// frames of the bench animations, within 3 cycles a frame). Copying a frame byte by byte from
// flash costs CopyLoopByte a byte and CopyLoopFrame more; a frame is coded to cost no more, less
// a margin, where its bytes allow it.
namespace Cycles {
constexpr int Frame = 118, Replayed = 17, ReplayedLiteralByte = 2;
constexpr int End = 11, Skip = 36, Literal = 59, Again = 70, Before = 68, From = 88;
constexpr int LiteralByte = 11, CopyByte = 7, BackwardsCopyByte = 9;
constexpr int CopyLoopByte = 15, CopyLoopFrame = 62, Margin = 20;
} // namespace Cycles

int codeCycles(Kind kind, int length, bool back)
{
    const int copyByte = back ? Cycles::BackwardsCopyByte : Cycles::CopyByte;
    switch (kind) {
    case Kind::End:
        return Cycles::End;
    case Kind::Skip:
        return Cycles::Skip;
    case Kind::Literal:
        return Cycles::Literal + Cycles::LiteralByte * length;
    case Kind::Again:
        return Cycles::Again + copyByte * length;
    case Kind::Before:
        return Cycles::Before + copyByte * length;
    case Kind::From:
        return Cycles::From + copyByte * length;
    }
    return 0;
}

// One frame's codes, and the cycles they cost.
struct FrameCodes {
    QByteArray codes;
    long cycles = 0;
};

// Short codes for one frame walked forwards over what the buffer holds (before): each position
// reached at the lowest cost found, from the positions before it, with the distances of the way
// that reached it. The cost is the bytes, weighed at 64, plus the cycles weighed at cycleWeight,
// plus literalWeight for each byte a Literal writes (bytes that a replay of these codes pays again).
FrameCodes frameCodes(const QByteArray &frame, bool back, const Matches &matches, int cycleWeight,
                      int literalWeight)
{
    const int n = int(frame.size());
    std::vector<Ways> reached(std::size_t(n) + 2); // n + 1: ended by End
    reached[0].offer({0, Kind::Literal, 0, 0, {}, 0});
    for (int p = 0; p < n; ++p) {
        const auto [longest, source] = matches.longest(p);
        for (int way = 0; way < Ways::Kept; ++way) {
            const Reached &here = reached[std::size_t(p)].at(way);
            if (here.cost == std::numeric_limits<long long>::max())
                continue;
            const auto offer = [&](int to, int bytes, Kind kind, int length, int from, Distances distances) {
                const long long cost = here.cost + 64LL * bytes +
                                       cycleWeight * codeCycles(kind, length, back) +
                                       (kind == Kind::Literal ? literalWeight * length : 0);
                reached[std::size_t(to)].offer({cost, kind, length, from, distances, way});
            };
            const Distances d = here.distances;
            if (matches.kept(p) == n - p)
                offer(n + 1, 1, Kind::End, n - p, 0, d);
            for (int k = 1; k <= std::min(MaxSkip, matches.kept(p)); ++k)
                offer(p + k, 1, Kind::Skip, k, 0, d);
            for (int k = 1; k <= std::min(MaxLiteral, n - p); ++k)
                offer(p + k, 1 + k, Kind::Literal, k, 0, d);
            for (int k = 1; k <= std::min(MaxAgain, matches.length(p, p + d.last)); ++k)
                offer(p + k, 1, Kind::Again, k, p + d.last, d);
            for (int k = 1; k <= std::min(MaxBefore, matches.length(p, p + d.before)); ++k)
                offer(p + k, 1, Kind::Before, k, p + d.before, {d.before, d.last});
            for (int k = 1; k <= std::min(MaxFrom, longest); ++k)
                offer(p + k, 3, Kind::From, k, source, {source - p, d.last});
        }
    }

    // The steps, from the end back to the start, then written in order.
    std::vector<std::pair<int, Reached>> steps;
    // Where End costs no more than coding the last bytes, it ends the frame: the decoder stops sooner.
    const Reached &ended = reached[std::size_t(n) + 1].at(reached[std::size_t(n) + 1].cheapest());
    const Reached &filled = reached[std::size_t(n)].at(reached[std::size_t(n)].cheapest());
    int p = ended.cost <= filled.cost ? n + 1 : n;
    int way = reached[std::size_t(p)].cheapest();
    while (p > 0) {
        const Reached &step = reached[std::size_t(p)].at(way);
        const int from = (p > n ? n : p) - step.length;
        steps.emplace_back(from, step);
        p = from;
        way = step.way;
    }
    FrameCodes out;
    out.cycles = Cycles::Frame;
    QByteArray &codes = out.codes;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const auto &[at, step] = *it;
        out.cycles += codeCycles(step.kind, step.length, back);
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
    return out;
}

// The shortest codes for one frame walked one way whose cycles stay within budget, weighing the
// cycles more until they do; the shortest where none does (a frame of a few bytes, whose copy
// loop costs less than the decoder's own start).
FrameCodes boundedFrameCodes(const Matches &matches, const QByteArray &frame, bool back, long budget,
                             int literalWeight)
{
    FrameCodes shortest;
    for (const int weight : {0, 1, 2, 4, 8, 16, 32, 64, 256}) {
        FrameCodes codes = frameCodes(frame, back, matches, weight, literalWeight);
        if (codes.cycles <= budget)
            return codes;
        if (weight == 0)
            shortest = codes;
    }
    return shortest;
}

QByteArray reversed(QByteArray bytes)
{
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

// Where a frame's codes are read: the codes and, for a frame that replays another's, its own
// Literals' bytes.
struct Reader {
    const QByteArray &table;
    qsizetype codes = 0;
    qsizetype literals = -1; // none: the Literals' bytes follow their codes
    qsizetype code = 0;      // where the code being read begins
    int next() { return codes < table.size() ? int(uchar(table.at(codes++))) : -1; }
    int nextLiteral()
    {
        if (literals < 0)
            return next();
        if (codes >= table.size())
            return -1;
        ++codes;
        return literals < table.size() ? int(uchar(table.at(literals++))) : -1;
    }
};

// Walks a frame's codes over buffer, in the direction given. literal(place) gives each byte a
// Literal writes at that place of the buffer, or -1 where none is left.
template <typename Literal>
UnpackError walkCodes(Reader &reader, bool back, QByteArray &buffer, Literal literal)
{
    const int n = int(buffer.size());
    const auto place = [n, back](int position) { return back ? n - 1 - position : position; };
    Distances distances;
    int p = 0;
    while (p < n) {
        reader.code = reader.codes;
        const int control = reader.next();
        if (control < 0)
            return UnpackError::CutShort;
        if (control == End)
            return UnpackError::None;
        int length = 0;
        int source = 0;
        if ((control & From) == From) {
            const int high = reader.next();
            const int low = reader.next();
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
            // A Replay names codes only as a frame's first code.
            if (control == Replay)
                return UnpackError::StartOutOfRange;
            if (p + control > n)
                return UnpackError::TooManyBytes;
            for (int i = 0; i < control; ++i) {
                const int value = literal(place(p + i));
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

// A frame coded as its own codes, or as a Replay of an earlier frame's.
struct CodedFrame {
    int offset = 0; // of its own codes in the table, for frames that replay them
    bool back = false;
    long cycles = 0;
};

// The record of frame as a Replay of coded's codes, if they draw it over before: the Replay and
// the bytes of their Literals. Empty where they do not draw it.
QByteArray replayRecord(const QByteArray &table, const CodedFrame &coded, const QByteArray &before,
                        const QByteArray &frame)
{
    QByteArray record;
    record += char(Replay);
    record += char(coded.offset >> 8);
    record += char(coded.offset & 0xFF);
    QByteArray buffer = before;
    Reader reader{table, coded.offset};
    // The Literals' own bytes are passed over; the frame's take their place.
    const auto literal = [&](int place) {
        if (reader.nextLiteral() < 0)
            return -1;
        record += frame.at(place);
        return int(uchar(frame.at(place)));
    };
    const UnpackError e = walkCodes(reader, coded.back, buffer, literal);
    if (e != UnpackError::None || buffer != frame)
        return {};
    return record;
}

// The cycles of a Replay of coded with literals bytes of Literals.
long replayCycles(const CodedFrame &coded, qsizetype literals)
{
    return coded.cycles + Cycles::Replayed + Cycles::ReplayedLiteralByte * long(literals);
}

// A way to code a frame: its record in the table, the cycles it costs, its direction.
struct Choice {
    QByteArray record;
    long cycles = 0;
    bool back = false;
    bool replayed = false;
};

// Whether one way to code a frame is better than another: within the cycle budget before over
// it, then the shorter.
bool better(const Choice &one, const Choice &other, long budget)
{
    const bool fits = one.cycles <= budget, otherFits = other.cycles <= budget;
    if (fits != otherFits)
        return fits;
    return one.record.size() < other.record.size();
}

std::vector<int> bytesOf(const QByteArray &frame)
{
    std::vector<int> bytes;
    for (const char byte : frame)
        bytes.push_back(uchar(byte));
    return bytes;
}

// The frame's own codes in the better of its two directions, a Literal's byte weighed at
// literalWeight more. With frames after it, only codes that draw each of them over the one before
// too: codes that they can replay, whatever their Literals write.
Choice ownCodes(const std::vector<int> &before, const QByteArray &frame, const QList<QByteArray> &after,
                long budget, int literalWeight)
{
    const auto matchesFor = [&](bool back) {
        const auto way = [back](const QByteArray &bytes) { return back ? reversed(bytes) : bytes; };
        Matches matches(back ? std::vector<int>(before.rbegin(), before.rend()) : before, way(frame));
        QByteArray over = frame;
        for (const QByteArray &next : after) {
            matches.keepCommon(Matches(bytesOf(way(over)), way(next)));
            over = next;
        }
        return matches;
    };
    const FrameCodes forwards = boundedFrameCodes(matchesFor(false), frame, false, budget, literalWeight);
    const FrameCodes backwards =
        boundedFrameCodes(matchesFor(true), reversed(frame), true, budget, literalWeight);
    const Choice forth{forwards.codes, forwards.cycles, false, false};
    const Choice back{backwards.codes, backwards.cycles, true, false};
    return better(back, forth, budget) ? back : forth;
}

// What a Literal's byte is weighed at more in codes made for replaying (a byte weighs 64), so
// that a copy at a distance used before wins over a literal that every replay would pay again.
constexpr int ReplayedLiteralWeight = 48;
// How many frames on a frame's codes are weighed for their replays, and how many of them the codes
// made for replaying must draw (fewer let a copy that holds by chance spoil the replays after).
constexpr qsizetype ReplaysForeseen = 8, ReplaysChecked = 3;

} // namespace

PackedFrames packFramesForBuffer(const QList<QByteArray> &frames)
{
    PackedFrames packed;
    if (frames.isEmpty() || frames.constFirst().size() > MaxFrameBytes)
        return {};
    const int n = int(frames.constFirst().size());
    const long budget = long(Cycles::CopyLoopByte) * n + Cycles::CopyLoopFrame - Cycles::Margin;
    std::vector<int> before(std::size_t(n), Unknown);
    std::vector<CodedFrame> coded;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const QByteArray &frame = frames.at(i);
        Choice choice = ownCodes(before, frame, {}, budget, 0);
        // From the second frame on, the frame before is known: an earlier frame's codes may draw it.
        Choice replay;
        if (i > 0)
            for (const CodedFrame &earlier : coded) {
                const QByteArray record = replayRecord(packed.table, earlier, frames.at(i - 1), frame);
                const Choice candidate{record, replayCycles(earlier, record.size() - 3), earlier.back, true};
                if (!record.isEmpty() && (replay.record.isEmpty() || better(candidate, replay, budget)))
                    replay = candidate;
            }
        const bool replayBetter = !replay.record.isEmpty() && better(replay, choice, budget);
        // Where the frame keeps codes of its own, codes with fewer Literals may pay for themselves
        // in the replays of the frames that follow.
        if (!replayBetter && i + 1 < frames.size()) {
            const QList<QByteArray> replaying = frames.mid(i + 1, ReplaysChecked);
            const auto withNext = [&](const Choice &own) {
                const QByteArray table = packed.table + own.record;
                const CodedFrame next{int(packed.table.size()), own.back, own.cycles};
                qsizetype size = own.record.size();
                for (qsizetype j = i + 1; j < std::min(frames.size(), i + 1 + ReplaysForeseen); ++j) {
                    const QByteArray record = replayRecord(table, next, frames.at(j - 1), frames.at(j));
                    size += record.isEmpty() ? own.record.size() : record.size();
                }
                return size;
            };
            const Choice forReplay = ownCodes(before, frame, replaying, budget, ReplayedLiteralWeight);
            if (forReplay.cycles <= budget && forReplay.record != choice.record &&
                withNext(forReplay) < withNext(choice))
                choice = forReplay;
        }
        if (!replay.record.isEmpty() && better(replay, choice, budget))
            choice = replay;
        const int offset = int(packed.table.size());
        packed.starts.append(offset | (choice.back ? Backwards : 0));
        if (!choice.replayed && offset <= 0xFFFF)
            coded.push_back({offset, choice.back, choice.cycles});
        packed.table += choice.record;
        for (qsizetype j = 0; j < frame.size(); ++j)
            before[std::size_t(j)] = uchar(frame.at(j));
    }
    if (packed.table.size() > MaxTable)
        return {};
    return packed;
}

UnpackError drawBufferFrame(const PackedFrames &packed, int index, QByteArray &buffer, qsizetype *stoppedAt)
{
    if (index < 0 || index >= packed.starts.size())
        return UnpackError::TooManyFrames;
    const QByteArray &table = packed.table;
    Reader reader{table, packed.starts.at(index) & ~Backwards};
    reader.code = reader.codes;
    const auto stop = [&](UnpackError error) {
        if (stoppedAt)
            *stoppedAt = reader.code;
        return error;
    };
    if (reader.codes < table.size() && uchar(table.at(reader.codes)) == Replay) {
        ++reader.codes;
        const int high = reader.next();
        const int low = reader.next();
        if (low < 0)
            return stop(UnpackError::CutShort);
        reader.literals = reader.codes;
        reader.codes = high << 8 | low;
        // A Replay names codes that come before it, so that replays cannot chain round.
        if (reader.codes >= reader.code || uchar(table.at(reader.codes)) == Replay)
            return stop(UnpackError::StartOutOfRange);
    }
    const UnpackError error = walkCodes(reader, packed.starts.at(index) & Backwards, buffer,
                                        [&reader](int) { return reader.nextLiteral(); });
    return error == UnpackError::None ? error : stop(error);
}

UnpackResult unpackBufferFrames(const PackedFrames &packed, int frameBytes, QList<QByteArray> *out)
{
    QByteArray buffer(frameBytes, '\0');
    QList<QByteArray> frames;
    for (int i = 0; i < packed.starts.size(); ++i) {
        qsizetype offset = 0;
        if (const UnpackError error = drawBufferFrame(packed, i, buffer, &offset); error != UnpackError::None)
            return {error, offset, i};
        frames.append(buffer);
    }
    *out = frames;
    return {};
}
