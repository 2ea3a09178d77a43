#pragma once

#include "text/glyphfont.h"
#include "tools/commandline.h"

#include <QList>

// The options that choose a font, shared by the text and font commands: --font (a file or an
// installed family; the embedded font without it), --size and --threshold.
class FontOptions {
public:
    explicit FontOptions(CommandLine &commandLine);

    // After parsing: the font with the glyphs of the wanted characters (any it has), or the
    // command ends with the reason it cannot be read.
    GlyphFont font(const QList<char32_t> &wanted) const;

    // After parsing: a name for the font's tables that is the font's own, so that the tables of
    // several fonts and an animation's never clash: the file's base name or the family, in
    // lower case with "_" for what an identifier refuses, then the line height ("ombrix_8" for
    // the embedded font, "dejavu_sans_12" for the family DejaVu Sans at 12 rows).
    QString tableName(int rows) const;

private:
    CommandLine &commandLine;
    QCommandLineOption fontOption;
    QCommandLineOption sizeOption;
    QCommandLineOption thresholdOption;
};

// The characters of a text, each once, in the order met.
QList<char32_t> charactersOf(const QString &text);

// The most characters a message names; it counts the others.
inline constexpr qsizetype MaxNamedCharacters = 10;

// The characters as the messages name them: « a » « é », the first MaxNamedCharacters only, then
// how many others there are of count in all (count: the list's size when smaller).
QString quotedCharacters(const QList<char32_t> &characters, qint64 count = 0);
