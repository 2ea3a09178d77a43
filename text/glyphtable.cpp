/*
 * Packs chosen characters of a GlyphFont into one byte table and writes that table as source text
 * in a preset's language. A caller runs glyphTableProblem() first, then glyphTable(), and hands
 * the result to glyphTableText(); for a panel, glyphTableRefusal() must have returned an empty
 * string before that. Both glyphTableText() overloads end in tableText(), which joins the
 * constants, the glyph bytes, the listing and the routines. Whether the constants are empty
 * decides which form of the C routines is asked for.
 */
#include "text/glyphtable.h"

#include "export/firmwaretext.h"
#include "export/namedtables.h"
#include "text/glyphroutines.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace {

constexpr int PageRows = 8;

// Splits each start into its high byte, then its low byte: 300 becomes 1, 44. Starts must lie in 0
// to 65535, which the MaxTableGlyphBytes limit ensures.
QList<int> highLow(const QList<int> &starts)
{
    QList<int> bytes;
    for (const int start : starts)
        bytes << (start >> 8) << (start & 0xFF);
    return bytes;
}

// What follows the glyphs: their codes, starts and the font's shape, in the preset's language.
QString listing(ExportPreset preset, const QString &name, const GlyphTable &table)
{
    switch (preset) {
    case ExportPreset::C:
        // Starts are listed as byte pairs, so %1_starts has twice as many elements as %1_codes.
        return QStringLiteral("#define %1_ROWS %2\n#define %1_PAGES %3\n#define %1_COUNT %4\n"
                              "const unsigned char %1_codes[%4] %1_PLACE = {\n%5\n};\n"
                              "const unsigned char %1_starts[%6] %1_PLACE = {\n%7\n};\n")
            .arg(name)
            .arg(table.rows)
            .arg(table.pages)
            .arg(table.codes.size())
            .arg(listed(decimal(table.codes), QStringLiteral("\t"), 16))
            .arg(2 * table.codes.size())
            .arg(listed(decimal(highLow(table.starts)), QStringLiteral("\t"), 16));
    case ExportPreset::Assembler: {
        QStringList codes, starts;
        for (const int code : table.codes)
            codes.append(QStringLiteral("D'%1'").arg(code));
        for (const int start : table.starts)
            starts.append(QStringLiteral("high(D'%1'), low(D'%1')").arg(start));
        return QStringLiteral("%1_glyph_count equ D'%2'\n%1_pages equ D'%3'\n%1_codes:\n%4\n%1_starts:\n%5\n")
            .arg(name)
            .arg(table.codes.size())
            .arg(table.pages)
            .arg(listed(codes, QStringLiteral("\tdt "), 16, ListLines::Separate))
            .arg(listed(starts, QStringLiteral("\tdt "), 4, ListLines::Separate));
    }
    case ExportPreset::Custom:
        return QStringLiteral("Const %1_rows=%2\nConst %1_pages=%3\nConst %1_count=%4\n"
                              "Dim %1_codes()=\n%5\nDim %1_starts()=\n%6\n")
            .arg(name)
            .arg(table.rows)
            .arg(table.pages)
            .arg(table.codes.size())
            .arg(listed(decimal(table.codes), QStringLiteral("\t\t"), 16))
            .arg(listed(decimal(highLow(table.starts)), QStringLiteral("\t\t"), 16));
    }
    return {};
}

} // namespace

namespace {

// Sorting comes first because std::unique drops only neighbouring duplicates. glyphTableProblem()
// and glyphTable() both go through here, so they meet the same glyphs in the same order and count
// the same bytes.
QList<char32_t> sortedOnce(const QList<char32_t> &characters)
{
    QList<char32_t> sorted = characters;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

// Rounds up: 8 rows take 1 page, 9 rows take 2.
int pagesOf(const GlyphFont &font)
{
    return (font.rows + PageRows - 1) / PageRows;
}

} // namespace

// Adds up the sizes glyphTable() would write, without building the table. Each character must have
// a glyph in the font, as the pointer is dereferenced directly. Codes come in increasing order, so
// the character reported is the lowest that fails, and the byte count is the running total up to
// it, not the whole table's.
GlyphTableProblem glyphTableProblem(const GlyphFont &font, const QList<char32_t> &characters)
{
    qint64 bytes = 0;
    for (const char32_t code : sortedOnce(characters)) {
        const Glyph *glyph = font.glyph(code);
        if (glyph->advance > MaxTableAdvance)
            return {GlyphTableError::AdvanceTooLarge, code, glyph->advance};
        // Two bytes for advance and width, then one per column and page: 5 columns on 2 pages take
        // 12. A total of exactly MaxTableGlyphBytes passes: a glyph takes at least 2 bytes, so the
        // last start is at most 65534 and fits two bytes.
        bytes += 2 + qint64(pagesOf(font)) * glyph->columns.size();
        if (bytes > MaxTableGlyphBytes)
            return {GlyphTableError::TooManyBytes, code, bytes};
    }
    return {};
}

GlyphTable glyphTable(const GlyphFont &font, const QList<char32_t> &characters)
{
    GlyphTable table;
    table.rows = font.rows;
    table.pages = pagesOf(font);
    for (const char32_t code : sortedOnce(characters)) {
        const Glyph *glyph = font.glyph(code);
        Q_ASSERT(glyph && code <= 0xFF && glyph->advance <= MaxTableAdvance);
        table.codes.append(int(code));
        // Taken before the glyph's own bytes are appended, so the first start is 0 and each later
        // one is where the previous glyph ends.
        table.starts.append(int(table.bytes.size()));
        table.bytes.append(char(glyph->advance));
        table.bytes.append(char(glyph->columns.size()));
        // Page p takes bits 8p to 8p + 7 of each column: 0x0180 gives 0x80 on page 0 and 0x01 on
        // page 1. Columns are 32 bits wide, so the shift is defined for at most 4 pages.
        for (int page = 0; page < table.pages; ++page)
            for (const std::uint32_t column : glyph->columns)
                table.bytes.append(char(column >> (PageRows * page) & 0xFF));
    }
    return table;
}

int glyphTableBytes(const GlyphTable &table)
{
    return int(table.bytes.size() + 3 * table.codes.size());
}

namespace {

// The text of a glyph table, panelBefore (a panel's constants) before the table; with them,
// the routines draw into the panel's frames.
QString tableText(ExportPreset preset, const ExportSettings &settings, const QString &name,
                  const GlyphTable &table, const QString &panelBefore)
{
    const QStringList notes{QCoreApplication::translate("GlyphTable",
                                                        "Police de %1 lignes : %2 caractères, %3 octets "
                                                        "(glyphes %4, codes et débuts %5)")
                                .arg(table.rows)
                                .arg(table.codes.size())
                                .arg(glyphTableBytes(table))
                                .arg(table.bytes.size())
                                .arg(3 * table.codes.size())};
    ExportSettings glyphSettings = settings;
    glyphSettings.delimiters.tableStart =
        numberedTableStart(preset == ExportPreset::Assembler ? name + QStringLiteral("_glyphs:")
                           : preset == ExportPreset::C
                               ? QStringLiteral("const unsigned char %1_glyphs[$n] %1_PLACE = {").arg(name)
                               : QStringLiteral("Dim %1_glyphs()=").arg(name),
                           int(table.bytes.size()));
    const QString before = (preset == ExportPreset::C ? cFlashMacros(name) : QString()) + panelBefore;
    QString after = listing(preset, name, table);
    // Panel constants change only the C routines; the assembler routine is built from the name
    // alone, and BASIC gets none.
    if (preset == ExportPreset::C)
        after += cGlyphRoutines(name, !panelBefore.isEmpty());
    else if (preset == ExportPreset::Assembler)
        after += assemblerGlyphRoutine(name);
    return exportBytesText(glyphSettings, notes, table.bytes, before, after);
}

// The C expression of the byte that holds pixel (x, y) of the panel, its levels nested as the
// panel's order says.
QString cByteExpression(const PanelProfile &panel)
{
    const int columns = panel.controllerColumns();
    // x and y are parenthesised because the text becomes a macro body, whose arguments may be
    // whole expressions.
    const auto index = [&](PanelProfile::Level level) {
        switch (level) {
        case PanelProfile::Level::Controller:
            return QStringLiteral("((x) / %1)").arg(columns);
        case PanelProfile::Level::Band:
            return QStringLiteral("((y) / 8)");
        case PanelProfile::Level::Column:
            break;
        }
        return panel.controllers == 1 ? QStringLiteral("(x)") : QStringLiteral("((x) % %1)").arg(columns);
    };
    const auto size = [&](PanelProfile::Level level) {
        return level == PanelProfile::Level::Controller ? panel.controllers
               : level == PanelProfile::Level::Band     ? panel.bands()
                                                        : panel.bandLineBytes();
    };
    // Built from the innermost level outwards, stride being the bytes that one step of the current
    // level spans. With the order Controller, Band, Column, 2 controllers of 64 columns, 8 bands
    // and 64 bytes a band line, the result is 512 * ((x) / 64) + 64 * ((y) / 8) + ((x) % 64).
    QStringList terms;
    int stride = 1;
    for (int i = 2; i >= 0; --i) {
        const PanelProfile::Level level = panel.order[i];
        // A lone controller's index would be 0, so its term is left out; its size of 1 leaves the
        // stride unchanged.
        if (level != PanelProfile::Level::Controller || panel.controllers > 1)
            terms.prepend(stride == 1 ? index(level)
                                      : QStringLiteral("%1 * %2").arg(stride).arg(index(level)));
        stride *= size(level);
    }
    return terms.join(QStringLiteral(" + "));
}

} // namespace

QString glyphTableRefusal(const PanelProfile &panel)
{
    const QString label = describePanel(panel);
    if (panel.unit == PanelProfile::Unit::Row8)
        return QCoreApplication::translate("GlyphTable",
                                           "l'afficheur %1 range ses octets en lignes (row8) : les "
                                           "glyphes d'une table sont des colonnes de 8 pixels ; "
                                           "ombrix-convert text écrit le texte dans ses trames")
            .arg(label);
    if (panel.topBit != 0 || !panel.setIsLit)
        return QCoreApplication::translate("GlyphTable", "l'afficheur %1 n'a pas le pixel du haut au bit 0 "
                                                         "ni un bit à 1 pour un pixel allumé, que les "
                                                         "routines des glyphes supposent")
            .arg(label);
    return {};
}

QString glyphTableText(ExportPreset preset, const ExportSettings &settings, const QString &name,
                       const GlyphTable &table, const PanelProfile &panel)
{
    Q_ASSERT(glyphTableRefusal(panel).isEmpty());
    QString constants =
        panelConstants(preset, name, panel.width, panel.height, panel.frameBytes(), panel.columnOffset);
    if (preset != ExportPreset::C)
        return tableText(preset, settings, name, table, constants);
    // The outer parentheses keep the sum whole inside a larger expression. Appending this line
    // also guarantees non-empty constants, which tableText() takes as the sign of a panel.
    constants += QStringLiteral("#define %1_BYTE(x, y) (%2)\n").arg(name, cByteExpression(panel));
    return tableText(preset, settings, name, table, constants);
}

QString glyphTableText(ExportPreset preset, const ExportSettings &settings, const QString &name,
                       const GlyphTable &table)
{
    // Empty constants keep the C routines on the 122 x 32 frame.
    return tableText(preset, settings, name, table, {});
}
