/*
 * Finds the font file behind a family name and lists the family names that can be offered, both
 * through fontconfig. A lookup tries the desktop's own match first, then the fonts listed under
 * the system configuration, then a second configuration holding just the system's folders and
 * caches. Candidates from the two listings are ranked, and the winner gives the file. Patterns,
 * sets and configurations are released by owning pointers, while names and paths are copied into
 * Qt strings, so results outlive the configuration they came from.
 */
#include "text/fontfamilies.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using ConfigOwner = std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)>;

// One installed font file as fontconfig lists it.
struct InstalledFont {
    QStringList families; // a font may give its family in several languages
    QString file;
    QString style;
    bool outline = false;
    int pixels = 0; // a bitmap font's size; 0 for an outline font
};

QString fcString(FcPattern *pattern, const char *object, int index)
{
    FcChar8 *value = nullptr;
    // The string still belongs to the pattern, so it is copied into a QString here. A missing
    // value gives an empty string, which callers use as the end of a list.
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(value));
}

QList<InstalledFont> listedFonts(FcConfig *config)
{
    QList<InstalledFont> fonts;
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                          FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_STYLE, FC_OUTLINE, FC_PIXEL_SIZE, nullptr),
        FcObjectSetDestroy);
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> set(
        FcFontList(config, pattern.get(), objects.get()), FcFontSetDestroy);
    // A null set yields an empty list, the same as no fonts.
    for (int at = 0; set && at < set->nfont; ++at) {
        FcPattern *font = set->fonts[at];
        InstalledFont installed;
        for (int index = 0;; ++index) {
            const QString family = fcString(font, FC_FAMILY, index);
            if (family.isEmpty())
                break;
            installed.families.append(family);
        }
        installed.file = fcString(font, FC_FILE, 0);
        installed.style = fcString(font, FC_STYLE, 0);
        FcBool outline = FcFalse;
        installed.outline = FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && outline;
        double pixels = 0;
        // The size is read just for bitmap fonts, so an outline font keeps 0 and sorts ahead of
        // bitmaps in the ranking.
        if (!installed.outline && FcPatternGetDouble(font, FC_PIXEL_SIZE, 0, &pixels) == FcResultMatch)
            installed.pixels = int(std::lround(pixels));
        // Entries without a file or family are dropped, so whatever is picked later has a path to
        // return.
        if (!installed.file.isEmpty() && !installed.families.isEmpty())
            fonts.append(installed);
    }
    return fonts;
}

ConfigOwner systemConfig()
{
    // The caller owns the new configuration; it is null when loading fails, which both public
    // functions check.
    return {FcInitLoadConfigAndFonts(), FcConfigDestroy};
}

QString folderList(FcStrList *folders, const char *element)
{
    // Consumes and frees the list. A null list gives no elements. Paths are escaped because an
    // ampersand or angle bracket in a folder name would break the XML.
    QString xml;
    while (FcChar8 *folder = folders ? FcStrListNext(folders) : nullptr)
        xml += QStringLiteral("<%1>%2</%1>")
                   .arg(QLatin1String(element),
                        QString::fromUtf8(reinterpret_cast<const char *>(folder)).toHtmlEscaped());
    if (folders)
        FcStrListDone(folders);
    return xml;
}

// The fonts of the system's font folders read with none of its rules: a desktop's rules may
// reject bitmap fonts, which are then missing from every look-up by family. The system's caches
// serve both.
QList<InstalledFont> unruledFonts(FcConfig *system)
{
    const ConfigOwner unruled(FcConfigCreate(), FcConfigDestroy);
    if (!unruled)
        return {};
    const QByteArray xml =
        (QStringLiteral("<fontconfig>") + folderList(FcConfigGetFontDirs(system), "dir") +
         folderList(FcConfigGetCacheDirs(system), "cachedir") + QStringLiteral("</fontconfig>"))
            .toUtf8();
    // The folders must be parsed in before the fonts are built, since the build scans the folders
    // the configuration knows at that moment.
    if (!FcConfigParseAndLoadFromMemory(unruled.get(), reinterpret_cast<const FcChar8 *>(xml.constData()),
                                        FcFalse) ||
        !FcConfigBuildFonts(unruled.get()))
        return {};
    return listedFonts(unruled.get());
}

// The family asked for, or that family with a qualifier: "Terminus (TTF)" for "Terminus".
bool namesFamily(const QString &listed, const QString &asked)
{
    if (listed.compare(asked, Qt::CaseInsensitive) == 0)
        return true;
    // The 3 counts the space and two brackets, so the qualifier needs at least one character:
    // "Terminus (TTF)" has 14, more than 8 + 3, while "Terminus ()" has exactly 11 and fails.
    return listed.size() > asked.size() + 3 && listed.startsWith(asked, Qt::CaseInsensitive) &&
           listed.sliced(asked.size()).startsWith(QLatin1String(" (")) && listed.endsWith(QLatin1Char(')'));
}

bool namesFamily(const InstalledFont &font, const QString &asked)
{
    return std::any_of(font.families.cbegin(), font.families.cend(),
                       [&](const QString &family) { return namesFamily(family, asked); });
}

// The upright, normal weight style of a family comes first.
int styleRank(const QString &style)
{
    static const QStringList plain{QStringLiteral("Regular"), QStringLiteral("Medium"),
                                   QStringLiteral("Book"), QStringLiteral("Normal"), QStringLiteral("Roman")};
    // The whole style string is compared, so "Medium" ranks 0 but "Medium Italic" or a missing
    // style ranks 1.
    return plain.contains(style, Qt::CaseInsensitive) ? 0 : 1;
}

// The desktop's choice for the family, if it is that family.
QString desktopChoice(FcConfig *config, const QString &family, int pixels)
{
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                          FcPatternDestroy);
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    if (pixels > 0)
        FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixels);
    // Both substitutions must run before the match, the configuration's rules first and then the
    // defaults for whatever is still unset.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
        FcFontMatch(config, pattern.get(), &result), FcPatternDestroy);
    if (!match)
        return {};
    // The matcher returns the nearest font even when the family is absent, so each of its names is
    // compared with the request. Running out of names means a substitute was offered, and the
    // empty result sends the caller on to the listings.
    for (int index = 0;; ++index) {
        const QString matched = fcString(match.get(), FC_FAMILY, index);
        if (matched.isEmpty())
            return {};
        if (matched.compare(family, Qt::CaseInsensitive) == 0)
            return fcString(match.get(), FC_FILE, 0);
    }
}

} // namespace

FamilyFont installedFamilyFont(const QString &family, int pixels)
{
    const ConfigOwner config = systemConfig();
    if (!config)
        return {};
    if (QString file = desktopChoice(config.get(), family, pixels); !file.isEmpty())
        return {file, {}};
    QList<InstalledFont> candidates;
    const auto pick = [&](const QList<InstalledFont> &fonts) {
        for (const InstalledFont &font : fonts)
            if (namesFamily(font, family))
                candidates.append(font);
    };
    pick(listedFonts(config.get()));
    // The unruled scan runs only when the ruled list has no candidate, so fonts the desktop
    // accepts take precedence.
    if (candidates.isEmpty())
        pick(unruledFonts(config.get()));
    if (candidates.isEmpty())
        return {};
    // The plain style; then an outline font or the bitmap of the size asked; then the smallest.
    const auto rank = [pixels](const InstalledFont &font) {
        // False sorts before true. With 14 asked and plain bitmaps of 12, 14 and 16, the 14 comes
        // first, then 12, then 16; a plain outline font would precede them all through its size of
        // 0. The file path breaks ties, keeping the choice independent of listing order.
        return std::tuple(styleRank(font.style), !(font.outline || (pixels > 0 && font.pixels == pixels)),
                          font.pixels, font.file);
    };
    std::sort(candidates.begin(), candidates.end(),
              [&](const InstalledFont &a, const InstalledFont &b) { return rank(a) < rank(b); });
    FamilyFont found{candidates.constFirst().file, {}};
    for (const InstalledFont &font : std::as_const(candidates)) {
        // Sizes are gathered only from fonts of the winner's style rank, so a bold bitmap adds no
        // size to a plain family.
        if (styleRank(font.style) != styleRank(candidates.constFirst().style))
            continue;
        // An outline font of this rank sorts first, so the file already found is an outline one
        // and no sizes are listed.
        if (font.outline)
            return {found.file, {}};
        if (!found.sizes.contains(font.pixels))
            found.sizes.append(font.pixels);
    }
    std::sort(found.sizes.begin(), found.sizes.end());
    return found;
}

QStringList installedFontFamilies()
{
    const ConfigOwner config = systemConfig();
    if (!config)
        return {};
    QStringList families;
    // The two lists overlap, so families repeat until the steps below. Bitmap fonts count only
    // from 1 to 32 pixels.
    for (const InstalledFont &font : listedFonts(config.get()) + unruledFonts(config.get()))
        if (font.outline || (font.pixels > 0 && font.pixels <= 32))
            families += font.families;
    families.sort(Qt::CaseInsensitive);
    // Only neighbouring equal names are merged, so this depends on the sort before it.
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}
