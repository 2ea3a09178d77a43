#pragma once

// A TrueType font made byte by byte for tests, benchmarks and fuzz seeds: only the tables a font
// reader needs (head, hhea, maxp, cmap, hmtx, loca, glyf, name), glyphs of one straight-edged
// contour or of components, so that a test can build exactly the outline it means to try.
#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <map>

struct TestGlyph {
    char32_t code = 0;         // the character it draws; 0: reached only as a component
    int advance = 0;           // in font units
    QList<QPoint> contour;     // one closed contour of on-curve points, in font units
    QList<quint16> components; // or: the glyphs it is made of, each at the origin
};

namespace TrueTypeBytes {

inline void u16(QByteArray &out, int value)
{
    out.append(char(value >> 8 & 0xFF)).append(char(value & 0xFF));
}

inline void u32(QByteArray &out, quint32 value)
{
    u16(out, int(value >> 16));
    u16(out, int(value & 0xFFFF));
}

inline QByteArray glyphData(const TestGlyph &glyph)
{
    QByteArray out;
    if (!glyph.components.isEmpty()) {
        u16(out, 0xFFFF); // numberOfContours -1: a composite
        for (int i = 0; i < 4; ++i)
            u16(out, 0);
        for (qsizetype i = 0; i < glyph.components.size(); ++i) {
            const bool more = i + 1 < glyph.components.size();
            u16(out, (more ? 0x0020 : 0) | 0x0002); // offsets are x and y, one byte each
            u16(out, glyph.components.at(i));
            out.append(char(0)).append(char(0));
        }
        return out;
    }
    if (glyph.contour.isEmpty())
        return out;
    int xMin = 32767, yMin = 32767, xMax = -32768, yMax = -32768;
    for (const QPoint &point : glyph.contour) {
        xMin = std::min(xMin, point.x());
        xMax = std::max(xMax, point.x());
        yMin = std::min(yMin, point.y());
        yMax = std::max(yMax, point.y());
    }
    u16(out, 1);
    u16(out, xMin);
    u16(out, yMin);
    u16(out, xMax);
    u16(out, yMax);
    u16(out, int(glyph.contour.size()) - 1);
    u16(out, 0); // no instructions
    for (qsizetype i = 0; i < glyph.contour.size(); ++i)
        out.append(char(0x01)); // on the curve; coordinates as 16-bit deltas
    QPoint at;
    for (const QPoint &point : glyph.contour) {
        u16(out, point.x() - at.x());
        at.setX(point.x());
    }
    at = {};
    for (const QPoint &point : glyph.contour) {
        u16(out, point.y() - at.y());
        at.setY(point.y());
    }
    return out;
}

inline QByteArray nameTable(const QString &family)
{
    const QString names[] = {family, QStringLiteral("Regular")};
    QByteArray records, strings;
    for (int id = 0; id < 2; ++id) {
        QByteArray utf16;
        for (const QChar c : names[id])
            u16(utf16, c.unicode());
        u16(records, 3);      // Windows
        u16(records, 1);      // Unicode BMP
        u16(records, 0x0409); // English
        u16(records, id + 1); // family, then style
        u16(records, int(utf16.size()));
        u16(records, int(strings.size()));
        strings += utf16;
    }
    QByteArray out;
    u16(out, 0);
    u16(out, 2);
    u16(out, 6 + int(records.size()));
    return out + records + strings;
}

} // namespace TrueTypeBytes

// The font's bytes: glyph 0 is an empty .notdef, then the glyphs given, numbered from 1.
inline QByteArray trueTypeFont(const QList<TestGlyph> &glyphs, int unitsPerEm = 1000, int ascender = 800,
                               int descender = -200, const QString &family = QStringLiteral("Ombrix Test"))
{
    using namespace TrueTypeBytes;
    QList<TestGlyph> all{TestGlyph{0, unitsPerEm / 2, {}, {}}};
    all += glyphs;
    const int count = int(all.size());

    QByteArray glyf, loca, hmtx;
    int maxPoints = 0, maxAdvance = 0;
    for (const TestGlyph &glyph : all) {
        u32(loca, quint32(glyf.size()));
        glyf += glyphData(glyph);
        while (glyf.size() % 4)
            glyf.append(char(0));
        u16(hmtx, glyph.advance);
        u16(hmtx, 0);
        maxPoints = std::max(maxPoints, int(glyph.contour.size()));
        maxAdvance = std::max(maxAdvance, glyph.advance);
    }
    u32(loca, quint32(glyf.size()));

    QByteArray head;
    u32(head, 0x00010000);
    u32(head, 0x00010000);
    u32(head, 0);
    u32(head, 0x5F0F3CF5);
    u16(head, 0x000B);
    u16(head, unitsPerEm);
    for (int i = 0; i < 4; ++i)
        u32(head, 0); // created and modified
    u16(head, 0);
    u16(head, descender);
    u16(head, unitsPerEm);
    u16(head, ascender);
    u16(head, 0); // macStyle
    u16(head, 6); // lowestRecPPEM
    u16(head, 2); // fontDirectionHint
    u16(head, 1); // long offsets in loca
    u16(head, 0);

    QByteArray hhea;
    u32(hhea, 0x00010000);
    u16(hhea, ascender);
    u16(hhea, descender);
    u16(hhea, 0);
    u16(hhea, maxAdvance);
    for (int i = 0; i < 3; ++i)
        u16(hhea, 0);
    u16(hhea, 1); // caret slope rise
    for (int i = 0; i < 7; ++i)
        u16(hhea, 0);
    u16(hhea, count);

    QByteArray maxp;
    u32(maxp, 0x00010000);
    u16(maxp, count);
    u16(maxp, maxPoints);
    u16(maxp, 1);
    u16(maxp, 0);
    u16(maxp, 0);
    u16(maxp, 2);
    for (int i = 0; i < 6; ++i)
        u16(maxp, 0);
    u16(maxp, 16); // component elements
    u16(maxp, 16); // component depth

    // cmap: format 4, one segment a character, then the closing one.
    std::map<char32_t, int> mapped;
    for (int id = 1; id < count; ++id)
        if (all.at(id).code != 0 && all.at(id).code < 0xFFFF)
            mapped[all.at(id).code] = id;
    const int segments = int(mapped.size()) + 1;
    QByteArray ends, startsCodes, deltas, rangeOffsets;
    for (const auto &[code, id] : mapped) {
        u16(ends, int(code));
        u16(startsCodes, int(code));
        u16(deltas, (id - int(code)) & 0xFFFF);
        u16(rangeOffsets, 0);
    }
    u16(ends, 0xFFFF);
    u16(startsCodes, 0xFFFF);
    u16(deltas, 1);
    u16(rangeOffsets, 0);
    QByteArray subtable;
    u16(subtable, 4);
    u16(subtable, 16 + 8 * segments);
    u16(subtable, 0);
    u16(subtable, 2 * segments);
    int power = 1, exponent = 0;
    while (power * 2 <= segments) {
        power *= 2;
        ++exponent;
    }
    u16(subtable, 2 * power);
    u16(subtable, exponent);
    u16(subtable, 2 * segments - 2 * power);
    subtable += ends;
    u16(subtable, 0);
    subtable += startsCodes + deltas + rangeOffsets;
    QByteArray cmap;
    u16(cmap, 0);
    u16(cmap, 1);
    u16(cmap, 3);
    u16(cmap, 1);
    u32(cmap, 12);
    cmap += subtable;

    const std::map<QByteArray, QByteArray> tables{
        {"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"hhea", hhea},
        {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}, {"name", nameTable(family)}};
    QByteArray font;
    u32(font, 0x00010000);
    u16(font, int(tables.size()));
    u16(font, 128);
    u16(font, 3);
    u16(font, int(tables.size()) * 16 - 128);
    qsizetype offset = 12 + 16 * qsizetype(tables.size());
    QByteArray data;
    for (const auto &[tag, table] : tables) {
        font += tag;
        u32(font, 0);
        u32(font, quint32(offset + data.size()));
        u32(font, quint32(table.size()));
        data += table;
        while (data.size() % 4)
            data.append(char(0));
    }
    return font + data;
}

// A square glyph of side units, its bottom left corner at (x, y).
inline QList<QPoint> squareContour(int x, int y, int side)
{
    return {{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}};
}
