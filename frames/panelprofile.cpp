/*
 * Translates between pixels and the bytes of a panel's frame, and turns the text a user types into
 * the profile that drives the translation. A frame is three nested levels, so a byte index is a
 * mixed-radix number whose digits are a PanelPlace: panelByte and panelPlace convert between the
 * two, and pixelAddress and pixelAt add the pixel and bit arithmetic. findPanel starts from a
 * built-in panel or a bare size, applies the settings in turn, then has layoutProblem judge the
 * result. The address functions repeat none of those checks and rely on a profile that would pass
 * them.
 */
#include "frames/panelprofile.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

using Level = PanelProfile::Level;
using Unit = PanelProfile::Unit;

namespace {

// Limits of a described panel: the largest common panels are 400 x 240; a frame still fits the
// frame store's 67 frames in memory many times over.
constexpr int MaxSide = 1024;
constexpr int MaxOffset = 255;

// How many values the index of a level can take, which is its radix in panelByte and panelPlace.
// For a column this is the line with its padding, not the count of visible columns.
int levelSize(const PanelProfile &profile, Level level)
{
    switch (level) {
    case Level::Controller:
        return profile.controllers;
    case Level::Band:
        return profile.bands();
    case Level::Column:
        return profile.bandLineBytes();
    }
    return 1;
}

// Returns a reference so that panelByte can read an index and panelPlace can write one through the
// same mapping.
int &levelIndex(PanelPlace &place, Level level)
{
    switch (level) {
    case Level::Controller:
        return place.controller;
    case Level::Band:
        return place.band;
    case Level::Column:
        break;
    }
    return place.column;
}

// Unit, top bit, line length and ink keep the defaults of PanelProfile: column8, bit 0 on top, no
// padding, a set bit lit.
PanelProfile column8(QString name, int width, int height, int controllers, PanelProfile::Order order,
                     int offset, QString description, QString source)
{
    PanelProfile profile;
    profile.name = std::move(name);
    profile.width = width;
    profile.height = height;
    profile.controllers = controllers;
    profile.order = order;
    profile.columnOffset = offset;
    profile.description = std::move(description);
    profile.source = std::move(source);
    return profile;
}

constexpr PanelProfile::Order ControllerFirst{Level::Controller, Level::Band, Level::Column};
// With 2 controllers, 4 bands and 61 columns, controller 1 starts at byte 61 in this order, and at
// byte 4 * 61 = 244 when the controller comes first.
constexpr PanelProfile::Order BandFirst{Level::Band, Level::Controller, Level::Column};

// The facts of each panel (size, controllers, order of the bytes, column offset, bit 0 on top)
// are those of its controller's memory map, with where they were checked.
QList<PanelProfile> makeBuiltins()
{
    // The first entry is the one defaultPanel returns, so its position matters. Names must be in
    // lower case, because builtin lowers the typed text before it compares.
    return {
        // Two controllers of 80 columns with 61 wired each, 4 pages of 8 rows, bit 0 on top; the
        // .bin holds controller 0's pages 0 to 3, then controller 1's.
        column8(
            "sed1520-122x32", 122, 32, 2, ControllerFirst, 0,
            "SED1520 / SBN1661, 2 x 61 colonnes, contrôleur par contrôleur (la disposition de l'application)",
            "SED1520 datasheet (4 pages x 80 columns a controller, 61 used); u8x8_d_sbn1661.c"),
        column8("sed1520-122x32-bypage", 122, 32, 2, BandFirst, 0,
                "le même afficheur dans l'ordre d'un pilote : page, puis contrôleur, puis colonne",
                "SED1520 datasheet; u8x8_d_sbn1661.c sends page 0 of chip 0, page 0 of chip 1, ..."),
        column8("st7567-122x32", 122, 32, 1, ControllerFirst, 4,
                "ST7567, un contrôleur, 122 colonnes depuis la colonne 4 (0 en ADC inversé)",
                "ST7567 datasheet (132-column RAM, ADC select); u8x8_d_st7567.c 122x32 offsets 4 / 0"),
        column8("ssd1306-128x64", 128, 64, 1, ControllerFirst, 0,
                "OLED SSD1306, 8 pages x 128 colonnes, adressage horizontal",
                "SSD1306 datasheet (GDDRAM pages, horizontal addressing mode)"),
        column8("ssd1306-128x32", 128, 32, 1, ControllerFirst, 0,
                "OLED SSD1306, 4 pages x 128 colonnes (COM pins 0x02)",
                "SSD1306 datasheet; u8x8_d_ssd1306_128x32.c"),
        column8("ssd1309-128x64", 128, 64, 1, ControllerFirst, 0,
                "OLED SSD1309, disposition du SSD1306 (certains modules commencent colonne 2)",
                "SSD1309 datasheet; u8x8_d_ssd1309.c noname0 / noname2"),
        column8("sh1106-128x64", 128, 64, 1, ControllerFirst, 2,
                "OLED SH1106, 128 des 132 colonnes de sa mémoire depuis la colonne 2, adressage par page",
                "SH1106 datasheet (132 x 64 RAM, page addressing only); u8x8_d_ssd1306_128x64_noname.c"),
        column8("st7565-128x64", 128, 64, 1, ControllerFirst, 4,
                "LCD ST7565, 128 des 132 colonnes depuis la colonne 4 en ADC inversé (0 en ADC normal)",
                "ST7565 datasheet (65 x 132 RAM, ADC select maps column n to SEG 131 - n); u8x8_d_st7565.c"),
        column8("st7567-128x64", 128, 64, 1, ControllerFirst, 4,
                "LCD ST7567, 128 des 132 colonnes depuis la colonne 4 (0 retourné)",
                "ST7567 datasheet (132-column RAM, ADC select); u8x8_d_st7567.c"),
        column8("uc1701-128x64", 128, 64, 1, ControllerFirst, 4,
                "LCD UC1701 (mini12864), 128 des 132 colonnes depuis la colonne 4 en miroir",
                "UC1701 datasheet (132-column pages); u8x8_d_uc1701_mini12864.c"),
        column8("uc1608-240x64", 240, 64, 1, ControllerFirst, 0,
                "LCD UC1608, 8 pages x 240 colonnes (retourné, un verre de 64 lignes est 4 pages plus bas)",
                "UC1608 datasheet (128 x 240 RAM in pages of 8 bits); u8x8_d_uc1608.c"),
        column8("ks0108-128x64", 128, 64, 2, ControllerFirst, 0,
                "LCD KS0108, 2 contrôleurs (CS1, CS2) de 64 colonnes, contrôleur par contrôleur",
                "KS0108 datasheet (8 pages x 64 columns a controller); u8x8_d_ks0108.c; cfag12864b.c"),
        column8("ks0108-192x64", 192, 64, 3, ControllerFirst, 0,
                "LCD KS0108, 3 contrôleurs de 64 colonnes, contrôleur par contrôleur",
                "KS0108 datasheet; u8x8_d_ks0108.c 192x64 (ERM19264)"),
        column8("pcd8544-84x48", 84, 48, 1, ControllerFirst, 0,
                "LCD PCD8544 (Nokia 5110), 6 bancs x 84 colonnes, adressage horizontal (V = 0)",
                "PCD8544 datasheet (6 x 84 RAM, V = 0 increments X then Y); Adafruit_PCD8544.cpp"),
    };
}

struct Alias {
    const char *alias;
    const char *name;
};
// Both strings must be in lower case, and the second must be the name of an entry of makeBuiltins,
// or the alias finds nothing.
constexpr Alias Aliases[] = {{"nokia5110", "pcd8544-84x48"}};

QString tr(const char *text)
{
    return QCoreApplication::translate("PanelProfile", text);
}

// These words are both what parseOrder accepts and what orderText writes, so they stay
// untranslated and a described order can be read back.
const char *levelWord(Level level)
{
    switch (level) {
    case Level::Controller:
        return "controller";
    case Level::Band:
        return "band";
    case Level::Column:
        break;
    }
    return "column";
}

constexpr Level Levels[] = {Level::Controller, Level::Band, Level::Column};

// "controller-band-column" or any other order of the three words; "page" stands for "band".
std::optional<PanelProfile::Order> parseOrder(const QString &text)
{
    // Empty words are kept by the split: "controller--column" has three words and fails further
    // down, on the empty one.
    const QStringList words = text.split(QLatin1Char('-'));
    if (words.size() != 3)
        return std::nullopt;
    PanelProfile::Order order{};
    for (int i = 0; i < 3; ++i) {
        const QString word = words[i] == QLatin1String("page") ? QStringLiteral("band") : words[i];
        const auto level = std::find_if(std::begin(Levels), std::end(Levels),
                                        [&](Level l) { return word == QLatin1String(levelWord(l)); });
        if (level == std::end(Levels))
            return std::nullopt;
        order[i] = *level;
    }
    // Three different levels out of three means that each appears once. With "band-band-column"
    // the controller would drop out of the byte index, and pixels of two controllers would share
    // an address.
    if (order[0] == order[1] || order[1] == order[2] || order[0] == order[2])
        return std::nullopt;
    return order;
}

QString orderText(const PanelProfile::Order &order)
{
    return QStringLiteral("%1-%2-%3").arg(levelWord(order[0]), levelWord(order[1]), levelWord(order[2]));
}

// Both bounds are included. Text that is empty, not a number or too large for an int fails through
// ok.
std::optional<int> number(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// Returns a copy, which findPanel may then change without touching the shared list.
std::optional<PanelProfile> builtin(const QString &name)
{
    QString wanted = name.toLower();
    for (const Alias &alias : Aliases)
        if (wanted == QLatin1String(alias.alias))
            wanted = QLatin1String(alias.name);
    for (const PanelProfile &profile : builtinPanels())
        if (profile.name == wanted)
            return profile;
    return std::nullopt;
}

// Reads "128x64" as two sides, each from 1 to MaxSide; a zero side is refused here, so later
// divisions and sizes start from at least 1.
std::optional<PanelProfile> sized(const QString &text)
{
    const QStringList sides = text.toLower().split(QLatin1Char('x'));
    if (sides.size() != 2)
        return std::nullopt;
    const auto width = number(sides[0], 1, MaxSide);
    const auto height = number(sides[1], 1, MaxSide);
    if (!width || !height)
        return std::nullopt;
    PanelProfile profile;
    profile.width = *width;
    profile.height = *height;
    // The struct's own default is 2 controllers, which would make an odd width such as 121 fail in
    // layoutProblem.
    profile.controllers = 1;
    return profile;
}

// Applies one key=value of a description; returns why it cannot, or nothing.
QString applySetting(PanelProfile &profile, const QString &setting)
{
    const qsizetype equals = setting.indexOf(QLatin1Char('='));
    const QString key = setting.left(equals).trimmed().toLower();
    // Only the first equals sign separates, so a second one stays in the value. Without any, the
    // value is left empty and the setting is refused below.
    const QString value = equals < 0 ? QString() : setting.mid(equals + 1).trimmed().toLower();
    auto bad = [&] { return tr("valeur « %1 » incorrecte pour %2").arg(value, key); };
    if (equals < 0)
        return tr("« %1 » n'est pas de la forme clé=valeur").arg(setting);
    if (key == "controllers") {
        // Zero must be refused at once: layoutProblem takes the width modulo this number and
        // controllerColumns divides by it.
        const auto n = number(value, 1, MaxSide);
        if (!n)
            return bad();
        profile.controllers = *n;
    } else if (key == "unit") {
        if (value != "column8" && value != "row8")
            return bad();
        profile.unit = value == "row8" ? Unit::Row8 : Unit::Column8;
    } else if (key == "top-bit") {
        if (value != "0" && value != "7")
            return bad();
        profile.topBit = value.toInt();
    } else if (key == "order") {
        const auto order = parseOrder(value);
        if (!order)
            return bad();
        profile.order = *order;
    } else if (key == "line") {
        // 0 is accepted and means an unpadded line. Whether another length is enough depends on
        // the unit and the controllers, which a later setting may still change, so layoutProblem
        // judges that.
        const auto n = number(value, 0, MaxSide);
        if (!n)
            return bad();
        profile.lineBytes = *n;
    } else if (key == "offset") {
        // The offset takes no part in pixelAddress or pixelAt: it is carried with the profile and
        // does not move bytes within the frame.
        const auto n = number(value, 0, MaxOffset);
        if (!n)
            return bad();
        profile.columnOffset = *n;
    } else if (key == "ink") {
        if (value != "lit" && value != "unlit")
            return bad();
        profile.setIsLit = value == "lit";
    } else {
        return tr("clé « %1 » inconnue").arg(key);
    }
    return {};
}

// Why a profile cannot describe a panel, or nothing.
QString layoutProblem(const PanelProfile &profile)
{
    // With 121 columns on 2 controllers each would get 60, and x = 120 would land on a controller
    // 2 that does not exist. As the width is at least 1, this also refuses more controllers than
    // columns, so controllerColumns is never 0.
    if (profile.width % profile.controllers != 0)
        return tr("%1 colonnes ne se partagent pas entre %2 contrôleurs")
            .arg(profile.width)
            .arg(profile.controllers);
    // A single controller may end its row with padding bits, but with several such bits would fall
    // in the middle of the pixel row. Two controllers of 61 columns are refused, two of 64 pass.
    if (profile.unit == Unit::Row8 && profile.controllers > 1 && profile.controllerColumns() % 8 != 0)
        return tr("des contrôleurs row8 ont chacun un multiple de 8 colonnes");
    // A line too short would make bands overlap: with 128 columns and line=100, column 100 of band
    // 0 and column 0 of band 1 would both be byte 100.
    if (profile.lineBytes != 0 && profile.lineBytes < profile.naturalLineBytes())
        return tr("une ligne de page a au moins %1 octets").arg(profile.naturalLineBytes());
    return {};
}

} // namespace

bool PanelProfile::sameLayout(const PanelProfile &other) const
{
    // Line lengths are compared as they take effect, so line=61 equals an unpadded line of 61
    // columns. Orders are compared as written: two that differ only in where a single controller
    // stands count as different, though their bytes fall in the same places.
    return width == other.width && height == other.height && unit == other.unit && topBit == other.topBit &&
           controllers == other.controllers && order == other.order &&
           bandLineBytes() == other.bandLineBytes() && columnOffset == other.columnOffset &&
           setIsLit == other.setIsLit;
}

int panelByte(const PanelProfile &profile, PanelPlace place)
{
    int byte = 0;
    // Each step multiplies by the size of the next level inwards and adds its index. For
    // controller 1, band 1, column 9 of the default panel: 1, then 1 * 4 + 1 = 5, then 5 * 61 + 9
    // = 314.
    for (Level level : profile.order)
        byte = byte * levelSize(profile, level) + levelIndex(place, level);
    return byte;
}

PanelPlace panelPlace(const PanelProfile &profile, int byte)
{
    PanelPlace place{0, 0, 0};
    // Undoes panelByte from the innermost level outwards: 314 gives column 314 % 61 = 9, then 5
    // gives band 5 % 4 = 1, then controller 1. A byte past the frame is not detected and wraps
    // round: 488 on the default panel gives place 0, 0, 0.
    for (int i = 2; i >= 0; --i) {
        const int size = levelSize(profile, profile.order[i]);
        levelIndex(place, profile.order[i]) = byte % size;
        byte /= size;
    }
    return place;
}

// On the default panel, pixel (70, 10) is on controller 70 / 61 = 1 at its column 9, in band 1 at
// bit 2, which gives byte 314 and mask 4.
PixelAddress pixelAddress(const PanelProfile &profile, int x, int y)
{
    const int columns = profile.controllerColumns();
    PanelPlace place{x / columns, 0, 0};
    const int inController = x - columns * place.controller;
    int bit = 0;
    if (profile.unit == Unit::Column8) {
        place.band = y / 8;
        place.column = inController;
        bit = y % 8;
    } else {
        place.band = y;
        place.column = inController / 8;
        bit = inController % 8;
    }
    // The bit counted so far is the distance from the top or left pixel; with bit 7 first it is
    // mirrored, so 2 becomes 5.
    if (profile.topBit == 7)
        bit = 7 - bit;
    return {panelByte(profile, place), static_cast<std::uint8_t>(1u << bit)};
}

std::optional<QPoint> pixelAt(const PanelProfile &profile, PixelAddress address)
{
    const PanelPlace place = panelPlace(profile, address.byte);
    // The mirroring of pixelAddress is its own inverse, so the same subtraction turns the bit back
    // into a distance from the top or left.
    const int step = profile.topBit == 7 ? 7 - address.bit() : address.bit();
    const int columns = profile.controllerColumns();
    QPoint pixel;
    if (profile.unit == Unit::Column8) {
        // A padded line has bytes beyond the controller's columns: with line=80 and 61 columns, 61
        // to 79 hold no pixel. Without this test they would be taken for pixels of the next
        // controller.
        if (place.column >= columns)
            return std::nullopt;
        pixel = {columns * place.controller + place.column, 8 * place.band + step};
    } else {
        const int inController = 8 * place.column + step;
        // Covers padding bytes and the spare bits of the last byte alike: with 122 columns, byte
        // 15 spans 120 to 127, and its last six steps are no pixel.
        if (inController >= columns)
            return std::nullopt;
        pixel = {columns * place.controller + inController, place.band};
    }
    // The number of column8 bands is rounded up, so a height of 60 has 8 bands whose last one
    // reaches row 63; rows 60 to 63 are not on the panel.
    if (pixel.y() >= profile.height)
        return std::nullopt;
    return pixel;
}

const QList<PanelProfile> &builtinPanels()
{
    // Built once, on the first call, and kept until the program ends, so references to the list
    // and its entries stay valid.
    static const QList<PanelProfile> panels = makeBuiltins();
    return panels;
}

const PanelProfile &defaultPanel()
{
    return builtinPanels().front();
}

PanelLookup findPanel(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    std::optional<PanelProfile> profile = builtin(parts.front().trimmed());
    if (!profile)
        profile = sized(parts.front().trimmed());
    if (!profile)
        return {std::nullopt, tr("afficheur « %1 » inconnu (ombrix-convert panels les liste ; "
                                 "ou LARGEURxHAUTEUR)")
                                  .arg(parts.front())};
    // The name has to go because describePanel returns a name alone when there is one, and the
    // settings applied below would be lost from the description.
    if (parts.size() > 1) {
        // A described panel is no longer the built-in one it started from.
        profile->name.clear();
        profile->description.clear();
        profile->source.clear();
    }
    // Settings apply from left to right, so a repeated key keeps its last value. An empty part, as
    // after a trailing comma, is refused for want of an equals sign.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString problem = applySetting(*profile, parts[i]);
        if (!problem.isEmpty())
            return {std::nullopt, tr("afficheur « %1 » : %2").arg(text, problem)};
    }
    // Judged once every setting is in, so their order is free: in "128x64,line=64,controllers=2"
    // the line is too short until the second controller halves the columns.
    const QString problem = layoutProblem(*profile);
    if (!problem.isEmpty())
        return {std::nullopt, tr("afficheur « %1 » : %2").arg(text, problem)};
    return {profile, {}};
}

QStringList panelsFitting(qint64 size, int maxFrames)
{
    QStringList names;
    // An empty file would divide evenly by any frame size, hence the test on size. Several panels
    // can fit: 976 bytes are two frames of 488 for each of the three 122 x 32 panels.
    for (const PanelProfile &profile : builtinPanels())
        if (size > 0 && size % profile.frameBytes() == 0 && size / profile.frameBytes() <= maxFrames)
            names << profile.name;
    return names;
}

QString describePanel(const PanelProfile &profile)
{
    if (!profile.name.isEmpty())
        return profile.name;
    // The size comes first because findPanel reads the first part as a name or a size. The number
    // of controllers and the order are written even at their usual values.
    QStringList parts{QStringLiteral("%1x%2").arg(profile.width).arg(profile.height),
                      QStringLiteral("controllers=%1").arg(profile.controllers),
                      QStringLiteral("order=%1").arg(orderText(profile.order))};
    // From here on a value is written only when it differs from what sized leaves in the profile,
    // so a part left out reads back as the same value.
    if (profile.unit == Unit::Row8)
        parts << QStringLiteral("unit=row8");
    if (profile.topBit != 0)
        parts << QStringLiteral("top-bit=%1").arg(profile.topBit);
    if (profile.lineBytes != 0)
        parts << QStringLiteral("line=%1").arg(profile.lineBytes);
    if (profile.columnOffset != 0)
        parts << QStringLiteral("offset=%1").arg(profile.columnOffset);
    if (!profile.setIsLit)
        parts << QStringLiteral("ink=unlit");
    return parts.join(QLatin1Char(','));
}
