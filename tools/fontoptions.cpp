/*
 * Turns the font options into a GlyphFont or ends the command with the reason, derives a table
 * name from the same options, and formats characters for messages. The constructor registers the
 * options on the caller's CommandLine and keeps a reference to it, so that object must outlive
 * this one and be parsed before font or tableName is called. Reading the font is left to readFont,
 * whose error codes become messages here.
 */
#include "tools/fontoptions.h"

#include <QFileInfo>

#include "text/fontfile.h"
#include "tools/inputs.h"
#include "tools/ombrixconvert.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

constexpr int DefaultThreshold = 128;

} // namespace

// The help texts spell out limits that font enforces, such as the 1 to 32 rows and the default
// threshold of 128. They are literals, so a change to MaxFontRows or DefaultThreshold has to be
// made here as well.
FontOptions::FontOptions(CommandLine &commandLine)
    : commandLine(commandLine),
      fontOption(commandLine.addOption(
          {QStringLiteral("font")},
          OmbrixConvert::tr("Police : un fichier (TrueType, OpenType, BDF, PCF...) ou le nom d'une famille "
                            "installée, cherchée comme le fait le bureau. Sans elle, la police intégrée, "
                            "haute de 8 lignes. Ex. : --font /usr/share/fonts/X11/misc/6x13.pcf.gz"),
          OmbrixConvert::tr("POLICE"))),
      sizeOption(commandLine.addOption(
          {QStringLiteral("size")},
          OmbrixConvert::tr("Hauteur de ligne de la police en pixels, de 1 à 32 (avec --font ; pour une "
                            "police bitmap, l'une de ses tailles, sa taille sans --size quand elle n'en a "
                            "qu'une)."),
          QStringLiteral("PIXELS"))),
      thresholdOption(commandLine.addOption(
          {QStringLiteral("threshold")},
          OmbrixConvert::tr("Pour une police vectorielle, rendue en gris : un pixel est allumé là où la "
                            "police en couvre au moins N/255, de 1 à 255 (128 par défaut)."),
          QStringLiteral("N")))
{
}

// For 6x13.pcf.gz at 13 rows, completeBaseName drops the last suffix alone and gives "6x13.pcf";
// the dot becomes "_", the leading digit calls for a prefix, and the result is "font_6x13_pcf_13".
QString FontOptions::tableName(int rows) const
{
    const QString chosen = commandLine.isSet(fontOption)
                               ? QFileInfo(commandLine.value(fontOption)).completeBaseName()
                               : QString();
    QString name;
    for (const QChar c : chosen.toLower()) {
        // Plain ASCII ranges, since isLetterOrNumber would let accented letters into the
        // identifier. A run of other characters gives one "_", and none at the start.
        const bool kept = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                          (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (kept)
            name += c;
        else if (!name.isEmpty() && !name.endsWith(QLatin1Char('_')))
            name += QLatin1Char('_');
    }
    if (name.endsWith(QLatin1Char('_')))
        name.chop(1);
    // Also reached with --font when its base name has no ASCII letter or digit.
    if (name.isEmpty())
        name = QStringLiteral("ombrix");
    else if (name.front().isDigit())
        name.prepend(QStringLiteral("font_"));
    return QStringLiteral("%1_%2").arg(name).arg(rows);
}

GlyphFont FontOptions::font(const QList<char32_t> &wanted) const
{
    if (!commandLine.isSet(fontOption)) {
        // Refused rather than ignored: neither option would have an effect on the embedded font.
        if (commandLine.isSet(sizeOption) || commandLine.isSet(thresholdOption))
            commandLine.usageError(
                OmbrixConvert::tr("%1 et %2 vont avec --font : la police intégrée a 8 lignes")
                    .arg(optionName(sizeOption), optionName(thresholdOption)));
        return embeddedFont();
    }
    const QString name = commandLine.value(fontOption);
    // 0 lies outside the accepted range, so it can stand for no --size given; the SizeUnavailable
    // case chooses its message by it.
    const int pixels = commandLine.intValue(sizeOption, 1, MaxFontRows, 0);
    const int threshold = commandLine.intValue(thresholdOption, 1, 255, DefaultThreshold);
    const FontFile read = readFont(name, pixels, threshold, wanted);
    // The refusing cases have no break: they rely on refuseInput and usageError not returning, or
    // control would fall into the next case.
    switch (read.error) {
    case FontError::None:
        return read.font;
    case FontError::FamilyNotFound:
        refuseInput(name, OmbrixConvert::tr("ni fichier ni famille de police installée"));
    case FontError::Unreadable:
        refuseInput(name, OmbrixConvert::tr("fichier de police illisible"));
    case FontError::TooLarge:
        refuseInput(read.file,
                    OmbrixConvert::tr("fichier trop volumineux pour une police (plus de %1 octets)")
                        .arg(MaxFontFileBytes));
    case FontError::NotAFont:
        refuseInput(read.file, OmbrixConvert::tr("police endommagée ou de format inconnu"));
    case FontError::UnpackedTooLarge:
        refuseInput(read.file,
                    OmbrixConvert::tr("police compressée de plus de %1 octets une fois décompressée")
                        .arg(MaxFontFileBytes));
    case FontError::SizeNeeded:
        commandLine.usageError(
            OmbrixConvert::tr("--font demande %1, la hauteur de ligne en pixels, pour une police vectorielle")
                .arg(optionName(sizeOption)));
    case FontError::GlyphTooComplex:
        refuseInput(read.file, OmbrixConvert::tr("le glyphe de %1 a plus de %2 points ou des composants "
                                                 "imbriqués sur plus de %3 niveaux")
                                   .arg(quotedCharacters({read.character}))
                                   .arg(MaxGlyphOutlinePoints)
                                   .arg(MaxGlyphComponentDepth));
    case FontError::GlyphTooLarge:
        refuseInput(read.file, OmbrixConvert::tr("le glyphe de %1 couvre plus de %2 x %2 ou %3 pixels à "
                                                 "cette taille")
                                   .arg(quotedCharacters({read.character}))
                                   .arg(MaxGlyphSide)
                                   .arg(MaxGlyphPixels));
    case FontError::SizeUnavailable: {
        QStringList sizes;
        for (const int size : read.bitmapSizes)
            sizes.append(QString::number(size));
        // Without --size the user has to pick one of several sizes, a usage error; with it, the
        // size asked for is not one the font has, and the font is refused as input.
        if (pixels == 0)
            commandLine.usageError(
                OmbrixConvert::tr("%1 : police bitmap de plusieurs tailles, %2 en choisit une (tailles : %3)")
                    .arg(read.file, optionName(sizeOption), sizes.join(QStringLiteral(", "))));
        refuseInput(read.file, OmbrixConvert::tr("police bitmap sans taille de %1 pixels (tailles : %2)")
                                   .arg(pixels)
                                   .arg(sizes.join(QStringLiteral(", "))));
    }
    }
    return {};
}

// The set answers whether a code was met while the list keeps the order: "été" gives é, then t.
QList<char32_t> charactersOf(const QString &text)
{
    QList<char32_t> characters;
    QSet<char32_t> met;
    for (const char32_t code : text.toUcs4())
        if (!met.contains(code)) {
            met.insert(code);
            characters.append(code);
        }
    return characters;
}

// With 12 characters and no count, ten are quoted and "et 2 autres" follows. runFont passes a list
// already cut to ten along with the real count, so a count of 300 ends in "et 290 autres".
QString quotedCharacters(const QList<char32_t> &characters, qint64 count)
{
    QStringList quoted;
    for (const char32_t code : characters.first(std::min(characters.size(), MaxNamedCharacters)))
        quoted.append(QStringLiteral("« %1 »").arg(QString::fromUcs4(&code, 1)));
    const qint64 others = std::max<qint64>(count, characters.size()) - qint64(quoted.size());
    if (others > 0)
        quoted.append(others == 1 ? OmbrixConvert::tr("et un autre")
                                  : OmbrixConvert::tr("et %1 autres").arg(others));
    return quoted.join(QLatin1Char(' '));
}
