/*
 * Checks the text side of the export without any window: settings and a frame go into exportText()
 * or hexDump(), and the resulting strings are split into lines and compared with literals or with
 * the frame's own bytes. Further tests cover the tab notation, the lookup of a byte from a
 * position in the dump, and the Latin-1 encoding. The last two hand the C and assembler exports to
 * real tools, and are skipped where the tool is not installed. Tests share helpers but no state,
 * so their order doesn't matter.
 */
#include "export/exporttext.h"
#include "patternframe.h"
#include "toolchain.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

// Needed for the preset to be stored in test tables and read back by QFETCH; it must stand outside
// any namespace.
Q_DECLARE_METATYPE(ExportPreset)

namespace {

// Takes everything from the preset, including whether a separator ends a full line, and overrides
// only the count per line.
ExportSettings settingsFor(ExportPreset preset, int bytesPerLine = 16)
{
    ExportSettings settings = presetSettings(preset);
    settings.bytesPerLine = bytesPerLine;
    return settings;
}

// Every line of an export ends with a line feed, so the piece after the last one is empty
// and is not a line.
QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // Removes one empty piece at most, so a real blank line at the end of the export survives:
    // "a\n\n" gives "a" and an empty line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The pattern frame with the three leading bytes of the documented example.
Frame exampleFrame()
{
    Frame frame = patternFrame();
    // In hexadecimal these are 0F, A0 and FF: a leading zero that must be kept, a trailing zero,
    // and the highest value.
    frame.bytes[0] = 15;
    frame.bytes[1] = 160;
    frame.bytes[2] = 255;
    return frame;
}

// Returns a reference into the caller's object, so assigning to the result edits that field. The
// index runs from 0 to 5 in the order listed below, which tabNotationInEveryField_data() relies
// on; it is not checked.
QString &field(ExportDelimiters &delimiters, int index)
{
    QString *fields[] = {&delimiters.comment,   &delimiters.tableStart, &delimiters.tableEnd,
                         &delimiters.lineStart, &delimiters.hexPrefix,  &delimiters.separator};
    return *fields[index];
}

// Returns nothing because QVERIFY and QCOMPARE leave the function with a plain return on failure.
// That ends this helper, not the test that called it, though the test is still recorded as failed.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

} // namespace

class TestExportText : public QObject {
    Q_OBJECT

private slots:
    void workedExamples_data();
    void workedExamples();
    void lineLayout_data();
    void lineLayout();
    void numbersFollowFrameBytes_data();
    void numbersFollowFrameBytes();
    void tabNotation_data();
    void tabNotation();
    void tabNotationInEveryField_data();
    void tabNotationInEveryField();
    void tabNotationSplitAcrossFieldsStays();
    void emptyDelimiters();
    void bytesPerLineBelowOneIsOnePerLine();
    void hexDumpEntries_data();
    void hexDumpEntries();
    void hexDumpEntriesNeedDigits();
    void hexDumpOfBlankFrame();
    void hexDumpDigits();
    void latin1_data();
    void latin1();
    void cPresetCompiles_data();
    void cPresetCompiles();
    void assemblerPresetAssembles_data();
    void assemblerPresetAssembles();
};

// The expected lines are spelled out rather than read from the presets, so a changed preset fails
// here instead of changing both sides at once.
void TestExportText::workedExamples_data()
{
    QTest::addColumn<ExportPreset>("preset");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("tableStart");
    QTest::addColumn<QString>("fullLine");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<QString>("tableEnd");

    const QString zero = QStringLiteral("0x00");
    QTest::newRow("C") << ExportPreset::C << "// "
                       << "const unsigned char image[488] = {"
                       << "\t" + (zero + ", ").repeated(16) << "\t" + (zero + ", ").repeated(7) + zero
                       << "};";
    // A full assembler line has no separator after its sixteenth number, unlike the C and custom
    // lines, hence fifteen repeats and a bare number. The empty table end still takes up a line of
    // its own.
    QTest::newRow("assembler") << ExportPreset::Assembler << "; "
                               << "image:"
                               << "dt \t" + (zero + ", ").repeated(15) + zero
                               << "dt \t" + (zero + ", ").repeated(7) + zero << "";
    QTest::newRow("custom") << ExportPreset::Custom << "' "
                            << "Dim image()="
                            << "\t\t" + QStringLiteral("&H00, ").repeated(16)
                            << "\t\t" + QStringLiteral("&H00, ").repeated(7) + "&H00"
                            << "";
}

void TestExportText::workedExamples()
{
    QFETCH(ExportPreset, preset);
    QFETCH(QString, comment);
    QFETCH(QString, tableStart);
    QFETCH(QString, fullLine);
    QFETCH(QString, lastLine);
    QFETCH(QString, tableEnd);

    const QString text = exportText(settingsFor(preset), Frame{});
    QVERIFY(text.endsWith(QLatin1Char('\n')));
    QVERIFY(!text.contains(QLatin1Char('\r')));
    const QStringList lines = linesOf(text);
    // Four banner lines, a blank one, the table start, 31 lines of numbers, the table end and a
    // final blank line make 39.
    QCOMPARE(lines.size(), 39);

    const QString rule(34, QLatin1Char('*'));
    QCOMPARE(lines[0], comment + rule);
    QCOMPARE(lines[1], comment + "*     Exporte par Ombrix122x32   *");
    // For this banner line only the width and the framing stars are checked, not the wording. The
    // comment sign is cut off first, as its length depends on the preset.
    const QString attribution = lines[2].mid(comment.size());
    QVERIFY(lines[2].startsWith(comment));
    QCOMPARE(attribution.size(), 34);
    QVERIFY(attribution.startsWith(QLatin1Char('*')) && attribution.endsWith(QLatin1Char('*')));
    QCOMPARE(lines[3], comment + rule);
    QCOMPARE(lines[4], QString());
    QCOMPARE(lines[5], tableStart);
    for (int line = 6; line <= 35; ++line)
        QCOMPARE(lines[line], fullLine);
    QCOMPARE(lines[36], lastLine);
    QCOMPARE(lines[37], tableEnd);
    QCOMPARE(lines[38], QString());
}

// numberLines is 488 divided by the count, rounded up, and lastLineCount is what the last line
// holds. At 96 a line, five lines take 480 bytes and a sixth takes 8. At 8 and 61 the division is
// exact, so the last line is full, which is where an extra empty line could creep in.
void TestExportText::lineLayout_data()
{
    QTest::addColumn<int>("bytesPerLine");
    QTest::addColumn<bool>("separatorAtLineEnd");
    QTest::addColumn<int>("numberLines");
    QTest::addColumn<int>("lastLineCount");

    // Each count runs in both modes, because the line breaks must not depend on whether the
    // separator is kept at the line end.
    for (const bool atEnd : {true, false}) {
        const char *mode = atEnd ? "separator at line end" : "no separator at line end";
        QTest::addRow("1, %s", mode) << 1 << atEnd << 488 << 1;
        QTest::addRow("8, %s", mode) << 8 << atEnd << 61 << 8;
        QTest::addRow("16, %s", mode) << 16 << atEnd << 31 << 8;
        QTest::addRow("61, %s", mode) << 61 << atEnd << 8 << 61;
        QTest::addRow("96, %s", mode) << 96 << atEnd << 6 << 8;
    }
}

void TestExportText::lineLayout()
{
    QFETCH(int, bytesPerLine);
    QFETCH(bool, separatorAtLineEnd);
    QFETCH(int, numberLines);
    QFETCH(int, lastLineCount);

    ExportSettings settings = settingsFor(ExportPreset::C, bytesPerLine);
    settings.separatorAtLineEnd = separatorAtLineEnd;
    const QStringList lines = linesOf(exportText(settings, Frame{}));
    // Six lines come before the numbers, and two after them: the table end and the blank line.
    QCOMPARE(lines.size(), 6 + numberLines + 2);
    QCOMPARE(lines[6 + numberLines], QStringLiteral("};"));

    const QString separator = QStringLiteral(", ");
    for (int l = 0; l < numberLines; ++l) {
        const QString &line = lines[6 + l];
        const bool last = l == numberLines - 1;
        QVERIFY2(line.startsWith(QLatin1Char('\t')), qPrintable(line));
        QCOMPARE(line.count(QStringLiteral("0x00")), last ? lastLineCount : bytesPerLine);
        // The last line ends without a separator in both modes, even when it is full.
        QCOMPARE(line.endsWith(separator), separatorAtLineEnd && !last);
        // A line ends either in digits or in the whole separator. A cut one, such as a comma
        // without its space, fails.
        QVERIFY(line.endsWith(QLatin1String("00")) || line.endsWith(separator));
    }
}

void TestExportText::numbersFollowFrameBytes_data()
{
    QTest::addColumn<ExportPreset>("preset");
    QTest::addColumn<int>("bytesPerLine");
    QTest::addRow("C, 1") << ExportPreset::C << 1;
    QTest::addRow("C, 16") << ExportPreset::C << 16;
    QTest::addRow("assembler, 7") << ExportPreset::Assembler << 7;
    QTest::addRow("custom, 96") << ExportPreset::Custom << 96;
}

void TestExportText::numbersFollowFrameBytes()
{
    QFETCH(ExportPreset, preset);
    QFETCH(int, bytesPerLine);

    const Frame frame = exampleFrame();
    const ExportSettings settings = settingsFor(preset, bytesPerLine);
    const QString text = exportText(settings, frame);
    const QString prefix = settings.delimiters.hexPrefix;

    // The prefix is escaped so that any character special in regular expressions is matched as it
    // stands. Two digits are required after it, so a number written with one digit is missed and
    // the count below comes out short.
    const QRegularExpression number(QRegularExpression::escape(prefix) + QStringLiteral("([0-9A-Fa-f]{2})"));
    QList<int> values;
    for (const QRegularExpressionMatch &m : number.globalMatch(text)) {
        // The pattern accepts both cases so that lower-case digits are caught here, with a clear
        // message, and not just left unmatched.
        QCOMPARE(m.captured(1), m.captured(1).toUpper());
        values.append(m.captured(1).toInt(nullptr, 16));
    }
    // Has to pass before the loop, which indexes the list up to 487. It also shows that nothing in
    // the banner or table start was taken for a number.
    QCOMPARE(values.size(), FrameGeometry::Bytes);
    for (int i = 0; i < FrameGeometry::Bytes; ++i)
        QCOMPARE(values[i], int(frame.bytes[static_cast<std::size_t>(i)]));

    if (preset == ExportPreset::C && bytesPerLine == 16)
        QVERIFY(linesOf(text)[6].startsWith(QStringLiteral("\t0x0F, 0xA0, 0xFF, ")));
}

// The notation is case-sensitive and exactly four characters long; anything else is kept as typed.
void TestExportText::tabNotation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expanded");
    QTest::newRow("alone") << "$tab"
                           << "\t";
    QTest::newRow("upper case kept") << "$TAB"
                                     << "$TAB";
    QTest::newRow("mixed case kept") << "$Tab"
                                     << "$Tab";
    // Only the first four characters are the notation, so the second "tab" remains as plain text.
    QTest::newRow("tabtab") << "$tabtab"
                            << "\ttab";
    QTest::newRow("twice") << "$tab$tab"
                           << "\t\t";
    // A dollar sign just before the notation is neither an escape nor part of it: it stays, and
    // the tab follows.
    QTest::newRow("dollar before") << "$$tab"
                                   << "$\t";
    QTest::newRow("incomplete") << "$ta b$t"
                                << "$ta b$t";
    QTest::newRow("inside text") << "dt $tab;"
                                 << "dt \t;";
    QTest::newRow("empty") << ""
                           << "";
}

void TestExportText::tabNotation()
{
    QFETCH(QString, typed);
    QFETCH(QString, expanded);
    QCOMPARE(expandTabNotation(typed), expanded);
}

// Occurrences for the C preset at 16 a line: the comment opens 4 banner lines, the line start
// opens 31 lines, and the prefix precedes each of 488 numbers. The separator comes 487 times,
// since none follows the last number.
void TestExportText::tabNotationInEveryField_data()
{
    QTest::addColumn<int>("fieldIndex");
    QTest::addColumn<int>("occurrences");
    QTest::newRow("comment") << 0 << 4;
    QTest::newRow("table start") << 1 << 1;
    QTest::newRow("table end") << 2 << 1;
    QTest::newRow("line start") << 3 << 31;
    QTest::newRow("number prefix") << 4 << 488;
    QTest::newRow("separator") << 5 << 487;
}

void TestExportText::tabNotationInEveryField()
{
    QFETCH(int, fieldIndex);
    QFETCH(int, occurrences);

    ExportSettings settings = settingsFor(ExportPreset::C);
    // The angle brackets mark this field's tab, so the tab that the C preset already puts at each
    // line start isn't counted.
    field(settings.delimiters, fieldIndex) = QStringLiteral("<$tab>");
    const QString text = exportText(settings, Frame{});
    QVERIFY(!text.contains(QLatin1String("$tab")));
    QCOMPARE(text.count(QStringLiteral("<\t>")), occurrences);
}

// Fields are expanded one by one before they are joined. Here "$t" and "ab" meet in the output to
// spell the notation, and it must stay as text; expanding the finished export instead would turn
// it into a tab.
void TestExportText::tabNotationSplitAcrossFieldsStays()
{
    ExportSettings settings = settingsFor(ExportPreset::C);
    settings.delimiters.lineStart = QStringLiteral("$t");
    settings.delimiters.hexPrefix = QStringLiteral("ab");
    const QStringList lines = linesOf(exportText(settings, Frame{}));
    QVERIFY2(lines[6].startsWith(QLatin1String("$tab00, ab00")), qPrintable(lines[6]));
}

void TestExportText::emptyDelimiters()
{
    ExportSettings settings = settingsFor(ExportPreset::C);
    settings.delimiters.comment.clear();
    settings.delimiters.lineStart.clear();
    settings.delimiters.tableEnd.clear();
    const QString text = exportText(settings, Frame{});
    const QStringList lines = linesOf(text);
    QCOMPARE(lines[0], QString(34, QLatin1Char('*')));
    QVERIFY(lines[6].startsWith(QLatin1String("0x00, ")));
    // The three line feeds end the last number line, the emptied table end and the closing blank
    // line. An empty field therefore shortens its line but never removes it.
    QVERIFY(text.endsWith(QLatin1String("0x00\n\n\n")));
}

// Zero and negative counts are treated as one, so the layout never has to work with a line that
// holds no numbers.
void TestExportText::bytesPerLineBelowOneIsOnePerLine()
{
    const QString onePerLine = exportText(settingsFor(ExportPreset::C, 1), Frame{});
    QCOMPARE(exportText(settingsFor(ExportPreset::C, 0), Frame{}), onePerLine);
    QCOMPARE(exportText(settingsFor(ExportPreset::C, -3), Frame{}), onePerLine);
}

void TestExportText::hexDumpEntries_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("byte"); // -1: no entry there
    QTest::addColumn<int>("firstDigit");
    QTest::newRow("leading line break") << 0 << -1 << 0;
    QTest::newRow("first digit of byte 0") << 1 << 0 << 1;
    QTest::newRow("second digit of byte 0") << 2 << 0 << 1;
    QTest::newRow("comma after byte 0") << 3 << -1 << 0;
    QTest::newRow("byte 1") << 4 << 1 << 4;
    // Position 47 is the second digit of byte 15, whose first digit is at 46; the comma at 48 and
    // the line break at 49 belong to no byte.
    QTest::newRow("last of line 0") << 47 << 15 << 46;
    QTest::newRow("comma ending line 0") << 48 << -1 << 0;
    QTest::newRow("line break before line 1") << 49 << -1 << 0;
    QTest::newRow("first of line 1") << 50 << 16 << 50;
    QTest::newRow("byte 98") << 6 * 49 + 1 + 3 * 2 + 1 << 98 << 6 * 49 + 1 + 3 * 2;
    QTest::newRow("first of the last line") << 30 * 49 + 1 << 480 << 30 * 49 + 1;
    QTest::newRow("byte 487") << 30 * 49 + 1 + 3 * 7 + 1 << 487 << 30 * 49 + 1 + 3 * 7;
    QTest::newRow("final comma") << 30 * 49 + 1 + 3 * 7 + 2 << -1 << 0;
    // The dump is 31 line breaks plus 488 groups of three, 1495 characters, so this position is
    // the first one outside it.
    QTest::newRow("past the end") << 30 * 49 + 1 + 3 * 8 << -1 << 0;
    QTest::newRow("before the start") << -1 << -1 << 0;
}

// A position in the dump names the byte whose digits it is on, with the value written there.
void TestExportText::hexDumpEntries()
{
    QFETCH(int, position);
    QFETCH(int, byte);
    QFETCH(int, firstDigit);
    const Frame frame = patternFrame();
    const QString dump = hexDump(frame);
    const std::optional<HexDumpEntry> entry = hexDumpEntryAt(dump, position);
    // A negative byte in the table means that the position is on a comma, on a line break or
    // outside the dump, and the lookup must return nothing.
    if (byte < 0) {
        QCOMPARE(entry, std::nullopt);
        return;
    }
    // This must pass before the entry is dereferenced below, since an empty result would have no
    // value to read.
    QCOMPARE(entry, (HexDumpEntry{byte, frame.bytes[static_cast<std::size_t>(byte)], firstDigit}));
    // Ties the reported position to the text: the two characters found there must be the reported
    // value, padded to two digits and in upper case.
    QCOMPARE(dump.mid(firstDigit, 2),
             QStringLiteral("%1").arg(entry->value, 2, 16, QLatin1Char('0')).toUpper());
}

// Text that is not a dump, or was cut short, names no byte.
void TestExportText::hexDumpEntriesNeedDigits()
{
    QCOMPARE(hexDumpEntryAt(u"", 0), std::nullopt);
    // The second digit is missing, so the pair is incomplete even though the position is on a
    // valid digit.
    QCOMPARE(hexDumpEntryAt(u"\nA", 1), std::nullopt);
    QCOMPARE(hexDumpEntryAt(u"\nG0,", 2), std::nullopt);
    // A general number parser such as QString::toInt would read "+F" as 15, so both characters
    // must be checked as digits.
    QCOMPARE(hexDumpEntryAt(u"\n+F,", 2), std::nullopt);
    // Lower-case digits are accepted although the dump writes upper case, and a single group is
    // enough: the text need not be a whole dump.
    QCOMPARE(hexDumpEntryAt(u"\nab,", 1), (HexDumpEntry{0, 0xAB, 1}));
}

void TestExportText::hexDumpOfBlankFrame()
{
    const QString dump = hexDump(Frame{});
    QVERIFY(dump.startsWith(QLatin1Char('\n')));
    QVERIFY(!dump.endsWith(QLatin1Char('\n')));
    // The leading line break is dropped before splitting; otherwise the list would start with an
    // empty piece and each index would be one too high.
    const QStringList lines = dump.mid(1).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 31);
    for (int l = 0; l < 30; ++l)
        QCOMPARE(lines[l], QStringLiteral("00,").repeated(16));
    // The last line holds the 8 bytes left over, and unlike the export text it keeps a comma after
    // the final byte.
    QCOMPARE(lines[30], QStringLiteral("00,").repeated(8));
}

void TestExportText::hexDumpDigits()
{
    Frame frame;
    frame.bytes[0] = 0xA5;
    frame.bytes[16] = 0x0F;
    frame.bytes[487] = 0xFF;
    const QStringList lines = hexDump(frame).mid(1).split(QLatin1Char('\n'));
    QVERIFY(lines[0].startsWith(QLatin1String("A5,00,")));
    QVERIFY(lines[1].startsWith(QLatin1String("0F,00,")));
    QVERIFY(lines[30].endsWith(QLatin1String("00,FF,")));
}

// An empty refused column means that the text can be encoded. Otherwise it holds the first
// character that can't, and the expected bytes are empty.
void TestExportText::latin1_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refused");
    QTest::newRow("empty") << "" << QByteArray() << QString();
    QTest::newRow("ascii with tab") << "a\tb" << QByteArray("a\tb") << QString();
    // 0xFF is the last Latin-1 code, and U+0100 in the next row is the first one beyond it, so the
    // two rows pin the limit from both sides.
    QTest::newRow("accents of Latin-1") << QStringLiteral("é ÿ") << QByteArray("\xe9 \xff") << QString();
    QTest::newRow("first beyond Latin-1")
        << QStringLiteral("ab\u0100\u0101") << QByteArray() << QStringLiteral("\u0100");
    QTest::newRow("euro sign first") << QStringLiteral("€ a") << QByteArray() << QStringLiteral("€");
    // The refused character is a surrogate pair and must be returned as both halves; the euro sign
    // after it is not reported.
    QTest::newRow("outside the basic plane") << QStringLiteral("x😀€") << QByteArray() << QStringLiteral("😀");
    // A high surrogate normally has a second half after it. Here the text ends, so the lone half
    // is returned without reading further.
    QTest::newRow("lone high surrogate at the end")
        << QString(u'x') + QChar(0xD83D) << QByteArray() << QString(QChar(0xD83D));
}

// Latin-1 text is one byte a character; anything else names the first character it cannot hold.
void TestExportText::latin1()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refused);
    const Latin1Text latin1 = encodeLatin1(text);
    // For a refused text this expects no bytes at all, not the part encoded before the bad
    // character, so a caller can't write half an export.
    QCOMPARE(latin1.bytes, bytes);
    QCOMPARE(latin1.refused, refused);
}

void TestExportText::cPresetCompiles_data()
{
    QTest::addColumn<int>("bytesPerLine");
    QTest::newRow("1") << 1;
    QTest::newRow("16") << 16;
    QTest::newRow("61") << 61;
}

// The C export is pasted into a program as it stands: it must compile cleanly as C and
// declare exactly 488 bytes.
void TestExportText::cPresetCompiles()
{
    QFETCH(int, bytesPerLine);
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("g++"));
    if (compiler.isEmpty())
        QSKIP("g++ is not installed");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The files are named relative to each other, which works because the tool is run with this
    // folder as its working directory.
    writeFile(dir.filePath("image.c"),
              exportText(settingsFor(ExportPreset::C, bytesPerLine), exampleFrame()).toLatin1());
    // The assertion is evaluated at compile time, so nothing has to be linked or run, and the
    // source needs no main function.
    writeFile(dir.filePath("main.c"), "#include \"image.c\"\n"
                                      "_Static_assert(sizeof image == 488, \"one frame\");\n");
    QByteArray output;
    // g++ treats a .c file as C++ unless told "-x c". C11 provides _Static_assert and allows the
    // banner's // comments, which -pedantic-errors would reject under C90. -Werror turns a mere
    // warning into a failure.
    const int code = runTool(compiler,
                             {"-c", "-x", "c", "-std=c11", "-Wall", "-Wextra", "-pedantic-errors", "-Werror",
                              "main.c", "-o", "main.o"},
                             dir.path(), &output);
    // The tool's own output becomes the failure message, so the offending line can be read in the
    // test log.
    QVERIFY2(code == 0, output.constData());
}

void TestExportText::assemblerPresetAssembles_data()
{
    QTest::addColumn<int>("bytesPerLine");
    QTest::newRow("1") << 1;
    QTest::newRow("16") << 16;
    QTest::newRow("96") << 96;
}

// The assembler export is included into a program: it must assemble and its table must
// hold the frame's bytes as retlw words (0x34nn), in order.
void TestExportText::assemblerPresetAssembles()
{
    QFETCH(int, bytesPerLine);
    const QString assembler = QStandardPaths::findExecutable(QStringLiteral("gpasm"));
    if (assembler.isEmpty())
        QSKIP("gpasm (Debian package gputils) is not installed");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Frame frame = exampleFrame();
    writeFile(dir.filePath("image.inc"),
              exportText(settingsFor(ExportPreset::Assembler, bytesPerLine), frame).toLatin1());
    // "org 0" places the table at address 0, so the word at address i is byte i of the frame. The
    // main source adds no instructions of its own, which is why the word count below can be exact.
    writeFile(dir.filePath("main.asm"), "\tprocessor 16f84a\n\torg 0\n#include \"image.inc\"\n\tend\n");
    QByteArray output;
    const int code = runTool(assembler, {"-q", "main.asm"}, dir.path(), &output);
    QVERIFY2(code == 0, output.constData());

    QFile hex(dir.filePath("main.hex"));
    QVERIFY(hex.open(QIODevice::ReadOnly));
    const std::map<int, int> words = hexWords(hex.readAll());
    // An exact count rules out extra words as well as missing ones.
    QCOMPARE(int(words.size()), FrameGeometry::Bytes);
    for (int i = 0; i < FrameGeometry::Bytes; ++i) {
        // Checked first because at() throws for an address that isn't in the map.
        QVERIFY(words.count(i));
        // Byte 1 of the example frame is 0xA0, so the word at address 1 must be 0x34A0.
        QCOMPARE(words.at(i), 0x3400 | frame.bytes[static_cast<std::size_t>(i)]);
    }
}

// No application object is created, as the text functions under test need neither a window nor an
// event loop.
QTEST_APPLESS_MAIN(TestExportText)
#include "tst_exporttext.moc"
