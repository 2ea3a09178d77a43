#include "export/framepacking.h"

#include "export/bufferpacking.h"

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

    // Keeps Copies off a byte that changes before the table is finished: the offset of a Copy
    // from the strips, written once the strips' place is known.
    void markUnsettled(qsizetype place)
    {
        if (qsizetype(unsettled.size()) <= place)
            unsettled.resize(std::size_t(place) + 1);
        unsettled[std::size_t(place)] = true;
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
            // Only a place that goes on past the best so far can beat it: most fail at once.
            if (reach <= best.length || bytes[at + best.length] != wanted[best.length])
                continue;
            int length = 0;
            while (length < reach && bytes[at + length] == wanted[length] && !isUnsettled(at + length))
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
    std::vector<bool> unsettled;

    bool isUnsettled(qsizetype place) const
    {
        return place < qsizetype(unsettled.size()) && unsettled[std::size_t(place)];
    }
};

enum class Kind : std::uint8_t { Literal, Run, Skip, Copy };

struct Choice {
    Kind kind = Kind::Literal;
    int length = 0;
    int offset = 0;          // of a Copy: in the table, or in the strips
    bool fromStrips = false; // a Copy from the strips, whose place is known once every frame is coded
};

// The strips Copies may read, and the Copies that read them: their offsets are written as offsets
// in the strips until the strips find their place after the frames.
struct StripCopies {
    const QByteArray &strips;
    const CopySources &sources;
    std::vector<std::pair<qsizetype, int>> offsets; // the offset's place in the table, offset in the strips
};

// Appends the shortest codes of one frame to the table: for each place, the cheapest way to code
// the rest of the frame, worked backwards from its end.
void appendFrameCodes(QByteArray &table, const QByteArray &frame, const QByteArray *before,
                      const CopySources &sources, StripCopies &strips)
{
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(frame.constData());
    const int size = int(frame.size());
    const std::size_t places = std::size_t(size) + 1;
    std::vector<int> cost(places);
    std::vector<Choice> choice(places);
    std::vector<int> runLength(places);  // equal bytes from here on
    std::vector<int> keptLength(places); // bytes the frame before left as they are
    cost[std::size_t(size)] = 1;         // End
    for (int at = size - 1; at >= 0; --at) {
        runLength[at] = at + 1 < size && bytes[at + 1] == bytes[at] ? runLength[at + 1] + 1 : 1;
        keptLength[at] = before && before->at(at) == frame.at(at) ? keptLength[at + 1] + 1 : 0;
    }
    // The cheapest literal from at ends where cost[end] + end is least, end within MaxLiteral of
    // at. The ends in reach wait in a queue, nearest first, whose sums only fall from front to
    // back, so that its back is the least: the nearest end among equals, the shortest literal.
    std::vector<int> literalEnds(places);
    int front = size + 1, back = size + 1; // literalEnds[front, back) in use
    const auto sum = [&](int end) { return cost[std::size_t(end)] + end; };
    for (int at = size - 1; at >= 0; --at) {
        const int newEnd = at + 1;
        while (front < back && sum(literalEnds[std::size_t(front)]) >= sum(newEnd))
            ++front;
        literalEnds[std::size_t(--front)] = newEnd; // the ends fall by one a turn: front stays >= 0
        while (literalEnds[std::size_t(back - 1)] > at + MaxLiteral)
            --back;

        int best = std::numeric_limits<int>::max();
        Choice chosen;
        // Ties go to the code the target decodes fastest: a skip, then a run, a copy, literals.
        const auto consider = [&](Choice candidate, int codeBytes) {
            const int total = codeBytes + cost[std::size_t(at + candidate.length)];
            if (total < best) {
                best = total;
                chosen = candidate;
            }
        };
        // The rest of a frame never costs more than the rest from a place before it (shorten the
        // code that covers that place), so a skip, a run or a copy is cheapest at its longest.
        if (const int length = std::min(keptLength[at], MaxSkip); length >= MinSkip)
            consider({Kind::Skip, length}, 1);
        if (const int length = std::min(runLength[at], MaxRun); length >= MinRun)
            consider({Kind::Run, length}, 2);
        const int left = size - at;
        const CopySources::Match inTable = sources.longest(table, bytes + at, left);
        const CopySources::Match inStrips = strips.sources.longest(strips.strips, bytes + at, left);
        const bool fromStrips = inStrips.length > inTable.length;
        const CopySources::Match match = fromStrips ? inStrips : inTable;
        if (match.length >= MinCopy)
            consider({Kind::Copy, match.length, match.offset, fromStrips}, CopyCodeBytes);
        const int literalEnd = literalEnds[std::size_t(back - 1)];
        consider({Kind::Literal, literalEnd - at}, 1 + literalEnd - at);
        cost[at] = best;
        choice[at] = chosen;
    }

    for (int at = 0; at < size;) {
        const Choice &c = choice[at];
        switch (c.kind) {
        case Kind::Literal:
            table.append(char(c.length));
            table.append(reinterpret_cast<const char *>(bytes + at), c.length);
            break;
        case Kind::Run:
            table.append(char(Run | (c.length - MinRun)));
            table.append(char(bytes[at]));
            break;
        case Kind::Skip:
            table.append(char(Skip | (c.length - MinSkip)));
            break;
        case Kind::Copy:
            table.append(char(Copy | (c.length - MinCopy)));
            if (c.fromStrips)
                strips.offsets.emplace_back(table.size(), c.offset);
            table.append(char(c.offset >> 8));
            table.append(char(c.offset & 0xFF));
            break;
        }
        at += c.length;
    }
    table.append(char(End));
}

// One band across the panel: its pieces of the stored order, left to right.
QByteArray bandAcross(const QByteArray &frame, const QList<PackingLayout::Piece> &pieces)
{
    QByteArray across;
    for (const PackingLayout::Piece &piece : pieces)
        across += QByteArrayView(frame).sliced(piece.start, piece.length);
    return across;
}

// The bytes at the ends of a band's rows that every frame has alike (a margin, a border): the
// count at the start and at the end, leaving at least a byte between.
std::pair<qsizetype, qsizetype> fixedEnds(const QList<QByteArray> &rows)
{
    const QByteArray &first = rows.constFirst();
    qsizetype lead = first.size() - 1, trail = first.size() - 1;
    for (const QByteArray &row : rows) {
        qsizetype same = 0;
        while (same < lead && row.at(same) == first.at(same))
            ++same;
        lead = same;
        same = 0;
        while (same < trail && row.at(row.size() - 1 - same) == first.at(first.size() - 1 - same))
            ++same;
        trail = same;
    }
    return {lead, std::min(trail, first.size() - 1 - lead)};
}

// The band's rows in every frame as pieces of one strip, when the frames show the band moving
// sideways (a pan, a scroll): each row joined on where it overlaps an end of the strip by at
// least half its length. Empty when the rows make no such strip, or when they are all one row.
// With fixedEdges, what moves is the row between the bytes every frame has alike at its ends.
QByteArray bandStrip(const QList<QByteArray> &frames, const QList<PackingLayout::Piece> &pieces,
                     bool fixedEdges)
{
    // A strip longer than this is no pan worth storing: its band changes more than it moves.
    const qsizetype maxStrip = 4 * frames.constFirst().size();
    QList<QByteArray> rows;
    for (const QByteArray &frame : frames)
        rows.append(bandAcross(frame, pieces));
    if (fixedEdges) {
        const auto [lead, trail] = fixedEnds(rows);
        for (QByteArray &row : rows)
            row = row.sliced(lead, row.size() - lead - trail);
    }
    QByteArray strip = rows.constFirst();
    const qsizetype rowBytes = strip.size();
    for (const QByteArray &row : std::as_const(rows)) {
        if (strip.contains(row))
            continue;
        qsizetype overlap = row.size() - 1;
        for (; overlap >= row.size() / 2; --overlap) {
            if (strip.endsWith(QByteArrayView(row).first(overlap))) {
                strip += QByteArrayView(row).sliced(overlap);
                break;
            }
            if (strip.startsWith(QByteArrayView(row).last(overlap))) {
                strip.prepend(QByteArrayView(row).first(row.size() - overlap));
                break;
            }
        }
        if (overlap < row.size() / 2 || strip.size() > maxStrip)
            return {};
    }
    return strip.size() > rowBytes ? strip : QByteArray();
}

// Codes the frames, their Copies reading the table written before them and the strips, which
// follow the frames' codes after an End where a frame would begin.
PackedFrames packFrames(const QList<QByteArray> &frames, PackingMode mode, const QByteArray &strips)
{
    PackedFrames packed;
    CopySources sources;
    CopySources stripSources;
    stripSources.addUpTo(strips, strips.size());
    StripCopies stripCopies{strips, stripSources, {}};
    const QByteArray *before = nullptr;
    for (const QByteArray &frame : frames) {
        packed.starts.append(int(packed.table.size()));
        const std::size_t copiesBefore = stripCopies.offsets.size();
        appendFrameCodes(packed.table, frame, mode == PackingMode::Delta ? before : nullptr, sources,
                         stripCopies);
        for (std::size_t copy = copiesBefore; copy < stripCopies.offsets.size(); ++copy) {
            sources.markUnsettled(stripCopies.offsets[copy].first);
            sources.markUnsettled(stripCopies.offsets[copy].first + 1);
        }
        sources.addUpTo(packed.table, packed.table.size());
        before = &frame;
    }
    if (stripCopies.offsets.empty())
        return packed;
    packed.table.append(char(End));
    const int stripsAt = int(packed.table.size());
    packed.table += strips;
    for (const auto &[place, offset] : stripCopies.offsets) {
        packed.table[place] = char((stripsAt + offset) >> 8);
        packed.table[place + 1] = char((stripsAt + offset) & 0xFF);
    }
    return packed;
}

} // namespace

PackedFrames packFrames(const QList<QByteArray> &frames, const PackingLayout &layout, PackingMode mode)
{
    if (mode == PackingMode::Buffer)
        return packFramesForBuffer(frames);
    const PackedFrames plain = packFrames(frames, mode, {});
    QByteArray strips;
    if (frames.size() > 1)
        for (const QList<PackingLayout::Piece> &band : layout.bands)
            strips += bandStrip(frames, band, layout.fixedEdges);
    if (strips.isEmpty())
        return plain;
    PackedFrames withStrips = packFrames(frames, mode, strips);
    // Strips placed past what a Copy's offset reaches would be read from the wrong place.
    const bool shorter = withStrips.table.size() < plain.table.size();
    return shorter && withStrips.table.size() <= MaxPackedTable ? withStrips : plain;
}

PackedFrames packFrames(const QList<Frame> &frames, PackingMode mode)
{
    QList<QByteArray> bytes;
    bytes.reserve(frames.size());
    for (const Frame &frame : frames)
        bytes.append(frame.toByteArray());
    return packFrames(bytes, PackingLayout::standard(), mode);
}

namespace {

// Decodes the frame of frameBytes bytes whose codes begin at *at over the frame drawn before it
// (none for the first drawn), leaving *at after its End, as the target's decoder draws it.
UnpackResult decodeFrame(const QByteArray &table, int frameBytes, qsizetype *at, const QByteArray *before,
                         int number, QByteArray *frame)
{
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(table.constData());
    const qsizetype size = table.size();
    *frame = before ? *before : QByteArray(frameBytes, '\0');
    int filled = 0;
    for (;;) {
        const qsizetype code = *at;
        const auto stop = [&](UnpackError error) { return UnpackResult{error, code, number}; };
        if (*at == size)
            return stop(UnpackError::CutShort);
        const std::uint8_t control = bytes[(*at)++];
        const int count = control & CountMask;
        if (control == End)
            return filled < frameBytes ? stop(UnpackError::TooFewBytes) : UnpackResult{};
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
        if (size - *at < operands)
            return stop(UnpackError::CutShort);
        if (length > frameBytes - filled)
            return stop(UnpackError::TooManyBytes);
        auto *into = reinterpret_cast<std::uint8_t *>(frame->data()) + filled;
        switch (control & KindMask) {
        case 0x00:
            std::copy_n(bytes + *at, length, into);
            break;
        case Run:
            std::fill_n(into, length, bytes[*at]);
            break;
        case Skip:
            if (!before)
                return stop(UnpackError::SkipWithoutFrame);
            break;
        default: {
            const qsizetype source = qsizetype(bytes[*at]) << 8 | bytes[*at + 1];
            if (source + length > size)
                return stop(UnpackError::CopyOutOfRange);
            std::copy_n(bytes + source, length, into);
            break;
        }
        }
        *at += operands;
        filled += length;
    }
}

// Decodes the frame whose codes start at *at over the last of frames, and appends it.
UnpackResult appendFrame(const QByteArray &table, int frameBytes, qsizetype *at, QList<QByteArray> *frames)
{
    QByteArray frame;
    const int number = int(frames->size());
    if (const UnpackResult result = decodeFrame(
            table, frameBytes, at, frames->isEmpty() ? nullptr : &frames->constLast(), number, &frame);
        result.error != UnpackError::None)
        return result;
    frames->append(frame);
    return {};
}

} // namespace

UnpackResult unpackFrames(const QByteArray &table, int frameBytes, QList<QByteArray> *out)
{
    if (table.isEmpty())
        return {UnpackError::Empty, 0, 0};
    QList<QByteArray> frames;
    qsizetype at = 0;
    while (at < table.size()) {
        const int number = int(frames.size());
        if (table.at(at) == char(End) && number > 0)
            break; // the strips that Copies read follow
        if (number == MaxFrames)
            return {UnpackError::TooManyFrames, at, number};
        if (const UnpackResult result = appendFrame(table, frameBytes, &at, &frames);
            result.error != UnpackError::None)
            return result;
    }
    *out = frames;
    return {};
}

UnpackResult unpackFramesAt(const QByteArray &table, int frameBytes, const QList<int> &starts,
                            QList<QByteArray> *out)
{
    if (table.isEmpty() || starts.isEmpty())
        return {UnpackError::Empty, 0, 0};
    if (starts.size() > MaxFrames)
        return {UnpackError::TooManyFrames, 0, MaxFrames};
    QList<QByteArray> frames;
    for (const int start : starts) {
        const int number = int(frames.size());
        if (start < 0 || start >= table.size())
            return {UnpackError::StartOutOfRange, start, number};
        qsizetype at = start;
        if (const UnpackResult result = appendFrame(table, frameBytes, &at, &frames);
            result.error != UnpackError::None)
            return result;
    }
    *out = frames;
    return {};
}

UnpackResult unpackFrames(const QByteArray &table, QList<Frame> *out)
{
    QList<QByteArray> bytes;
    const UnpackResult result = unpackFrames(table, Bytes, &bytes);
    if (result.error != UnpackError::None)
        return result;
    out->clear();
    for (const QByteArray &frame : bytes)
        out->append(Frame::fromBytes(frame.constData()));
    return result;
}

PackingLayout PackingLayout::standard()
{
    PackingLayout layout = packingLayout(defaultPanel());
    layout.fixedEdges = false;
    return layout;
}

PackingLayout packingLayout(const PanelProfile &profile)
{
    PackingLayout layout;
    layout.order = profile.order;
    layout.fixedEdges = true;
    for (std::size_t level = 0; level < layout.order.size(); ++level) {
        switch (layout.order[level]) {
        case PackingLayout::Level::Controller:
            layout.sizes[level] = profile.controllers;
            break;
        case PackingLayout::Level::Band:
            layout.sizes[level] = profile.bands();
            break;
        case PackingLayout::Level::Column:
            layout.sizes[level] = profile.bandLineBytes();
            break;
        }
    }
    // A band's neighbours lie together only where the columns are the innermost level.
    if (layout.order[2] != PackingLayout::Level::Column)
        return layout;
    for (int band = 0; band < profile.bands(); ++band) {
        QList<PackingLayout::Piece> pieces;
        for (int controller = 0; controller < profile.controllers; ++controller)
            pieces.append({panelByte(profile, {controller, band, 0}), profile.naturalLineBytes()});
        layout.bands.append(pieces);
    }
    return layout;
}
