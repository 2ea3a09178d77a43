// Text on the panel: the embedded font's glyphs against bytes worked by hand, text laid into
// frames, fonts read from files (a small BDF font made here), ombrix-convert's text and font
// commands, and the C routines of a glyph table compiled and run against what text writes.
#include "text/embeddedfont.h"
#include "text/textlayout.h"
#include "toolchain.h"
#include "truetypefont.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <vector>

using namespace FrameGeometry;

using Bytes488 = std::map<int, int>; // the bytes of a frame that are not 0

// Registered at global scope so that these types can be columns of the data tables, written by
// addColumn and read back by QFETCH.
Q_DECLARE_METATYPE(std::vector<std::uint8_t>)
Q_DECLARE_METATYPE(TextPlacement)
Q_DECLARE_METATYPE(Bytes488)

namespace {

// Walks the whole font for the code and returns a pointer into the font's own table, or nullptr
// for a character it lacks; callers check the pointer before reading through it.
const EmbeddedGlyph *embeddedGlyph(char16_t code)
{
    for (const EmbeddedGlyph &glyph : embeddedFontGlyphs())
        if (glyph.code == code)
            return &glyph;
    return nullptr;
}

// A BDF font of two glyphs, 8 rows, baseline under row 6: "A" (4 columns, advance 5) and "é"
// (5 columns, its hook on row 7, advance 6). Worked by hand from the rows below, bit 0 on top:
// A is 7E 09 09 7E, é is 38 54 56 55 98.
const char TinyBdf[] = "STARTFONT 2.1\n"
                       "FONT -ombrix-tiny-medium-r-normal--8-80-75-75-c-50-iso8859-1\n"
                       "SIZE 8 75 75\n"
                       "FONTBOUNDINGBOX 5 8 0 -1\n"
                       "STARTPROPERTIES 3\nPIXEL_SIZE 8\nFONT_ASCENT 7\nFONT_DESCENT 1\nENDPROPERTIES\n"
                       "CHARS 2\n"
                       "STARTCHAR A\nENCODING 65\nSWIDTH 625 0\nDWIDTH 5 0\nBBX 4 7 0 0\nBITMAP\n"
                       "60\n90\n90\nF0\n90\n90\n90\nENDCHAR\n"
                       "STARTCHAR eacute\nENCODING 233\nSWIDTH 625 0\nDWIDTH 6 0\nBBX 5 8 0 -1\nBITMAP\n"
                       "10\n20\n70\n88\nF8\n80\n70\n08\nENDCHAR\n"
                       "ENDFONT\n";

// The same font with a family and its characters' encoding named, as fontconfig and a PCF want.
QByteArray namedBdf()
{
    return QByteArray(TinyBdf).replace("STARTPROPERTIES 3\n",
                                       "STARTPROPERTIES 6\nFAMILY_NAME \"Ombrix Tiny\"\nCHARSET_REGISTRY "
                                       "\"ISO10646\"\nCHARSET_ENCODING \"1\"\n");
}

// Builds the frame a test expects from its non-zero bytes alone. Inverted, the same list serves
// again: the background becomes 0xFF and each listed byte its complement, so 0x78 is expected as
// 0x87.
Frame frameOf(const Bytes488 &bytes, bool inverted = false)
{
    Frame frame;
    if (inverted)
        frame.bytes.fill(0xFF);
    // The complement is computed as an int, so the cast is what keeps its low 8 bits: ~0x78
    // becomes 0x87.
    for (const auto &[at, value] : bytes)
        frame.bytes[std::size_t(at)] = std::uint8_t(inverted ? ~value : value);
    return frame;
}

// Only the position is set; the alignments and the inversion keep their defaults.
TextPlacement at(int x, int y)
{
    TextPlacement placement;
    placement.x = x;
    placement.y = y;
    return placement;
}

// Only the alignments are set, so the position comes from the size of the text and that of the
// panel, with x and y left at their defaults.
TextPlacement aligned(TextPlacement::Align align, TextPlacement::VerticalAlign verticalAlign)
{
    TextPlacement placement;
    placement.align = align;
    placement.verticalAlign = verticalAlign;
    return placement;
}

} // namespace

class TestText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void embeddedGlyphsAsDrawn_data();
    void embeddedGlyphsAsDrawn();
    void embeddedFontCoversFrench();
    void lookalikesDiffer_data();
    void lookalikesDiffer();
    void textLaidAsWorkedByHand_data();
    void textLaidAsWorkedByHand();
    void textLaidInAHandMadeFont_data();
    void textLaidInAHandMadeFont();
    void textCommand_data();
    void textCommand();
    void fontCommandRefuses_data();
    void fontCommandRefuses();
    void hostileFontsWithinBudget_data();
    void hostileFontsWithinBudget();
    void hiddenFamiliesFound_data();
    void hiddenFamiliesFound();
    void fontOfTheReadmeExample();
    void greyThresholdsFromFirstToLast();
    void assemblerRoutineHandsTheGlyphs_data();
    void assemblerRoutineHandsTheGlyphs();
    void cRoutinesDrawAsTheTextCommand_data();
    void cRoutinesDrawAsTheTextCommand();

private:
    void writeHostileFonts();
    QString path(const QString &name) const { return dir.filePath(name); }
    int convert(const QStringList &arguments, QByteArray *output) const
    {
        return runTool(QStringLiteral(OMBRIX_CONVERT), arguments, dir.path(), output);
    }
    QByteArray readFile(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Removed with its contents when the test object is destroyed.
    QTemporaryDir dir;
};

void TestText::initTestCase()
{
    QVERIFY(dir.isValid());
    QFile bdf(path(QStringLiteral("tiny.bdf")));
    QVERIFY(bdf.open(QIODevice::WriteOnly));
    bdf.write(TinyBdf);
    bdf.close();
    QFile damaged(path(QStringLiteral("damaged.ttf")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("\x00\x01\x00\x00\x00\x10", 6) + QByteArray(200, '\xFF'));
    // One byte past the largest font file read, made sparse: refused before it is read.
    QFile huge(path(QStringLiteral("huge.ttf")));
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(32 * 1024 * 1024 + 1));
    QFile largest(path(QStringLiteral("largest.ttf")));
    QVERIFY(largest.open(QIODevice::WriteOnly) && largest.resize(32 * 1024 * 1024));
    writeHostileFonts();
}

// TrueType fonts made to cost a reader what a hostile sender would make them cost, each at 1 000
// units an em unless said, and BDF fonts whose glyphs do not fit a glyph table's bytes.
void TestText::writeHostileFonts()
{
    const auto write = [this](const QString &name, const QByteArray &bytes) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    };
    // One glyph 30 000 units high at 16 units an em: 60 000 pixels at size 32.
    write(QStringLiteral("tall.ttf"), trueTypeFont({{U'A', 16, squareContour(0, 0, 30000), {}}}, 16, 12, -4));
    // Glyph 1 (A) is made of glyph 2 twice, and so on, 20 deep: a million leaves, no cycle.
    QList<TestGlyph> lattice;
    for (quint16 level = 1; level <= 20; ++level)
        lattice.append({level == 1 ? U'A' : 0, 600, {}, {quint16(level + 1), quint16(level + 1)}});
    lattice.append({0, 600, squareContour(0, 0, 500), {}});
    write(QStringLiteral("lattice.ttf"), trueTypeFont(lattice));
    // The same three deep: what real fonts do, and drawn.
    write(QStringLiteral("shallow.ttf"),
          trueTypeFont({{U'A', 600, {}, {2, 2}}, {0, 600, {}, {3}}, {0, 600, squareContour(0, 0, 500), {}}}));
    // A contour of 9 000 points round a square.
    QList<QPoint> points;
    for (int i = 0; i < 9000; ++i)
        points.append(i < 4500 ? QPoint(i / 10, 0) : QPoint((9000 - i) / 10, 400));
    write(QStringLiteral("points.ttf"), trueTypeFont({{U'A', 600, points, {}}}));
    // At the limit and one past it: a contour of 8 000 points, one of 8 001, and a glyph made of
    // one component of 7 999 points (the component counts as a point too).
    const auto contourOf = [](int count) {
        QList<QPoint> contour;
        for (int i = 0; i < count; ++i)
            contour.append(i < count / 2 ? QPoint(i / 20, 0) : QPoint((count - i) / 20, 400));
        return contour;
    };
    write(QStringLiteral("points8000.ttf"), trueTypeFont({{U'A', 600, contourOf(8000), {}}}));
    write(QStringLiteral("points8001.ttf"), trueTypeFont({{U'A', 600, contourOf(8001), {}}}));
    write(QStringLiteral("component8000.ttf"),
          trueTypeFont({{U'A', 600, {}, {2}}, {0, 600, contourOf(7999), {}}}));
    write(QStringLiteral("component8001.ttf"),
          trueTypeFont({{U'A', 600, {}, {2}}, {0, 600, contourOf(8000), {}}}));
    // An advance of 65 535 units at 16 an em: 131 070 pixels at size 32, kept to 1 024.
    write(QStringLiteral("far.ttf"), trueTypeFont({{U'A', 65535, squareContour(0, 0, 8), {}}}, 16, 12, -4));
    // 94 glyphs some 244 pixels wide at size 32: 2 + 4 x 244 bytes each, past 64 KiB together.
    QList<TestGlyph> wide;
    for (char32_t code = U'!'; code <= U'~'; ++code)
        wide.append({code, 7800, squareContour(0, 0, 7800), {}});
    write(QStringLiteral("wide.ttf"), trueTypeFont(wide, 1000, 1000, 0));
    // A BDF glyph advancing 300 pixels.
    QByteArray farBdf(TinyBdf);
    farBdf.replace("DWIDTH 5 0", "DWIDTH 300 0");
    write(QStringLiteral("far.bdf"), farBdf);
    // The BDF font packed with gzip, and 32 MiB and a byte of zeros packed so.
    QFile zeros(path(QStringLiteral("bomb.pcf")));
    QVERIFY(zeros.open(QIODevice::WriteOnly) && zeros.resize(32 * 1024 * 1024 + 1));
    zeros.close();
    const auto runIn = [this](const QString &program, const QStringList &arguments,
                              const QString &output = QString()) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        if (!output.isEmpty())
            process.setStandardOutputFile(path(output));
        process.start(program, arguments);
        return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    };
    for (const QString &name : {QStringLiteral("tiny.bdf"), QStringLiteral("bomb.pcf")})
        QVERIFY(runIn(QStringLiteral("gzip"), {QStringLiteral("-k"), QStringLiteral("-f"), name}));
    // The BDF font as a PCF, packed with gzip, packed with gzip twice, and packed with bzip2: the
    // font library would unpack the inner gzip by itself, with no bound (and bzip2 too, where it
    // is built to read it; Debian's is not).
    if (!QStandardPaths::findExecutable(QStringLiteral("bdftopcf")).isEmpty()) {
        write(QStringLiteral("named.bdf"), namedBdf());
        QVERIFY(runIn(QStringLiteral("bdftopcf"),
                      {QStringLiteral("-o"), QStringLiteral("tiny.pcf"), QStringLiteral("named.bdf")}));
        QVERIFY(runIn(QStringLiteral("gzip"), {QStringLiteral("-c"), QStringLiteral("tiny.pcf")},
                      QStringLiteral("tiny.pcf.gz")));
        QVERIFY(runIn(QStringLiteral("gzip"), {QStringLiteral("-c"), QStringLiteral("tiny.pcf.gz")},
                      QStringLiteral("tiny.pcf.gz.gz")));
        QVERIFY(runIn(QStringLiteral("bzip2"), {QStringLiteral("-c"), QStringLiteral("tiny.pcf")},
                      QStringLiteral("tiny.pcf.bz2")));
    }
}

// Bit 0 is the top row: a column lit on rows 3 to 6 is 0x08 + 0x10 + 0x20 + 0x40 = 0x78.
void TestText::embeddedGlyphsAsDrawn_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<std::vector<std::uint8_t>>("columns");
    // 0x14 is rows 2 and 4: the two middle columns carry the top of the letter on row 2 and its
    // bar on row 4, between legs on rows 3 to 6.
    QTest::newRow("A") << 0x41 << std::vector<std::uint8_t>{0x78, 0x14, 0x14, 0x78};
    // The accent rises to the right, from row 1 in the second column (0x5A has bit 1) to row 0 in
    // the third (0x59 has bit 0); the letter itself stays on rows 3 to 6.
    QTest::newRow("e acute") << 0xE9 << std::vector<std::uint8_t>{0x30, 0x5A, 0x59, 0x50};
    // Bit 2 is set in the four columns, the bar on row 2. The stroke comes down from the right:
    // row 3 in the last column, row 4 in the third, rows 5 and 6 in the second.
    QTest::newRow("7") << 0x37 << std::vector<std::uint8_t>{0x04, 0x64, 0x14, 0x0C};
    // A space has a width of its own, two blank columns, so an empty list of columns would not
    // match.
    QTest::newRow("space") << 0x20 << std::vector<std::uint8_t>{0x00, 0x00};
    QTest::newRow("no-break space") << 0xA0 << std::vector<std::uint8_t>{0x00, 0x00};
}

void TestText::embeddedGlyphsAsDrawn()
{
    QFETCH(int, code);
    QFETCH(std::vector<std::uint8_t>, columns);
    const EmbeddedGlyph *glyph = embeddedGlyph(char16_t(code));
    QVERIFY(glyph);
    // Only the first width entries belong to the glyph. Comparing vectors checks the width along
    // with the columns, since vectors of different lengths are unequal.
    QCOMPARE(std::vector<std::uint8_t>(glyph->columns, glyph->columns + glyph->width), columns);
}

// Printable ASCII and the Latin-1 letters and signs French needs, nothing else.
void TestText::embeddedFontCoversFrench()
{
    // Compared as a sequence, so the font must list its glyphs in ascending order of code, without
    // duplicates: 95 of ASCII, then the 32 below, 127 in all.
    std::vector<char16_t> expected;
    for (char16_t c = 0x20; c <= 0x7E; ++c)
        expected.push_back(c);
    for (char16_t c :
         {0xA0, 0xAB, 0xB0, 0xB1, 0xB5, 0xBB, 0xC0, 0xC2, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCE, 0xCF, 0xD4,
          0xD9, 0xDB, 0xDC, 0xE0, 0xE2, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEE, 0xEF, 0xF4, 0xF9, 0xFB, 0xFC})
        expected.push_back(c);
    std::vector<char16_t> actual;
    for (const EmbeddedGlyph &glyph : embeddedFontGlyphs())
        actual.push_back(glyph.code);
    QCOMPARE(actual, expected);
}

// Pairs easily misread on a small panel; the accented ones differ only by the direction of the
// accent.
void TestText::lookalikesDiffer_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("0 O") << int('0') << int('O');
    QTest::newRow("1 l") << int('1') << int('l');
    QTest::newRow("1 I") << int('1') << int('I');
    QTest::newRow("l I") << int('l') << int('I');
    QTest::newRow("5 S") << int('5') << int('S');
    QTest::newRow("8 B") << int('8') << int('B');
    QTest::newRow("É È") << 0xC9 << 0xC8;
    QTest::newRow("é è") << 0xE9 << 0xE8;
}

void TestText::lookalikesDiffer()
{
    QFETCH(int, first);
    QFETCH(int, second);
    const EmbeddedGlyph *a = embeddedGlyph(char16_t(first));
    const EmbeddedGlyph *b = embeddedGlyph(char16_t(second));
    QVERIFY(a && b);
    // A different width is enough to tell two glyphs apart; the test fails only when width and
    // columns are all the same.
    QVERIFY(std::vector<std::uint8_t>(a->columns, a->columns + a->width) !=
            std::vector<std::uint8_t>(b->columns, b->columns + b->width));
}

// "A" of the embedded font is 78 14 14 78, 4 columns, 8 rows from its top.
void TestText::textLaidAsWorkedByHand_data()
{
    // The frame holds the left half first, 4 pages of 61 bytes, then the right half from byte 244.
    // Column x of page p is byte p * 61 + x on the left, and 244 + p * 61 + x - 61 on the right.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<TextPlacement>("placement");
    QTest::addColumn<Bytes488>("bytes");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QList<int>>("past"); // left, right, top, bottom

    using A = TextPlacement::Align;
    using V = TextPlacement::VerticalAlign;
    const QStringList a{QStringLiteral("A")};
    QTest::newRow("top left") << a << at(0, 0) << Bytes488{{0, 0x78}, {1, 0x14}, {2, 0x14}, {3, 0x78}}
                              << QString() << QList<int>{0, 0, 0, 0};
    // Three rows down: 0x78 << 3 = 0x3C0, 0xC0 in page 0 and 0x03 in page 1 (byte 61 on).
    QTest::newRow("between two pages")
        << a << at(1, 3) << Bytes488{{1, 0xC0}, {2, 0xA0}, {3, 0xA0}, {4, 0xC0}, {62, 0x03}, {65, 0x03}}
        << QString() << QList<int>{0, 0, 0, 0};
    // Columns 59 and 60 end the left half; 61 and 62 begin the right one at byte 244.
    QTest::newRow("across the halves")
        << a << at(59, 0) << Bytes488{{59, 0x78}, {60, 0x14}, {244, 0x14}, {245, 0x78}} << QString()
        << QList<int>{0, 0, 0, 0};
    // 118 + 4 = 122, the width of the panel, and 24 + 8 = 32, its height, so nothing is past. Row
    // 24 begins page 3, which in the right half starts at 244 + 3 * 61 = 427; column 118 is that
    // half's column 57.
    QTest::newRow("right edge exactly")
        << a << at(118, 24)
        << Bytes488{{427 + 57, 0x78}, {427 + 58, 0x14}, {427 + 59, 0x14}, {427 + 60, 0x78}} << QString()
        << QList<int>{0, 0, 0, 0};
    // The fourth column would fall on column 122, the first one outside: it is dropped and counted
    // as 1 past the right.
    QTest::newRow("one past the right edge, cut")
        << a << at(119, 24) << Bytes488{{427 + 58, 0x78}, {427 + 59, 0x14}, {427 + 60, 0x14}} << QString()
        << QList<int>{0, 1, 0, 0};
    // The first two columns fall on -2 and -1, so the frame starts with the third, 0x14, and the
    // fourth, 0x78.
    QTest::newRow("two past the left edge, cut")
        << a << at(-2, 0) << Bytes488{{0, 0x14}, {1, 0x78}} << QString() << QList<int>{2, 0, 0, 0};
    // The bytes move one bit towards the top: 0x78 >> 1 = 0x3C and 0x14 >> 1 = 0x0A. The row lost
    // is blank in "A" and still counts as 1 past the top, because the count is of the text's 8
    // rows and not of its lit pixels.
    QTest::newRow("one row above the top, cut")
        << a << at(0, -1) << Bytes488{{0, 0x3C}, {1, 0x0A}, {2, 0x0A}, {3, 0x3C}} << QString()
        << QList<int>{0, 0, 1, 0};
    // Gives the same frame as (118, 24): 122 - 4 = 118 and 32 - 8 = 24. The blank spacing column
    // after the last glyph is left out, or the text would stop one column short of the edge.
    QTest::newRow("aligned right and bottom")
        << a << aligned(A::Right, V::Bottom)
        << Bytes488{{427 + 57, 0x78}, {427 + 58, 0x14}, {427 + 59, 0x14}, {427 + 60, 0x78}} << QString()
        << QList<int>{0, 0, 0, 0};
    // (122 - 4) / 2 = 59; (32 - 8) / 2 = 12: rows 12 to 19, half in page 1, half in page 2.
    QTest::newRow("centred, middle") << a << aligned(A::Center, V::Middle)
                                     << Bytes488{{61 + 59, 0x80}, {61 + 60, 0x40},  {305 + 0, 0x40},
                                                 {305 + 1, 0x80}, {122 + 59, 0x07}, {122 + 60, 0x01},
                                                 {366 + 0, 0x01}, {366 + 1, 0x07}}
                                     << QString() << QList<int>{0, 0, 0, 0};
    // A line is 8 rows high with no gap, so the second "A" lies exactly in page 1, whose first
    // byte is 61.
    QTest::newRow("two lines, each a page")
        << QStringList{QStringLiteral("A"), QStringLiteral("A")} << at(0, 0)
        << Bytes488{{0, 0x78},  {1, 0x14},  {2, 0x14},  {3, 0x78},
                    {61, 0x78}, {62, 0x14}, {63, 0x14}, {64, 0x78}}
        << QString() << QList<int>{0, 0, 0, 0};
    // 5 * 8 = 40 rows on a panel of 32 leaves 8 past the bottom, even though spaces light nothing.
    QTest::newRow("five lines, 8 rows past the bottom") << QStringList(5, QStringLiteral(" ")) << at(0, 0)
                                                        << Bytes488{} << QString() << QList<int>{0, 0, 0, 8};
    // A missing character takes no room: "A" is drawn at column 0 although a "€" comes before it.
    // The missing ones are listed in the order they are first met.
    QTest::newRow("missing characters named once, the rest drawn")
        << QStringList{QString::fromUtf8("€A€∑")} << at(0, 0)
        << Bytes488{{0, 0x78}, {1, 0x14}, {2, 0x14}, {3, 0x78}} << QString::fromUtf8("€∑")
        << QList<int>{0, 0, 0, 0};
    // The bytes are listed as for normal text; the test passes the placement's invert to frameOf,
    // which complements the whole frame.
    TextPlacement inverted = at(0, 0);
    inverted.invert = true;
    QTest::newRow("inverted") << a << inverted << Bytes488{{0, 0x78}, {1, 0x14}, {2, 0x14}, {3, 0x78}}
                              << QString() << QList<int>{0, 0, 0, 0};
}

void TestText::textLaidAsWorkedByHand()
{
    QFETCH(QStringList, lines);
    QFETCH(TextPlacement, placement);
    QFETCH(Bytes488, bytes);
    QFETCH(QString, missing);
    QFETCH(QList<int>, past);
    const TextFrame laid = layText(embeddedFont(), lines, placement);
    // Compared as hexadecimal text, so that a failure shows readable bytes.
    QCOMPARE(laid.frame.toByteArray().toHex(), frameOf(bytes, placement.invert).toByteArray().toHex());
    QCOMPARE(laid.missing, missing);
    // The outer parentheses keep the commas of the braced list from being taken as separate macro
    // arguments.
    QCOMPARE((QList<int>{laid.pastLeft, laid.pastRight, laid.pastTop, laid.pastBottom}), past);
}

namespace {

// A font of 9 rows made by hand, so that the free room is odd both ways and glyphs reach past
// their advance as italics do: "I" one column of all 9 rows, advance 2; "w" three columns
// stepping down a row each, advance 1; "." the bottom row, advance 2.
GlyphFont handMadeFont()
{
    GlyphFont font;
    font.rows = 9;
    font.glyphs.insert(U'I', Glyph{2, {0x1FF}});
    font.glyphs.insert(U'w', Glyph{1, {0x001, 0x002, 0x004}});
    font.glyphs.insert(U'.', Glyph{2, {0x100}});
    return font;
}

} // namespace

void TestText::textLaidInAHandMadeFont_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<TextPlacement>("placement");
    QTest::addColumn<Bytes488>("bytes");
    QTest::addColumn<QList<int>>("past"); // left, right, top, bottom

    using A = TextPlacement::Align;
    using V = TextPlacement::VerticalAlign;
    // Room 121 and 23: column 60, rows 11 to 19 (bits 3 to 7 of page 1, 0 to 3 of page 2).
    QTest::newRow("centred, middle, odd room both ways")
        << QStringList{QStringLiteral("I")} << aligned(A::Center, V::Middle)
        << Bytes488{{61 + 60, 0xF8}, {122 + 60, 0x0F}} << QList<int>{0, 0, 0, 0};
    // Column 121 (the right half's 60), rows 23 to 31.
    QTest::newRow("right, bottom") << QStringList{QStringLiteral("I")} << aligned(A::Right, V::Bottom)
                                   << Bytes488{{244 + 122 + 60, 0x80}, {244 + 183 + 60, 0xFF}}
                                   << QList<int>{0, 0, 0, 0};
    // "II" is 2 + 1 = 3 wide: room 119, from column 59; the second I in column 61, the right half's 0.
    QTest::newRow("two glyphs centred in odd room")
        << QStringList{QStringLiteral("II")} << aligned(A::Center, V::Top)
        << Bytes488{{59, 0xFF}, {61 + 59, 0x01}, {244, 0xFF}, {305, 0x01}} << QList<int>{0, 0, 0, 0};
    // "w." ends where the w's overhang ends, column 3, not where the narrower "." ends (2): aligned
    // right, it starts at column 119 (the right half's 58).
    QTest::newRow("an overhang wider than the last glyph, right")
        << QStringList{QStringLiteral("w.")} << aligned(A::Right, V::Top)
        << Bytes488{{244 + 58, 0x01}, {244 + 59, 0x02}, {244 + 60, 0x04}, {244 + 61 + 59, 0x01}}
        << QList<int>{0, 0, 0, 0};
    QTest::newRow("an overhang past the right edge")
        << QStringList{QStringLiteral("w")} << at(120, 0) << Bytes488{{244 + 59, 0x01}, {244 + 60, 0x02}}
        << QList<int>{0, 1, 0, 0};
    // Each w reaches over the next one's columns: both are drawn there, and inverted, both unlit.
    TextPlacement inverted = at(0, 0);
    inverted.invert = true;
    QTest::newRow("overhangs over the next glyph, inverted")
        << QStringList{QStringLiteral("ww")} << inverted
        << Bytes488{{0, 0x01}, {1, 0x03}, {2, 0x06}, {3, 0x04}} << QList<int>{0, 0, 0, 0};
    // Each line is aligned on its own width: "I" in column 121 (the right half's 60), rows 0 to 8;
    // "II" in columns 119 and 121, rows 9 to 17 (bits 1 to 7 of page 1, 0 and 1 of page 2).
    QTest::newRow("lines of two widths, right")
        << QStringList{QStringLiteral("I"), QStringLiteral("II")} << aligned(A::Right, V::Top)
        << Bytes488{{244 + 60, 0xFF},
                    {244 + 61 + 60, 0xFF},
                    {244 + 61 + 58, 0xFE},
                    {244 + 122 + 58, 0x03},
                    {244 + 122 + 60, 0x03}}
        << QList<int>{0, 0, 0, 0};
}

void TestText::textLaidInAHandMadeFont()
{
    QFETCH(QStringList, lines);
    QFETCH(TextPlacement, placement);
    QFETCH(Bytes488, bytes);
    QFETCH(QList<int>, past);
    const TextFrame laid = layText(handMadeFont(), lines, placement);
    QCOMPARE(laid.frame.toByteArray().toHex(), frameOf(bytes, placement.invert).toByteArray().toHex());
    QCOMPARE((QList<int>{laid.pastLeft, laid.pastRight, laid.pastTop, laid.pastBottom}), past);
}

void TestText::textCommand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<Bytes488>("bytes"); // the frame written, when the command succeeds
    QTest::addColumn<QString>("message");

    QTest::newRow("embedded font, at a place")
        << QStringList{"A", "--x", "59", "--y", "0"} << 0
        << Bytes488{{59, 0x78}, {60, 0x14}, {244, 0x14}, {245, 0x78}} << QString();
    QTest::newRow("a BDF font of 8 rows") << QStringList{"Aé", "--font", "tiny.bdf", "--size", "8"} << 0
                                          << Bytes488{{0, 0x7E}, {1, 0x09}, {2, 0x09}, {3, 0x7E}, {5, 0x38},
                                                      {6, 0x54}, {7, 0x56}, {8, 0x55}, {9, 0x98}}
                                          << QString();
    QTest::newRow("a BDF font, right-aligned: é's 5 columns end at 121")
        << QStringList{"é", "--font", "tiny.bdf", "--size", "8", "--align", "right"} << 0
        << Bytes488{{244 + 56, 0x38}, {244 + 57, 0x54}, {244 + 58, 0x56}, {244 + 59, 0x55}, {244 + 60, 0x98}}
        << QString();
    QTest::newRow("one pixel too far right")
        << QStringList{"A", "--x", "119"} << 1 << Bytes488{}
        << "le texte dépasse l'afficheur d'un pixel à droite (--clip le coupe)";
    QTest::newRow("too far right and too low")
        << QStringList{"A", "--x", "120", "--y", "30"} << 1 << Bytes488{}
        << "le texte dépasse l'afficheur de 2 pixels à droite et de 6 pixels en bas (--clip le coupe)";
    QTest::newRow("cut when asked") << QStringList{"A", "--x", "119", "--clip"} << 0
                                    << Bytes488{{244 + 58, 0x78}, {244 + 59, 0x14}, {244 + 60, 0x14}}
                                    << QString();
    QTest::newRow("characters the font lacks")
        << QStringList{"é€A∑", "--font", "tiny.bdf", "--size", "8"} << 1 << Bytes488{}
        << "caractères absents de la police : « € » « ∑ »";
    QTest::newRow("a bitmap font at a size it lacks")
        << QStringList{"A", "--font", "tiny.bdf", "--size", "9"} << 1 << Bytes488{}
        << "tiny.bdf : police bitmap sans taille de 9 pixels (tailles : 8)";
    QTest::newRow("a damaged font") << QStringList{"A", "--font", "damaged.ttf", "--size", "8"} << 1
                                    << Bytes488{} << "damaged.ttf : police endommagée ou de format inconnu";
    QTest::newRow("a font file past 32 MiB")
        << QStringList{"A", "--font", "huge.ttf", "--size", "8"} << 1 << Bytes488{}
        << "huge.ttf : fichier trop volumineux pour une police (plus de 33554432 octets)";
    QTest::newRow("a font file of exactly 32 MiB is read, and is no font")
        << QStringList{"A", "--font", "largest.ttf", "--size", "8"} << 1 << Bytes488{}
        << "largest.ttf : police endommagée ou de format inconnu";
    QTest::newRow("a folder") << QStringList{"A", "--font", ".", "--size", "8"} << 1 << Bytes488{}
                              << ". : fichier de police illisible";
    QTest::newRow("no such family") << QStringList{"A", "--font", "Pas Une Police", "--size", "8"} << 1
                                    << Bytes488{}
                                    << "Pas Une Police : ni fichier ni famille de police installée";
    QTest::newRow("a size without a font")
        << QStringList{"A", "--size", "8"} << 2 << Bytes488{} << "--size et --threshold vont avec --font";
    QTest::newRow("a size past the display") << QStringList{"A", "--font", "tiny.bdf", "--size", "33"} << 2
                                             << Bytes488{} << "--size : valeur « 33 » incorrecte";
    QTest::newRow("a size of 0") << QStringList{"A", "--font", "tiny.bdf", "--size", "0"} << 2 << Bytes488{}
                                 << "--size : valeur « 0 » incorrecte";
    for (const char *threshold : {"0", "256"})
        QTest::addRow("a threshold of %s", threshold)
            << QStringList{"A", "--font", "DejaVu Sans", "--size", "16", "--threshold", threshold} << 2
            << Bytes488{}
            << QStringLiteral("--threshold : valeur « %1 » incorrecte").arg(QLatin1String(threshold));
}

// The command writes the frame or, refusing, says why and writes nothing.
void TestText::textCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(Bytes488, bytes);
    QFETCH(QString, message);
    // Left from an earlier row, this file would make a refusal look as if it had written a frame.
    QFile::remove(path(QStringLiteral("text.bin")));
    QByteArray output;
    QCOMPARE(convert(QStringList{QStringLiteral("text")} + arguments +
                         QStringList{QStringLiteral("-o"), QStringLiteral("text.bin")},
                     &output),
             exitCode);
    // Each QString contains the empty one, so rows with an empty message accept whatever is
    // printed. On failure the tool's output is shown.
    QVERIFY2(QString::fromUtf8(output).contains(message), output.constData());
    if (exitCode != 0) {
        QVERIFY(!QFile::exists(path(QStringLiteral("text.bin"))));
        return;
    }
    QCOMPARE(readFile(QStringLiteral("text.bin")).toHex(), frameOf(bytes).toByteArray().toHex());
}

void TestText::fontCommandRefuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("beyond Latin-1") << QStringList{"--chars", "a€"} << 2 << "--chars : « € » hors du Latin-1";
    QTest::newRow("missing from the font")
        << QStringList{"--chars", "A-C", "--font", "tiny.bdf", "--size", "8"} << 1
        << "caractères absents de la police : « B » « C »";
    QTest::newRow("a font file a byte past 32 MiB, refused before it is read")
        << QStringList{"--font", "bomb.pcf", "--size", "8"} << 1
        << "fichier trop volumineux pour une police (plus de 33554432 octets)";
    QTest::newRow("the routines name the tables")
        << QStringList{"--table-start", "x"} << 2 << "--table-start ne va pas avec font";
}

void TestText::fontCommandRefuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // Removed first, so that the check at the end speaks of this run alone.
    QFile::remove(path(QStringLiteral("font.c")));
    QByteArray output;
    QCOMPARE(convert(QStringList{QStringLiteral("font"), QStringLiteral("-o"), QStringLiteral("font.c")} +
                         arguments,
                     &output),
             exitCode);
    QVERIFY2(QString::fromUtf8(output).contains(message), output.constData());
    QVERIFY(!QFile::exists(path(QStringLiteral("font.c"))));
}

// An outline font rendered in grey at the first threshold it takes, the default and the last:
// each lights the pixels the next one does and more, since a pixel is lit from a coverage of N/255.
void TestText::greyThresholdsFromFirstToLast()
{
    QList<Frame> frames;
    for (const char *threshold : {"1", "128", "255"}) {
        QByteArray output;
        QCOMPARE(convert({QStringLiteral("text"), QStringLiteral("W@g"), QStringLiteral("--font"),
                          QStringLiteral("DejaVu Sans"), QStringLiteral("--size"), QStringLiteral("16"),
                          QStringLiteral("--threshold"), QLatin1String(threshold), QStringLiteral("-o"),
                          QStringLiteral("grey.bin")},
                         &output),
                 0);
        frames.append(Frame::fromBytes(readFile(QStringLiteral("grey.bin")).constData()));
    }
    for (qsizetype i = 0; i + 1 < frames.size(); ++i) {
        QVERIFY(frames.at(i) != frames.at(i + 1));
        for (std::size_t b = 0; b < frames.at(i).bytes.size(); ++b)
            QCOMPARE(frames.at(i).bytes[b] | frames.at(i + 1).bytes[b], int(frames.at(i).bytes[b]));
    }
}

// The README's example: " -~" is the 95 printable ASCII characters, then five more, in under 1 KiB
// of data, as the banner counts them.
void TestText::fontOfTheReadmeExample()
{
    QByteArray output;
    QCOMPARE(convert({QStringLiteral("font"), QStringLiteral("--chars"), QStringLiteral(" -~éèàç°"),
                      QStringLiteral("--name"), QStringLiteral("small"), QStringLiteral("-o"),
                      QStringLiteral("readme.c")},
                     &output),
             0);
    static const QRegularExpression banner(QStringLiteral("(\\d+) caractères, (\\d+) octets"));
    const QRegularExpressionMatch match =
        banner.match(QString::fromUtf8(readFile(QStringLiteral("readme.c"))));
    QVERIFY(match.hasMatch());
    QCOMPARE(match.captured(1).toInt(), 95 + 5);
    QVERIFY2(match.captured(2).toInt() < 1024, qPrintable(match.captured(2)));
}

void TestText::hostileFontsWithinBudget_data()
{
    QTest::addColumn<QStringList>("arguments"); // of ombrix-convert
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("same"); // with "text": the text drawn at the same place, when it succeeds

    const QStringList huge{"--font", "tall.ttf", "--size", "32"};
    QTest::newRow("a glyph far larger than its line")
        << QStringList{"text", "A", "--clip"} + huge << 1
        << "tall.ttf : le glyphe de « A » couvre plus de 1024 x 1024 ou 65536 pixels à cette taille"
        << QString();
    QTest::newRow("the same in a table") << QStringList{"font", "--chars", "A"} + huge << 1
                                         << "tall.ttf : le glyphe de « A » couvre plus" << QString();
    QTest::newRow("components nested 20 deep")
        << QStringList{"text", "A", "--font", "lattice.ttf", "--size", "12"} << 1
        << "lattice.ttf : le glyphe de « A » a plus de 8000 points ou des composants imbriqués sur plus de 8 "
           "niveaux"
        << QString();
    QTest::newRow("components nested 3 deep are drawn")
        << QStringList{"text", "A", "--font", "shallow.ttf", "--size", "12"} << 0 << QString() << QString();
    QTest::newRow("9000 outline points")
        << QStringList{"text", "A", "--font", "points.ttf", "--size", "12"} << 1
        << "points.ttf : le glyphe de « A » a plus de 8000 points" << QString();
    QTest::newRow("8000 points: drawn")
        << QStringList{"text", "A", "--font", "points8000.ttf", "--size", "12"} << 0 << QString()
        << QString();
    QTest::newRow("8001 points") << QStringList{"text", "A", "--font", "points8001.ttf", "--size", "12"} << 1
                                 << "a plus de 8000 points" << QString();
    QTest::newRow("a component and its 7999 points: drawn")
        << QStringList{"text", "A", "--font", "component8000.ttf", "--size", "12"} << 0 << QString()
        << QString();
    QTest::newRow("a component and its 8000 points")
        << QStringList{"text", "A", "--font", "component8001.ttf", "--size", "12"} << 1
        << "a plus de 8000 points" << QString();
    QTest::newRow("an advance past any line: the next character is off the panel")
        << QStringList{"text", "AA", "--font", "far.ttf", "--size", "32", "--clip"} << 0 << QString() << "A";
    QTest::newRow("the same in a table")
        << QStringList{"font", "--chars", "A", "--font", "far.ttf", "--size", "32"} << 1
        << "le glyphe de « A » avance de 1024 pixels ; une table de glyphes en garde 255 au plus"
        << QString();
    QTest::newRow("a bitmap advance past a byte")
        << QStringList{"font", "--chars", "A", "--font", "far.bdf"} << 1
        << "le glyphe de « A » avance de 300 pixels" << QString();
    QTest::newRow("glyphs past 64 KiB") << QStringList{"font", "--font", "wide.ttf", "--size", "32"} << 1
                                        << "une table de glyphes en garde 65536 au plus" << QString();
    QTest::newRow("thirty characters missing: ten named, the others counted")
        << QStringList{"text", "ĀāĂăĄąĆćĈĉĊċČčĎďĐđĒēĔĕĖėĘęĚěĜĝ"} << 1
        << "caractères absents de la police : « Ā » « ā » « Ă » « ă » « Ą » « ą » « Ć » « ć » « Ĉ » « ĉ » et "
           "20 autres"
        << QString();
    QTest::newRow("--chars over a million characters")
        << QStringList{"font", "--chars", "a-\U0010FFFF"} << 2
        << "--chars : « Ā » « ā » « Ă » « ă » « Ą » « ą » « Ć » « ć » « Ĉ » « ĉ » et 1113846 autres hors du "
           "Latin-1"
        << QString();
    QTest::newRow("a bitmap font of one size takes it")
        << QStringList{"text", "Aé", "--font", "tiny.bdf"} << 0 << QString() << "Aé";
    QTest::newRow("the same, packed with gzip")
        << QStringList{"text", "Aé", "--font", "tiny.bdf.gz"} << 0 << QString() << "Aé";
    QTest::newRow("a PCF packed with gzip")
        << QStringList{"text", "Aé", "--font", "tiny.pcf.gz"} << 0 << QString() << "Aé";
    QTest::newRow("a PCF packed with gzip twice")
        << QStringList{"text", "A", "--font", "tiny.pcf.gz.gz"} << 1
        << "tiny.pcf.gz.gz : police endommagée ou de format inconnu" << QString();
    QTest::newRow("a PCF packed with bzip2")
        << QStringList{"text", "A", "--font", "tiny.pcf.bz2"} << 1
        << "tiny.pcf.bz2 : police endommagée ou de format inconnu" << QString();
    QTest::newRow("a gzip stream that unpacks past 32 MiB")
        << QStringList{"text", "A", "--font", "bomb.pcf.gz"} << 1
        << "bomb.pcf.gz : police compressée de plus de 33554432 octets une fois décompressée" << QString();
    QTest::newRow("an outline font still wants its size")
        << QStringList{"text", "A", "--font", "shallow.ttf"} << 2 << "--font demande --size" << QString();
    QTest::newRow("a byte order mark before the text")
        << QStringList{"text", QChar(0xFEFF) + QStringLiteral("Aé"), "--font", "tiny.bdf"} << 0 << QString()
        << "Aé";
    QTest::newRow("a table's accent as a combining mark")
        << QStringList{"font", "--chars", "e\u0301"} << 0 << QString() << QString();
    QTest::newRow("an accent as a combining mark")
        << QStringList{"text", "Ae\u0301", "--font", "tiny.bdf"} << 0 << QString() << "Aé";
}

// Each font is refused at once, with what it passes, and nothing is written; or it is drawn, as
// the same text is drawn in the tiny BDF font whose bytes are worked by hand above.
void TestText::hostileFontsWithinBudget()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QString, same);
    for (const QString &argument : std::as_const(arguments))
        if (argument.startsWith(QStringLiteral("tiny.pcf")) && !QFile::exists(path(argument)))
            QSKIP("bdftopcf (Debian package xfonts-utils) is not installed");
    const QString output = QStringLiteral("out.bin");
    QFile::remove(path(output));
    QByteArray said;
    QCOMPARE(convert(arguments + QStringList{QStringLiteral("-o"), output}, &said), exitCode);
    QVERIFY2(QString::fromUtf8(said).contains(message), said.constData());
    QCOMPARE(QFile::exists(path(output)), exitCode == 0);
    if (same.isEmpty())
        return;
    QStringList again = arguments;
    again[1] = same;
    if (same == QStringLiteral("Aé"))
        again = {QStringLiteral("text"),   same,
                 QStringLiteral("--font"), QStringLiteral("tiny.bdf"),
                 QStringLiteral("--size"), QStringLiteral("8")};
    QCOMPARE(convert(again + QStringList{QStringLiteral("-o"), QStringLiteral("same.bin")}, &said), 0);
    QCOMPARE(readFile(output).toHex(), readFile(QStringLiteral("same.bin")).toHex());
}

void TestText::hiddenFamiliesFound_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QStringList>("size");
    // The BDF font, a bitmap font that Debian's fontconfig rules hide from family look-ups.
    QTest::newRow("a bitmap font the desktop hides") << "Ombrix Tiny" << QStringList{};
    QTest::newRow("letter case ignored") << "ombrix tiny" << QStringList{"--size", "8"};
    // A family named with a qualifier, as Debian's Terminus package names it.
    QTest::newRow("a family qualified in parentheses") << "Ombrix Qualified" << QStringList{"--size", "8"};
}

// Fonts installed in the user's font folder are found by family as the desktop does not find
// them, and draw what their files draw.
void TestText::hiddenFamiliesFound()
{
    QFETCH(QString, family);
    QFETCH(QStringList, size);
    QTemporaryDir home;
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("data/fonts"))));
    const QByteArray bdf = namedBdf();
    QFile font(home.filePath(QStringLiteral("data/fonts/tiny.bdf")));
    QVERIFY(font.open(QIODevice::WriteOnly) && font.write(bdf) == bdf.size());
    font.close();
    const QByteArray ttf = trueTypeFont({{U'A', 600, squareContour(100, 0, 500), {}}}, 1000, 800, -200,
                                        QStringLiteral("Ombrix Qualified (TTF)"));
    QFile qualified(home.filePath(QStringLiteral("data/fonts/qualified.ttf")));
    QVERIFY(qualified.open(QIODevice::WriteOnly) && qualified.write(ttf) == ttf.size());
    qualified.close();
    const QByteArray data = qgetenv("XDG_DATA_HOME"), cache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    QByteArray said;
    const int byFamily =
        convert(QStringList{QStringLiteral("text"), QStringLiteral("A"), QStringLiteral("--font"), family} +
                    size + QStringList{QStringLiteral("-o"), QStringLiteral("family.bin")},
                &said);
    const QString file =
        family.contains(QStringLiteral("Qualified")) ? qualified.fileName() : font.fileName();
    const int byFile =
        convert(QStringList{QStringLiteral("text"), QStringLiteral("A"), QStringLiteral("--font"), file,
                            QStringLiteral("--size"), QStringLiteral("8"), QStringLiteral("-o"),
                            QStringLiteral("file.bin")},
                &said);
    const auto restore = [](const char *name, const QByteArray &value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("XDG_DATA_HOME", data);
    restore("XDG_CACHE_HOME", cache);
    QCOMPARE(byFamily, 0);
    QCOMPARE(byFile, 0);
    QCOMPARE(readFile(QStringLiteral("family.bin")).toHex(), readFile(QStringLiteral("file.bin")).toHex());
}

void TestText::cRoutinesDrawAsTheTextCommand_data()
{
    QTest::addColumn<QStringList>("fontOptions");
    QTest::addColumn<QString>("chars");
    QTest::addColumn<QStringList>("texts"); // each drawn at each place
    QTest::addColumn<bool>("onAvr");        // built for an AVR, the tables in flash, and run in simavr
    const QString embeddedChars = QStringLiteral(" -~éèàç°«»ÀÇÉ");
    const QStringList embeddedTexts{QStringLiteral("Batterie 87 %"), QStringLiteral("« Café » 25 °C"),
                                    QStringLiteral("ÀÇÉ|jgy_")};
    QTest::newRow("embedded font") << QStringList{} << embeddedChars << embeddedTexts << false;
    QTest::newRow("a BDF font") << QStringList{QStringLiteral("--font"), QStringLiteral("tiny.bdf"),
                                               QStringLiteral("--size"), QStringLiteral("8")}
                                << QStringLiteral("Aé")
                                << QStringList{QStringLiteral("AéA"), QStringLiteral("éé")} << false;
    // Two bands: the second holds rows 8 to 11 of a 12-row font, 8 to 15 of a 16-row one, drawn
    // at places that put them across a page of the display.
    const QStringList descenders{QStringLiteral("gjpqy_|"), QStringLiteral("Çà Ég")};
    for (const int size : {12, 16})
        QTest::addRow("an outline font of %d rows", size)
            << QStringList{QStringLiteral("--font"), QStringLiteral("DejaVu Sans"), QStringLiteral("--size"),
                           QString::number(size)}
            << QStringLiteral(" -~àçÇÉ") << descenders << false;
    // Italic letters reach over the next one's first columns, and the first one's left of its pen.
    QTest::newRow("an italic font, letters overhanging")
        << QStringList{QStringLiteral("--font"),
                       QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf"),
                       QStringLiteral("--size"), QStringLiteral("16")}
        << QStringLiteral("fjlW") << QStringList{QStringLiteral("ffff"), QStringLiteral("jWfl")} << false;
    QTest::newRow("embedded font, tables in AVR flash")
        << QStringList{} << embeddedChars << embeddedTexts << true;
    QTest::newRow("an outline font of 16 rows, tables in AVR flash")
        << QStringList{QStringLiteral("--font"), QStringLiteral("DejaVu Sans"), QStringLiteral("--size"),
                       QStringLiteral("16")}
        << QStringLiteral(" -~àçÇÉ") << descenders << true;
}

// The table's text compiled with a program that draws each text at each place with NAME_text,
// one frame each, and reports each frame ("D" and its bytes in hexadecimal) and NAME_width of
// each text ("W" and the number), a line each; ombrix-convert text, given the same font, text
// and place (--clip), writes the same frames byte for byte. NAME_width agrees with the frames'
// extent. On the host the lines go to the standard output; on an AVR, with the tables in flash
// (NAME_PLACE, NAME_READ), through its serial port.
void TestText::cRoutinesDrawAsTheTextCommand()
{
    QFETCH(QStringList, fontOptions);
    QFETCH(QString, chars);
    QFETCH(QStringList, texts);
    QFETCH(bool, onAvr);
    const QString compiler =
        QStandardPaths::findExecutable(onAvr ? QStringLiteral("avr-gcc") : QStringLiteral("cc"));
    const QString simulator = QStandardPaths::findExecutable(QStringLiteral("simavr"));
    if (compiler.isEmpty() || (onAvr && simulator.isEmpty()))
        QSKIP(onAvr ? "avr-gcc and simavr (Debian packages gcc-avr, avr-libc, simavr) are not installed"
                    : "no C compiler");
    if (fontOptions.size() > 1 && fontOptions.at(1).startsWith(u'/') && !QFile::exists(fontOptions.at(1)))
        QSKIP("the font file is not installed (Debian package fonts-dejavu-extra)");
    const QList<QPoint> places{{0, 0}, {3, 5}, {55, 13}, {-4, 27}, {110, -3}, {120, 30}};
    QByteArray output;
    QCOMPARE(convert(QStringList{QStringLiteral("font"), QStringLiteral("--chars"), chars,
                                 QStringLiteral("--name"), QStringLiteral("small"), QStringLiteral("-o"),
                                 QStringLiteral("small.c")} +
                         fontOptions,
                     &output),
             0);
    QByteArray program = onAvr ? AvrPrelude
                               : QByteArray("#include <stdio.h>\n"
                                            "static void send(char c) { putchar(c); }\n"
                                            "static void report_end(void) {}\n");
    program += "#include <string.h>\n"
               "void small_text(unsigned char frame[488], int x, int y, const char *text);\n"
               "int small_width(const char *text);\n"
               "static void hex(unsigned value) { send(\"0123456789ABCDEF\"[value >> 4 & 15]); "
               "send(\"0123456789ABCDEF\"[value & 15]); }\n"
               "static unsigned char frame[488];\n"
               "static void draw(int x, int y, const char *text)\n"
               "{\n"
               "    unsigned i;\n"
               "    memset(frame, 0, sizeof frame);\n"
               "    small_text(frame, x, y, text);\n"
               "    send('D');\n"
               "    for (i = 0; i < sizeof frame; ++i) hex(frame[i]);\n"
               "    send('\\n');\n"
               "}\n"
               "static void width(const char *text)\n"
               "{\n"
               "    int w = small_width(text);\n"
               "    send('W');\n"
               "    hex((unsigned)w >> 8);\n"
               "    hex((unsigned)w & 255);\n"
               "    send('\\n');\n"
               "}\n"
               "int main(void)\n{\n";
    QByteArray expected;
    for (const QString &text : texts) {
        QByteArray literal;
        for (const char byte : text.toUtf8())
            literal += QByteArray("\\x") + QByteArray::number(quint8(byte), 16);
        for (const QPoint &place : places) {
            program += "    draw(" + QByteArray::number(place.x()) + ", " + QByteArray::number(place.y()) +
                       ", \"" + literal + "\");\n";
            QCOMPARE(convert(QStringList{QStringLiteral("text"), text, QStringLiteral("--x"),
                                         QString::number(place.x()), QStringLiteral("--y"),
                                         QString::number(place.y()), QStringLiteral("--clip"),
                                         QStringLiteral("-o"), QStringLiteral("one.bin")} +
                                 fontOptions,
                             &output),
                     0);
            expected += readFile(QStringLiteral("one.bin"));
        }
        program += "    width(\"" + literal + "\");\n";
    }
    program += "    report_end();\n    return 0;\n}\n";
    QFile host(path(QStringLiteral("host.c")));
    QVERIFY(host.open(QIODevice::WriteOnly));
    host.write(program);
    host.close();
    QStringList lines;
    if (onAvr) {
        lines = avrSerialLines(compiler, simulator, dir.path(),
                               {QStringLiteral("small.c"), QStringLiteral("host.c")}, QStringLiteral("small"),
                               &output);
        QVERIFY2(!lines.isEmpty(), output.constData());
    } else {
        QCOMPARE(runTool(compiler,
                         strictCArguments({QStringLiteral("small.c"), QStringLiteral("host.c")},
                                          QStringLiteral("host")),
                         dir.path(), &output),
                 0);
        QVERIFY2(output.isEmpty(), output.constData());
        QCOMPARE(runTool(path(QStringLiteral("host")), {}, dir.path(), &output), 0);
        lines = QString::fromLatin1(output).split(u'\n', Qt::SkipEmptyParts);
    }
    QByteArray drawn;
    QList<int> widths;
    for (const QString &line : std::as_const(lines)) {
        if (line.startsWith(u'D'))
            drawn += QByteArray::fromHex(line.mid(1).toLatin1());
        else if (line.startsWith(u'W'))
            widths.append(line.mid(1).toInt(nullptr, 16));
    }
    QVERIFY(drawn == expected);
    // Each width: where the text drawn at (0, 0) ends, its last lit column plus one at most.
    QCOMPARE(widths.size(), texts.size());
    for (qsizetype t = 0; t < texts.size(); ++t) {
        const Frame atOrigin = Frame::fromBytes(expected.constData() + t * places.size() * Bytes);
        int lastLit = -1;
        for (int x = 0; x < Width; ++x)
            for (int y = 0; y < Height; ++y)
                if (atOrigin.isLit(x, y))
                    lastLit = x;
        QVERIFY2(widths.at(t) >= lastLit + 1, qPrintable(QString::number(widths.at(t))));
    }
}

void TestText::assemblerRoutineHandsTheGlyphs_data()
{
    QTest::addColumn<QStringList>("fontOptions");
    QTest::addColumn<QString>("chars");       // in the table
    QTest::addColumn<QString>("drawn");       // one call each
    QTest::addColumn<QByteArray>("columns");  // empty: as the text command draws each character
    QTest::addColumn<QList<int>>("advances"); // empty: any, at least one column each
    QTest::addColumn<int>("band");            // of every glyph drawn
    // Each glyph's columns (worked by hand above), then its blank spacing column.
    QTest::newRow("embedded font; B not in the table")
        << QStringList{} << QStringLiteral("A7") << QStringLiteral("AB7")
        << QByteArray::fromHex("7814147800"
                               "0464140C00")
        << QList<int>{5, 0, 5} << 0;
    // An 8-row font has one band: asked for the second, the routine hands nothing and returns 0.
    QTest::newRow("embedded font, second band")
        << QStringList{} << QStringLiteral("A7") << QStringLiteral("A7") << QByteArray() << QList<int>{0, 0}
        << 1;
    QTest::newRow("a BDF font; x not in the table")
        << QStringList{QStringLiteral("--font"), QStringLiteral("tiny.bdf"), QStringLiteral("--size"),
                       QStringLiteral("8")}
        << QStringLiteral("Aé") << QStringLiteral("éxA")
        << QByteArray::fromHex("385456559800"
                               "7E09097E00")
        << QList<int>{6, 0, 5} << 0;
    // 191 characters of two bands: over 4 000 words of tables from H'0800', across H'1000'. Each
    // call hands the band of the glyph that text draws at (0, 0), then its spacing. The second
    // band of every glyph starts w bytes on: many of them across a 256-word boundary.
    const QStringList dejaVu16{QStringLiteral("--font"), QStringLiteral("DejaVu Sans"),
                               QStringLiteral("--size"), QStringLiteral("16")};
    const QString printable = QStringLiteral(" -~\u00A0-\u00FF");
    QTest::newRow("an outline font of 16 rows, every printable Latin-1 character")
        << dejaVu16 << printable << QStringLiteral("A~\u00A0\u00E9\u00FF") << QByteArray() << QList<int>{}
        << 0;
    QString everyPrintable;
    for (char32_t code = 0x20; code <= 0xFF; ++code)
        if (code < 0x7F || code >= 0xA0)
            everyPrintable += QChar(code);
    QTest::newRow("an outline font of 16 rows, second band of every glyph")
        << dejaVu16 << printable << everyPrintable << QByteArray() << QList<int>{} << 1;
    // 12 rows: the second band holds rows 8 to 11, the descenders.
    QTest::newRow("an outline font of 12 rows, second band")
        << QStringList{QStringLiteral("--font"), QStringLiteral("DejaVu Sans"), QStringLiteral("--size"),
                       QStringLiteral("12")}
        << printable << QStringLiteral("gjpqy_A\u00E7") << QByteArray() << QList<int>{} << 1;
}

// The table's assembler text, beyond 2K words, with tests/pic/glyphs.asm, run in gpsim: each call
// of small_char hands the glyph's columns and its spacing to small_put (PORTB), returns its
// advance (PORTC), 0 for a character the table lacks, and gives back the caller's bank.
void TestText::assemblerRoutineHandsTheGlyphs()
{
    QFETCH(QStringList, fontOptions);
    QFETCH(QString, chars);
    QFETCH(QString, drawn);
    QFETCH(QByteArray, columns);
    QFETCH(QList<int>, advances);
    QFETCH(int, band);
    const QString assembler = QStandardPaths::findExecutable(QStringLiteral("gpasm"));
    const QString simulator = QStandardPaths::findExecutable(QStringLiteral("gpsim"));
    if (assembler.isEmpty() || simulator.isEmpty())
        QSKIP("gpasm and gpsim (Debian packages gputils, gpsim) are not installed");
    QByteArray output;
    QCOMPARE(convert(QStringList{QStringLiteral("font"), QStringLiteral("--chars"), chars,
                                 QStringLiteral("--preset"), QStringLiteral("asm"), QStringLiteral("--name"),
                                 QStringLiteral("small"), QStringLiteral("-o"), QStringLiteral("small.inc")} +
                         fontOptions,
                     &output),
             0);
    QByteArray list = "\tdt ";
    for (const char32_t code : drawn.toUcs4())
        list += "D'" + QByteArray::number(uint(code)) + "', ";
    list.chop(2);
    list += "\nchars_count equ D'" + QByteArray::number(drawn.toUcs4().size()) + "'\n";
    QFile charsFile(path(QStringLiteral("chars.inc")));
    QVERIFY(charsFile.open(QIODevice::WriteOnly));
    charsFile.write(list);
    charsFile.close();
    for (const char *name : {"glyphs.asm", "gpsim-script.stc"}) {
        QFile::remove(path(QString::fromLatin1(name)));
        QVERIFY(QFile::copy(QStringLiteral(OMBRIX_TESTS_DIR "/pic/") + QString::fromLatin1(name),
                            path(QString::fromLatin1(name))));
    }
    QVERIFY2(runTool(assembler,
                     {QStringLiteral("-D"), QStringLiteral("BAND=%1").arg(band), QStringLiteral("-o"),
                      QStringLiteral("glyphs.hex"), QStringLiteral("glyphs.asm")},
                     dir.path(), &output) == 0 &&
                 !output.contains("Warning"),
             output.constData());
    QByteArray put;
    QList<int> returned;
    int verdict = -1;
    for (const RegisterWrite &write : gpsimWrites(simulator, dir.path(), QStringLiteral("glyphs.cod"),
                                                  QStringLiteral("gpsim-script.stc"))) {
        if (write.address == 0x06)
            put.append(char(write.value));
        else if (write.address == 0x07)
            returned.append(write.value);
        else if (write.address == 0x08)
            verdict = write.value;
    }
    QCOMPARE(verdict, 0xFF);
    if (!advances.isEmpty()) {
        QCOMPARE(put.toHex(' '), columns.toHex(' '));
        QCOMPARE(returned, advances);
        return;
    }
    QCOMPARE(returned.size(), drawn.size());
    qsizetype at = 0;
    for (qsizetype index = 0; index < drawn.size(); ++index) {
        const int advance = returned.at(index);
        QVERIFY(advance > 0);
        QCOMPARE(convert(QStringList{QStringLiteral("text"), drawn.mid(index, 1), QStringLiteral("--x"),
                                     QStringLiteral("0"), QStringLiteral("--y"), QStringLiteral("0"),
                                     QStringLiteral("-o"), QStringLiteral("one.bin")} +
                             fontOptions,
                         &output),
                 0);
        // At (0, 0), band n of the glyph is page n of the left half: bytes 61 n onwards.
        QCOMPARE(put.mid(at, advance).toHex(' '),
                 readFile(QStringLiteral("one.bin")).mid(61 * band, advance).toHex(' '));
        at += advance;
    }
    QCOMPARE(at, put.size());
}

// Runs without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
