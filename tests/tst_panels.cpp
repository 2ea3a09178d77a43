// Panel profiles: where each panel keeps each pixel, and the panels users name or describe.
#include "frames/panelprofile.h"

#include <QtTest>

namespace {

// Turns a panel name or description into its profile for the tests. A text that findPanel rejects
// ends the whole run through qFatal with its error, because QVERIFY returns without a value and so
// cannot be used in a function that must return a profile.
PanelProfile panel(const QString &text)
{
    const PanelLookup found = findPanel(text);
    if (!found.profile)
        qFatal("no panel %s: %s", qPrintable(text), qPrintable(found.error));
    // Returned by value, so the caller's profile does not depend on the local lookup, which ends
    // here.
    return *found.profile;
}

} // namespace

// Qt Test runs the private slots in declaration order. A slot with a matching _data slot runs once
// per row of its table; the others run once and loop over their own cases. The column names in a
// table must match the names and types that the test fetches.
class PanelsTest : public QObject {
    Q_OBJECT
private slots:
    void addresses_data();
    void addresses();
    void everyPixelHasOneByteAndBit();
    void paddingHoldsNoPixel_data();
    void paddingHoldsNoPixel();
    void builtinFacts_data();
    void builtinFacts();
    void defaultIsTheWindowsLayout();
    void descriptions_data();
    void descriptions();
    void badDescriptions_data();
    void badDescriptions();
    void describedPanelsReadBack();
    void panelsFittingASize_data();
    void panelsFittingASize();
};

// Byte and bit of pixels at the corners, on both sides of each controller boundary and in the
// last page, worked by hand from each controller's memory map: pages of 8 rows with bit 0 on
// top, a controller's pages one after the other, and the controllers in turn (or page by page
// across the controllers where the order says so).
void PanelsTest::addresses_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("mask");
    struct Row {
        const char *panel;
        int x, y, byte, mask;
    };
    // Example of one pixel in both orders: (70, 10) is column 9 of controller 1, page 1, bit 2.
    // Controller by controller it lies at 244 + 61 + 9 = 314; page by page it lies at 122 + 61 + 9
    // = 192. The mask is 0x04 in both.
    const Row rows[] = {
        // 2 controllers x 4 pages x 61 columns: controller 1 starts at byte 244.
        {"sed1520-122x32", 0, 0, 0, 0x01},
        {"sed1520-122x32", 60, 8, 121, 0x01},
        {"sed1520-122x32", 61, 8, 305, 0x01},
        {"sed1520-122x32", 121, 0, 304, 0x01},
        {"sed1520-122x32", 0, 31, 183, 0x80},
        {"sed1520-122x32", 121, 31, 487, 0x80},
        {"sed1520-122x32", 70, 10, 314, 0x04},
        // page, then controller: a page line is 122 bytes, controller 1's part at 61.
        {"sed1520-122x32-bypage", 121, 0, 121, 0x01},
        {"sed1520-122x32-bypage", 60, 8, 182, 0x01},
        {"sed1520-122x32-bypage", 61, 8, 183, 0x01},
        {"sed1520-122x32-bypage", 0, 31, 366, 0x80},
        {"sed1520-122x32-bypage", 121, 31, 487, 0x80},
        {"sed1520-122x32-bypage", 70, 10, 192, 0x04},
        {"sed1520-122x32-bypage", 3, 27, 369, 0x08},
        // one controller, x + 122 page
        {"st7567-122x32", 121, 0, 121, 0x01},
        {"st7567-122x32", 0, 24, 366, 0x01},
        {"st7567-122x32", 121, 31, 487, 0x80},
        // x + 128 page
        {"ssd1306-128x64", 127, 0, 127, 0x01},
        {"ssd1306-128x64", 5, 9, 133, 0x02},
        {"ssd1306-128x64", 0, 63, 896, 0x80},
        {"ssd1306-128x64", 127, 63, 1023, 0x80},
        {"ssd1306-128x32", 0, 31, 384, 0x80},
        {"ssd1306-128x32", 127, 31, 511, 0x80},
        {"ssd1309-128x64", 127, 63, 1023, 0x80},
        {"sh1106-128x64", 0, 56, 896, 0x01},
        {"sh1106-128x64", 127, 63, 1023, 0x80},
        {"st7565-128x64", 64, 32, 576, 0x01},
        {"st7567-128x64", 127, 7, 127, 0x80},
        {"uc1701-128x64", 1, 63, 897, 0x80},
        // x + 240 page
        {"uc1608-240x64", 239, 0, 239, 0x01},
        {"uc1608-240x64", 0, 63, 1680, 0x80},
        {"uc1608-240x64", 239, 63, 1919, 0x80},
        // 64 columns x 8 pages a controller: 512 bytes each.
        {"ks0108-128x64", 63, 0, 63, 0x01},
        {"ks0108-128x64", 64, 0, 512, 0x01},
        {"ks0108-128x64", 63, 8, 127, 0x01},
        {"ks0108-128x64", 0, 63, 448, 0x80},
        {"ks0108-128x64", 64, 63, 960, 0x80},
        {"ks0108-128x64", 127, 63, 1023, 0x80},
        {"ks0108-192x64", 127, 63, 1023, 0x80},
        {"ks0108-192x64", 128, 0, 1024, 0x01},
        {"ks0108-192x64", 191, 63, 1535, 0x80},
        // x + 84 bank
        {"pcd8544-84x48", 83, 0, 83, 0x01},
        {"pcd8544-84x48", 0, 8, 84, 0x01},
        {"pcd8544-84x48", 0, 47, 420, 0x80},
        {"nokia5110", 83, 47, 503, 0x80},
        // Described: rows of 16 bytes, leftmost pixel in bit 7 (a bitmap call's layout) or bit 0 (XBM).
        {"122x32,unit=row8,top-bit=7", 70, 10, 168, 0x02},
        {"122x32,unit=row8,top-bit=7", 3, 27, 432, 0x10},
        {"122x32,unit=row8", 70, 10, 168, 0x40},
        {"122x32,unit=row8", 3, 27, 432, 0x08},
        {"128x64,unit=row8,top-bit=7", 127, 63, 1023, 0x01},
        {"128x64,unit=row8,top-bit=7", 8, 1, 17, 0x80},
        // A page line padded to 128 bytes.
        {"122x32,line=128", 70, 10, 198, 0x04},
        {"122x32,line=128", 3, 27, 387, 0x08},
        // Column-major: each column's 6 bytes together.
        {"84x48,order=column-band-controller", 1, 8, 7, 0x01},
        {"84x48,order=column-page-controller", 83, 47, 503, 0x80},
        // Bit 7 on top of each page.
        {"128x64,top-bit=7", 0, 0, 0, 0x80},
        {"128x64,top-bit=7", 0, 15, 128, 0x01},
        // Two row8 controllers of 64 columns, each line of each controller 8 bytes.
        {"128x64,unit=row8,controllers=2", 64, 0, 512, 0x01},
        {"128x64,unit=row8,controllers=2,order=band-controller-column", 64, 1, 24, 0x01},
    };
    // The row name joins the panel text and the coordinates, so a failure tells which pixel of
    // which panel is wrong. The text is converted to QString because the column was declared with
    // that type.
    for (const Row &row : rows)
        QTest::addRow("%s (%d, %d)", row.panel, row.x, row.y)
            << QString::fromLatin1(row.panel) << row.x << row.y << row.byte << row.mask;
}

void PanelsTest::addresses()
{
    QFETCH(QString, panel);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, byte);
    QFETCH(int, mask);
    // The fetched variable named panel hides the helper function, so the call needs the global
    // qualifier to reach it.
    const PanelProfile profile = ::panel(panel);
    const PixelAddress address = pixelAddress(profile, x, y);
    QCOMPARE(address.byte, byte);
    // QCOMPARE wants the same type on both sides, hence the cast to int here and the explicit
    // optional below.
    QCOMPARE(int(address.mask), mask);
    // Checks the inverse as well: the address just computed must lead back to the pixel it came
    // from.
    QCOMPARE(pixelAt(profile, address), std::optional<QPoint>(QPoint(x, y)));
}

// Each pixel of each built-in panel has a byte and bit of its own within the frame, and reads back.
void PanelsTest::everyPixelHasOneByteAndBit()
{
    // Works on a copy of the built-in list, to which layouts with spare room are added: 122
    // columns leave 6 unused bits in the last byte of each row, 44 rows fill only half of the
    // sixth page, and line=9 leaves one spare byte after the 8 that 64 columns need.
    QList<PanelProfile> profiles = builtinPanels();
    profiles << panel("122x32,unit=row8,top-bit=7") << panel("84x44,order=column-band-controller")
             << panel("128x64,unit=row8,controllers=2,order=band-controller-column,line=9");
    for (const PanelProfile &profile : profiles) {
        // One entry per frame byte, gathering the bits already claimed by earlier pixels. It
        // starts afresh for each profile.
        QList<std::uint8_t> seen(profile.frameBytes(), 0);
        for (int y = 0; y < profile.height; ++y)
            for (int x = 0; x < profile.width; ++x) {
                const PixelAddress at = pixelAddress(profile, x, y);
                // Must come before the lookups in seen: QVERIFY2 leaves the function on failure,
                // so an address outside the frame is never used as an index.
                QVERIFY2(at.byte >= 0 && at.byte < profile.frameBytes(), qPrintable(describePanel(profile)));
                // A bit that is already set means two pixels share one address. The description in
                // the message names the profile, since this test has no row names.
                QVERIFY2(!(seen[at.byte] & at.mask), qPrintable(describePanel(profile)));
                seen[at.byte] |= at.mask;
                QCOMPARE(pixelAt(profile, at), std::optional<QPoint>(QPoint(x, y)));
            }
        // Goes through the bytes rather than the pixels, so padding bytes are covered too: a
        // byte's place must convert back to the same byte even where no pixel lives.
        for (int byte = 0; byte < profile.frameBytes(); ++byte)
            QCOMPARE(panelByte(profile, panelPlace(profile, byte)), byte);
    }
}

void PanelsTest::paddingHoldsNoPixel_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("pixel");
    // Lines of 128 bytes hold 122 columns, so bytes 0 to 121 of the first page carry pixels and
    // 122 to 127 are padding. Byte 125 falls in the padding, byte 121 is the last real column.
    QTest::newRow("page line padding") << "122x32,line=128" << 125 << 0x01 << false;
    QTest::newRow("last column before the padding") << "122x32,line=128" << 121 << 0x01 << true;
    // Byte 15 of a row covers x = 120 to 127, of which only 120 and 121 exist. With bit 7 leftmost
    // they are 0x80 and 0x40, and 0x01 would be x = 127.
    QTest::newRow("row past the width, bit 7 leftmost")
        << "122x32,unit=row8,top-bit=7" << 15 << 0x01 << false;
    QTest::newRow("last pixel of a row, bit 7 leftmost")
        << "122x32,unit=row8,top-bit=7" << 15 << 0x40 << true;
    // With bit 0 leftmost, x = 120 and 121 take 0x01 and 0x02, so 0x04 is the first bit past the
    // width, x = 122.
    QTest::newRow("row past the width, bit 0 leftmost") << "122x32,unit=row8" << 15 << 0x04 << false;
    // Byte 420 = 5 x 84 is column 0 of page 5, which spans rows 40 to 47. Bit 3 is row 43, the
    // last one of the panel, and bit 4 would be row 44.
    QTest::newRow("rows past the height") << "84x44" << 420 << 0x10 << false;
    QTest::newRow("last row of a short page") << "84x44" << 420 << 0x08 << true;
}

void PanelsTest::paddingHoldsNoPixel()
{
    QFETCH(QString, panel);
    QFETCH(int, byte);
    QFETCH(int, mask);
    QFETCH(bool, pixel);
    // Only the presence of a pixel is compared; which pixel it is gets checked by the round trips
    // in the other tests.
    QCOMPARE(pixelAt(::panel(panel), {byte, std::uint8_t(mask)}).has_value(), pixel);
}

void PanelsTest::builtinFacts_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("controllers");
    QTest::addColumn<int>("frameBytes");
    QTest::addColumn<int>("offset");
    // The frame size follows from the geometry, here 2 controllers x 4 pages x 61 columns = 488.
    // The column offset takes no room in the frame: sh1106-128x64 has offset 2 and still 1024
    // bytes.
    QTest::newRow("sed1520") << "sed1520-122x32" << 122 << 32 << 2 << 488 << 0;
    QTest::newRow("sed1520 by page") << "sed1520-122x32-bypage" << 122 << 32 << 2 << 488 << 0;
    QTest::newRow("st7567 122") << "st7567-122x32" << 122 << 32 << 1 << 488 << 4;
    QTest::newRow("ssd1306 64") << "ssd1306-128x64" << 128 << 64 << 1 << 1024 << 0;
    QTest::newRow("ssd1306 32") << "ssd1306-128x32" << 128 << 32 << 1 << 512 << 0;
    QTest::newRow("ssd1309") << "ssd1309-128x64" << 128 << 64 << 1 << 1024 << 0;
    QTest::newRow("sh1106") << "sh1106-128x64" << 128 << 64 << 1 << 1024 << 2;
    QTest::newRow("st7565") << "st7565-128x64" << 128 << 64 << 1 << 1024 << 4;
    QTest::newRow("st7567 128") << "st7567-128x64" << 128 << 64 << 1 << 1024 << 4;
    QTest::newRow("uc1701") << "uc1701-128x64" << 128 << 64 << 1 << 1024 << 4;
    QTest::newRow("uc1608") << "uc1608-240x64" << 240 << 64 << 1 << 1920 << 0;
    QTest::newRow("ks0108 128") << "ks0108-128x64" << 128 << 64 << 2 << 1024 << 0;
    QTest::newRow("ks0108 192") << "ks0108-192x64" << 192 << 64 << 3 << 1536 << 0;
    QTest::newRow("pcd8544") << "pcd8544-84x48" << 84 << 48 << 1 << 504 << 0;
    // Written in capitals, and under a second name for the 84x48 panel, to show that the lookup
    // ignores case and accepts this alias.
    QTest::newRow("nokia5110") << "NOKIA5110" << 84 << 48 << 1 << 504 << 0;
}

void PanelsTest::builtinFacts()
{
    QFETCH(QString, panel);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, controllers);
    QFETCH(int, frameBytes);
    QFETCH(int, offset);
    const PanelProfile profile = ::panel(panel);
    QCOMPARE(profile.width, width);
    QCOMPARE(profile.height, height);
    QCOMPARE(profile.controllers, controllers);
    QCOMPARE(profile.frameBytes(), frameBytes);
    QCOMPARE(profile.columnOffset, offset);
    // From here on the values are the same for all the rows, so they are checked directly instead
    // of through table columns. A built-in panel that differs in one of them would need a new
    // column.
    QCOMPARE(profile.unit, PanelProfile::Unit::Column8);
    QCOMPARE(profile.topBit, 0);
    QVERIFY(profile.setIsLit);
    QVERIFY(!profile.description.isEmpty() && !profile.source.isEmpty());
}

// The default profile is the window's own layout, pixel for pixel and byte for byte.
void PanelsTest::defaultIsTheWindowsLayout()
{
    const PanelProfile &profile = defaultPanel();
    QCOMPARE(profile.name, QStringLiteral("sed1520-122x32"));
    // Checked before the loops, so that both layouts are known to cover the same range of bytes.
    QCOMPARE(profile.frameBytes(), FrameGeometry::Bytes);
    // The two overloads are compared: one takes the layout from the profile, the other uses the
    // fixed geometry of the window.
    for (int y = 0; y < FrameGeometry::Height; ++y)
        for (int x = 0; x < FrameGeometry::Width; ++x)
            QCOMPARE(pixelAddress(profile, x, y), pixelAddress(x, y));
    for (int byte = 0; byte < FrameGeometry::Bytes; ++byte) {
        const BytePlace place = bytePlace(byte);
        // The window's half corresponds to the profile's controller. The parentheses around the
        // braces are needed because the macro would otherwise split its arguments at the commas
        // inside them.
        QCOMPARE(panelPlace(profile, byte), (PanelPlace{place.half, place.page, place.column}));
    }
}

void PanelsTest::descriptions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("described");
    QTest::addColumn<int>("frameBytes");
    // The description writes out the controllers and the order even when they were not given, but
    // leaves out the other keys while they have their default values.
    QTest::newRow("size only") << "128x64"
                               << "128x64,controllers=1,order=controller-band-column" << 1024;
    // Changing a key of a built-in gives up its name: the result is described by size and keys,
    // and the offset of 0, being the default, is not written.
    QTest::newRow("built-in with an offset changed")
        << "st7565-128x64,offset=0"
        << "128x64,controllers=1,order=controller-band-column" << 1024;
    // Spaces and a capital X are accepted, and the keys come back in a fixed order whatever order
    // they were given in. Each controller has 120 columns, or 15 bytes, padded to 16 by line, over
    // 128 rows.
    QTest::newRow("every key")
        << " 240X128 , unit=row8 "
           ",top-bit=7,controllers=2,order=band-controller-column,line=16,offset=3,ink=unlit"
        << "240x128,controllers=2,order=band-controller-column,unit=row8,top-bit=7,line=16,offset=3,ink=unlit"
        << 2 * 128 * 16;
    // The 44 rows need 6 pages, the last one half used, and it still takes its full 84 bytes: 6 x
    // 84 = 504.
    QTest::newRow("height not a multiple of 8") << "84x44"
                                                << "84x44,controllers=1,order=controller-band-column" << 504;
    // A row of 122 pixels is rounded up to 16 bytes, and 32 rows make 512.
    QTest::newRow("row8 width not a multiple of 8")
        << "122x32,unit=row8"
        << "122x32,controllers=1,order=controller-band-column,unit=row8" << 512;
    QTest::newRow("a built-in by name") << "KS0108-128x64"
                                        << "ks0108-128x64" << 1024;
}

void PanelsTest::descriptions()
{
    QFETCH(QString, text);
    QFETCH(QString, described);
    QFETCH(int, frameBytes);
    const PanelProfile profile = panel(text);
    QCOMPARE(describePanel(profile), described);
    QCOMPARE(profile.frameBytes(), frameBytes);
}

void PanelsTest::badDescriptions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");
    // The expected text need only be a part of the error, so most rows give just the piece that
    // identifies the cause.
    QTest::newRow("unknown name") << "ssd1307-128x64"
                                  << "afficheur « ssd1307-128x64 » inconnu";
    // A size that is incomplete, zero or too large is reported as an unknown panel, like a
    // misspelt name, and not with a message about sizes.
    QTest::newRow("no height") << "128x"
                               << "inconnu";
    QTest::newRow("zero width") << "0x64"
                                << "inconnu";
    QTest::newRow("too large") << "1025x64"
                               << "inconnu";
    QTest::newRow("uneven controllers") << "128x64,controllers=3"
                                        << "128 colonnes ne se partagent pas entre 3 contrôleurs";
    // Here 120 columns do divide between 2 controllers, but 60 columns each is not a whole number
    // of bytes, which row8 requires.
    QTest::newRow("row8 controllers off a byte") << "120x64,unit=row8,controllers=2"
                                                 << "multiple de 8";
    // An order must name each of its three levels once; a repeated level and a missing one are
    // both refused.
    QTest::newRow("repeated level") << "128x64,order=band-band-column"
                                    << "valeur « band-band-column » incorrecte pour order";
    QTest::newRow("two levels") << "128x64,order=band-column"
                                << "pour order";
    QTest::newRow("unknown unit") << "128x64,unit=row16"
                                  << "pour unit";
    QTest::newRow("top bit 3") << "128x64,top-bit=3"
                               << "pour top-bit";
    // The line length may only add padding: 128 columns of one byte each cannot fit in 127.
    QTest::newRow("short line") << "128x64,line=127"
                                << "au moins 128 octets";
    QTest::newRow("offset past a byte") << "128x64,offset=256"
                                        << "pour offset";
    QTest::newRow("unknown key") << "128x64,colour=red"
                                 << "clé « colour » inconnue";
    QTest::newRow("no value") << "128x64,ink"
                              << "« ink » n'est pas de la forme clé=valeur";
    QTest::newRow("empty") << ""
                           << "inconnu";
}

void PanelsTest::badDescriptions()
{
    QFETCH(QString, text);
    QFETCH(QString, why);
    const PanelLookup found = findPanel(text);
    // A rejected text must give no profile as well as an error, since callers such as panel() test
    // the profile to detect failure.
    QVERIFY(!found.profile);
    QVERIFY2(found.error.contains(why), qPrintable(found.error));
}

// A described panel's description is read back into the same layout.
void PanelsTest::describedPanelsReadBack()
{
    // Mixes unit, bit order, ink, level order, padding and offset, plus one built-in, whose
    // description is just its name.
    const QString texts[] = {"122x32,unit=row8,top-bit=7,ink=unlit", "84x48,order=column-band-controller",
                             "192x64,controllers=3,line=70,offset=19", "sh1106-128x64"};
    for (const QString &text : texts) {
        const PanelProfile profile = panel(text);
        QVERIFY(panel(describePanel(profile)).sameLayout(profile));
    }
    // Guards against a sameLayout that accepts everything. These two panels have the same size and
    // the same pixel addresses, and differ in their column offset, 2 against 0.
    QVERIFY(!panel("sh1106-128x64").sameLayout(panel("ssd1306-128x64")));
}

void PanelsTest::panelsFittingASize_data()
{
    // The rows wrap their sizes in qint64 because the type of each value must match the column's
    // exactly.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QStringList>("panels");
    QTest::newRow("488") << qint64(488)
                         << QStringList{"sed1520-122x32", "sed1520-122x32-bypage", "st7567-122x32"};
    // A panel fits when the size is a whole number of its frames, not just one: ssd1306-128x32 is
    // listed because 1024 is two frames of 512.
    QTest::newRow("1024") << qint64(1024) << QStringList{"ssd1306-128x64", "ssd1306-128x32", "ssd1309-128x64",
                                                         "sh1106-128x64",  "st7565-128x64",  "st7567-128x64",
                                                         "uc1701-128x64",  "ks0108-128x64"};
    // The nokia5110 alias is not listed beside the panel's main name.
    QTest::newRow("504") << qint64(504) << QStringList{"pcd8544-84x48"};
    // 67 frames are 32696 bytes and still match, while 68 frames, 33184 bytes, give nothing
    // although they divide evenly: there is an upper limit between the two.
    QTest::newRow("67 frames of 488")
        << qint64(67 * 488) << QStringList{"sed1520-122x32", "sed1520-122x32-bypage", "st7567-122x32"};
    QTest::newRow("68 frames of 488") << qint64(68 * 488) << QStringList{};
    // Zero is a multiple of every frame size, so it needs its own case to give an empty list.
    QTest::newRow("empty") << qint64(0) << QStringList{};
    QTest::newRow("odd") << qint64(1000) << QStringList{};
}

void PanelsTest::panelsFittingASize()
{
    QFETCH(qint64, size);
    QFETCH(QStringList, panels);
    // The lists are compared in order, so a change in the order of the results fails too.
    QCOMPARE(panelsFitting(size), panels);
}

// Supplies main() with a QCoreApplication and no GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(PanelsTest)
#include "tst_panels.moc"
