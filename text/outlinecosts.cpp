/*
 * Works out a glyph's points and component depth from copies of the font's loca and glyf tables,
 * without loading the glyph. withinLimits() calls costOf(), which finds the data through span(),
 * recurses into components and remembers each finished cost. When the constructor returns early,
 * glyphCount stays 0, so every span is empty and every glyph passes at no cost.
 */
#include "text/outlinecosts.h"

#include "text/fontfile.h"

#include <QtEndian>

#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>

namespace {

// The flags of a composite glyph's component that say what follows it.
constexpr quint16 ArgumentsAreWords = 0x0001;
constexpr quint16 HasScale = 0x0008;
constexpr quint16 MoreComponents = 0x0020;
constexpr quint16 HasXYScale = 0x0040;
constexpr quint16 HasTwoByTwo = 0x0080;
constexpr int GlyphHeaderBytes = 10;

// The first call, with no buffer and a length of 0, only asks for the size; the second fills the
// buffer. Failure of either gives an empty array.
QByteArray sfntTable(FT_Face face, FT_ULong tag)
{
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0)
        return {};
    QByteArray table(qsizetype(length), Qt::Uninitialized);
    if (FT_Load_Sfnt_Table(face, tag, 0, reinterpret_cast<FT_Byte *>(table.data()), &length) != 0)
        return {};
    return table;
}

quint16 word(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

} // namespace

OutlineCosts::OutlineCosts(FT_Face face)
{
    const auto *head = static_cast<const TT_Header *>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    if (!FT_IS_SFNT(face) || !head)
        return;
    locations = sfntTable(face, TTAG_loca);
    glyphs = sfntTable(face, TTAG_glyf);
    longOffsets = head->Index_To_Loc_Format != 0;
    glyphCount = FT_UInt(face->num_glyphs);
}

std::pair<qsizetype, qsizetype> OutlineCosts::span(FT_UInt glyph) const
{
    // A glyph ends where the next begins, so entries glyph and glyph + 1 must both exist: glyph 9
    // with 2-byte entries needs 22 bytes. Short entries hold half the offset.
    const qsizetype entry = longOffsets ? 4 : 2;
    if (glyph >= glyphCount || (qsizetype(glyph) + 2) * entry > locations.size())
        return {0, 0};
    const auto offset = [&](FT_UInt index) -> qsizetype {
        const qsizetype at = qsizetype(index) * entry;
        return longOffsets ? qsizetype(qFromBigEndian<quint32>(locations.constData() + at))
                           : qsizetype(word(locations, at)) * 2;
    };
    const qsizetype begin = offset(glyph);
    const qsizetype end = std::min(offset(glyph + 1), glyphs.size());
    return begin + GlyphHeaderBytes <= end ? std::pair{begin, end} : std::pair<qsizetype, qsizetype>{0, 0};
}

std::optional<OutlineCosts::Cost> OutlineCosts::costOf(FT_UInt glyph, int depthLeft)
{
    // A remembered cost still has to fit the depth left here. Failures are not remembered, since
    // they depend on the depth the glyph was reached at.
    if (const auto found = known.constFind(glyph); found != known.cend())
        return found->depth <= depthLeft ? std::optional(*found) : std::nullopt;
    const auto [begin, end] = span(glyph);
    Cost cost;
    if (end > begin) {
        const auto contours = qint16(word(glyphs, begin));
        if (contours > 0) {
            // The last contour's entry is the index of the glyph's last point, hence the + 1: an
            // entry of 41 means 42 points.
            const qsizetype lastEnd = begin + GlyphHeaderBytes + 2 * (qsizetype(contours) - 1);
            cost.points = lastEnd + 2 <= end ? word(glyphs, lastEnd) + 1 : 0;
        } else if (contours < 0) {
            if (depthLeft == 0)
                return std::nullopt;
            qsizetype at = begin + GlyphHeaderBytes;
            // Flags start as MoreComponents so that the first record is read.
            for (quint16 flags = MoreComponents; flags & MoreComponents && at + 4 <= end;) {
                flags = word(glyphs, at);
                const std::optional<Cost> component = costOf(word(glyphs, at + 2), depthLeft - 1);
                if (!component)
                    return std::nullopt;
                // Each component costs one point besides its own; the cap keeps long sums from
                // overflowing yet still past the limit.
                cost.points = std::min(cost.points + 1 + component->points, MaxGlyphOutlinePoints + 1);
                cost.depth = std::max(cost.depth, component->depth + 1);
                at += 4 + (flags & ArgumentsAreWords ? 4 : 2) +
                      (flags & HasTwoByTwo  ? 8
                       : flags & HasXYScale ? 4
                       : flags & HasScale   ? 2
                                            : 0);
            }
        }
    }
    known.insert(glyph, cost);
    return cost;
}

bool OutlineCosts::withinLimits(FT_UInt glyph)
{
    const std::optional<Cost> cost = costOf(glyph, MaxGlyphComponentDepth);
    return cost && cost->points <= MaxGlyphOutlinePoints;
}
