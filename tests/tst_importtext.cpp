/*
 * Checks that exported text reads back as the frames it was made from, and that bad text is
 * refused with the right error and place. Most tests build a text with the exporter, some edit it
 * as a person might, and hand it to the importer with the delimiters it should expect. The refusal
 * tests start from the export of a blank frame, whose fixed layout makes each line and column
 * computable. A target passed to the importer is filled beforehand where a refusal is expected, to
 * show that it stays as it was.
 */
#include "export/exporttext.h"
#include "export/importtext.h"
#include "export/namedtables.h"
#include "patternframe.h"

#include <QtTest>

// The declarations let these types travel in a QVariant, which is how QTest stores and fetches the
// columns of a row.
Q_DECLARE_METATYPE(ExportDelimiters)
Q_DECLARE_METATYPE(ImportTextError)
Q_DECLARE_METATYPE(ExportPreset)

char *toString(const ImportTextError &error)
{
    // The enum's value is the index, so the names must stay in the order of the enumerators, and a
    // new enumerator needs its name here.
    static const char *const names[] = {
        "None",           "MissingTableStart", "UnexpectedText",  "NumberOutOfRange",
        "TooManyNumbers", "TooFewNumbers",     "MissingTableEnd", "TextAfterTableEnd"};
    // QTest frees the string with delete[] after printing it, so it must get a copy and never the
    // literal.
    return qstrdup(names[static_cast<int>(error)]);
}

namespace {

// The default values give the layout that blankCLines and columnOfNumber count on: 16 numbers a
// line, with a separator after the last one on a line.
QString exportOf(const Frame &frame, const ExportDelimiters &delimiters, int perLine = 16,
                 bool separatorAtLineEnd = true)
{
    return exportText({delimiters, perLine, separatorAtLineEnd}, frame);
}

ExportDelimiters cDelimiters()
{
    return presetDelimiters(ExportPreset::C);
}

// The delimiters come by value, so the caller's set stays unchanged, and calls can be nested to
// change two fields. The member pointer picks the field.
ExportDelimiters withField(ExportDelimiters delimiters, QString ExportDelimiters::*field,
                           const QString &value)
{
    delimiters.*field = value;
    return delimiters;
}

// The C export of a blank frame, as lines: 1 to 4 the banner, 5 empty, 6 the table start, 7 to
// 37 the numbers (16 a line, the last 8), 38 the table end, 39 empty.
QStringList blankCLines()
{
    QStringList lines = exportOf(Frame(), cDelimiters()).split(QLatin1Char('\n'));
    lines.removeLast(); // after the last line feed
    return lines;
}

// Puts back the last line feed that blankCLines took off, so unedited lines give exactly the
// exported text.
QString joined(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Column, counted from 1, of number k (from 0) on a line of the blank C export: a tab, then
// six characters per number ("0x00, ").
int columnOfNumber(int k)
{
    // The tab counts as one column, so number 0 starts in column 2 and number 8 in column 2 + 48 =
    // 50.
    return 2 + 6 * k;
}

} // namespace

class TestImportText : public QObject {
    Q_OBJECT

private slots:
    void readsBackEveryExport_data();
    void readsBackEveryExport();
    void acceptsHandEdits_data();
    void acceptsHandEdits();
    void refusesWithPlace_data();
    void refusesWithPlace();
    void readsSeveralTables_data();
    void readsSeveralTables();
    void numberNotationOnlyForSeveralTables();
};

void TestImportText::readsBackEveryExport_data()
{
    QTest::addColumn<ExportDelimiters>("delimiters");
    QTest::addColumn<int>("perLine");
    QTest::addColumn<bool>("separatorAtLineEnd");

    const std::pair<const char *, ExportPreset> presets[] = {
        {"asm", ExportPreset::Assembler}, {"c", ExportPreset::C}, {"basic", ExportPreset::Custom}};
    // 488 is a multiple of 1, 8 and 61, so those end on a full line. The others leave a short one:
    // 7 leaves 5 numbers, 16 and 96 leave 8.
    for (const auto &[name, preset] : presets)
        for (const int perLine : {1, 7, 8, 16, 61, 96})
            QTest::addRow("%s, %d a line", name, perLine)
                << presetDelimiters(preset) << perLine << (preset != ExportPreset::Assembler);
    // This row and the next turn round the setting that the loop uses for their preset.
    QTest::newRow("c without separator at line ends") << cDelimiters() << 16 << false;
    QTest::newRow("asm with separator at line ends")
        << presetDelimiters(ExportPreset::Assembler) << 16 << true;

    const ExportDelimiters c = cDelimiters();
    // Without a prefix nothing marks the banner as a comment, so the reader has to get past it to
    // the table start.
    QTest::newRow("no comment prefix: bare banner")
        << withField(c, &ExportDelimiters::comment, QString()) << 16 << true;
    QTest::newRow("tab as comment prefix")
        << withField(c, &ExportDelimiters::comment, QStringLiteral("$tab")) << 16 << true;
    QTest::newRow("no line start") << withField(c, &ExportDelimiters::lineStart, QString()) << 16 << true;
    QTest::newRow("no number prefix") << withField(c, &ExportDelimiters::hexPrefix, QString()) << 16 << true;
    QTest::newRow("prefix ending in a blank")
        << withField(c, &ExportDelimiters::hexPrefix, QStringLiteral("0x ")) << 16 << true;
    QTest::newRow("comma and tab between numbers")
        << withField(c, &ExportDelimiters::separator, QStringLiteral(",$tab")) << 16 << true;
    // The separator is now a character that may otherwise appear freely between the parts of the
    // text, yet it still has to part the numbers.
    QTest::newRow("blank between numbers")
        << withField(c, &ExportDelimiters::separator, QStringLiteral(" ")) << 16 << true;
    // Only the prefix tells where a number starts: 0x000x00 has to be read as two numbers.
    QTest::newRow("numbers glued together")
        << withField(c, &ExportDelimiters::separator, QString()) << 16 << true;
    // Neither prefix nor separator is left, so the digits can only be taken two at a time; a full
    // line is a run of 192 digits.
    QTest::newRow("bare digits glued together")
        << withField(withField(c, &ExportDelimiters::separator, QString()), &ExportDelimiters::hexPrefix,
                     QString())
        << 96 << true;
    // No text marks where the numbers begin or end, so the first number itself has to open the
    // table.
    QTest::newRow("no table start or end")
        << withField(withField(c, &ExportDelimiters::tableStart, QString()), &ExportDelimiters::tableEnd,
                     QString())
        << 16 << true;
}

void TestImportText::readsBackEveryExport()
{
    QFETCH(ExportDelimiters, delimiters);
    QFETCH(int, perLine);
    QFETCH(bool, separatorAtLineEnd);

    const Frame frame = patternFrame();
    Frame read;
    // The reader gets the same delimiters that wrote the text, including the changed fields.
    const ImportTextResult result =
        importText(exportOf(frame, delimiters, perLine, separatorAtLineEnd), delimiters, &read);
    QCOMPARE(result.error, ImportTextError::None);
    QCOMPARE(result.numbers, FrameGeometry::Bytes);
    QVERIFY(read == frame);
}

void TestImportText::acceptsHandEdits_data()
{
    QTest::addColumn<QString>("text");

    const QString text = exportOf(patternFrame(), cDelimiters());
    QTest::newRow("as exported") << text;
    QTest::newRow("CR LF line ends") << QString(text).replace(QLatin1String("\n"), QLatin1String("\r\n"));
    // Full rows end in a comma and a blank; here just the comma remains, so the separator has to
    // match without its blank.
    QTest::newRow("trailing blanks trimmed")
        << QString(text).replace(QLatin1String(" \n"), QLatin1String("\n"));
    QTest::newRow("lower case") << text.toLower();
    QTest::newRow("upper case") << text.toUpper();
    // section() with 5 drops the first five lines, the banner and the empty line, so the text
    // opens with the table start.
    QTest::newRow("no banner") << text.section(QLatin1Char('\n'), 5);
    // A line feed followed by a tab is found only where a row of numbers begins, so the comment
    // goes before each row.
    QTest::newRow("comment lines between rows")
        << QString(text).replace(QLatin1String("\n\t"), QLatin1String("\n// row\n\t"));
    QTest::newRow("comments at line ends")
        << QString(text).replace(QLatin1String(", \n"), QLatin1String(", // more\n"));
    QTest::newRow("blank lines between rows")
        << QString(text).replace(QLatin1String("\n\t"), QLatin1String("\n\n\t"));
    QTest::newRow("all numbers on one line")
        << QString(text).replace(QLatin1String(", \n\t"), QLatin1String(", "));
    // Shortens numbers below 16 to one digit: 0x05 becomes 0x5, and 0x00 becomes 0x0.
    QTest::newRow("leading zero dropped") << QString(text).replace(QLatin1String("0x0"), QLatin1String("0x"));
    // One blank is doubled, two are added within the brackets and those around the equals sign are
    // gone, while the delimiters still hold the original spelling.
    QTest::newRow("blanks moved in the table start") << QString(text).replace(
        QLatin1String("unsigned char image[488] = {"), QLatin1String("unsigned  char image[ 488 ]={"));
}

void TestImportText::acceptsHandEdits()
{
    QFETCH(QString, text);

    Frame read;
    const ImportTextResult result = importText(text, cDelimiters(), &read);
    QCOMPARE(result.error, ImportTextError::None);
    QVERIFY(read == patternFrame());
}

void TestImportText::refusesWithPlace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ExportDelimiters>("delimiters");
    QTest::addColumn<ImportTextError>("error");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("numbers");

    const ExportDelimiters c = cDelimiters();
    const QStringList lines = blankCLines();
    // The lines with the first occurrence of from on one line replaced.
    const auto edited = [&](int line, const QString &from, const QString &to) {
        // Each call starts from the unedited lines, so edits do not add up. Lines count from 1 as
        // in the result, hence the - 1; from must occur on that line.
        QStringList copy = lines;
        QString &changed = copy[line - 1];
        changed.replace(changed.indexOf(from), from.size(), to);
        return joined(copy);
    };
    // Taking out a line moves those after it up by one, which the expected lines below allow for.
    const auto without = [&](int line) {
        QStringList copy = lines;
        copy.removeAt(line - 1);
        return joined(copy);
    };

    QTest::newRow("number above 255") << edited(8, QStringLiteral("\t0x00"), QStringLiteral("\t0x100")) << c
                                      << ImportTextError::NumberOutOfRange << 8 << columnOfNumber(0) << 16;
    // The digits exceed a 64-bit integer, and still the error must be the range and not a wrapped
    // value or unexpected text.
    QTest::newRow("endless digits") << edited(8, QStringLiteral("\t0x00"),
                                              QStringLiteral("\t0xFFFFFFFFFFFFFFFFFFFF"))
                                    << c << ImportTextError::NumberOutOfRange << 8 << columnOfNumber(0) << 16;
    // The place is the G, three characters after the number's start. The count is 1, as 0x0 before
    // it is a valid short number.
    QTest::newRow("letter in a number") << edited(7, QStringLiteral("\t0x00"), QStringLiteral("\t0x0G")) << c
                                        << ImportTextError::UnexpectedText << 7 << columnOfNumber(0) + 3 << 1;
    QTest::newRow("number without prefix") << edited(7, QStringLiteral("\t0x00"), QStringLiteral("\t00")) << c
                                           << ImportTextError::UnexpectedText << 7 << columnOfNumber(0) << 0;
    // The removed comma moves the second number one column to the left, from 8 to 7, and the error
    // points at that number.
    QTest::newRow("missing separator")
        << edited(7, QStringLiteral("0x00, 0x00"), QStringLiteral("0x00 0x00")) << c
        << ImportTextError::UnexpectedText << 7 << columnOfNumber(1) - 1 << 1;
    QTest::newRow("487 numbers") << edited(37, QStringLiteral(", 0x00"), QString()) << c
                                 << ImportTextError::TooFewNumbers << 38 << 1 << 487;
    // The extra number makes nine on the last row, and the ninth, at column 50, is the first one
    // too many.
    QTest::newRow("489 numbers") << edited(37, QStringLiteral("\t"), QStringLiteral("\t0x00, ")) << c
                                 << ImportTextError::TooManyNumbers << 37 << columnOfNumber(8) << 488;
    QTest::newRow("table start missing")
        << without(6) << c << ImportTextError::MissingTableStart << 6 << 2 << 0;
    QTest::newRow("table end missing")
        << without(38) << c << ImportTextError::MissingTableEnd << 39 << 1 << 488;
    QTest::newRow("numbers after the table end") << joined(lines) + QStringLiteral("0x00\n") << c
                                                 << ImportTextError::TextAfterTableEnd << 40 << 1 << 488;
    QTest::newRow("empty text") << QString() << c << ImportTextError::MissingTableStart << 1 << 1 << 0;
    QTest::newRow("assembler text read as C")
        << exportOf(Frame(), presetDelimiters(ExportPreset::Assembler), 16, false) << c
        << ImportTextError::MissingTableStart << 1 << 1 << 0;
    QTest::newRow("cut assembler text")
        << exportOf(Frame(), presetDelimiters(ExportPreset::Assembler), 16, false)
               .section(QLatin1Char('\n'), 0, 35)
        << presetDelimiters(ExportPreset::Assembler) << ImportTextError::TooFewNumbers << 36 << 99 << 480;
}

void TestImportText::refusesWithPlace()
{
    QFETCH(QString, text);
    QFETCH(ExportDelimiters, delimiters);

    const Frame before = patternFrame();
    // Filled before the call, so the last check shows that a refused text leaves the frame
    // untouched.
    Frame read = before;
    const ImportTextResult result = importText(text, delimiters, &read);
    // QTEST compares the value with the row's column of that name, so these columns need no
    // QFETCH.
    QTEST(result.error, "error");
    QTEST(result.line, "line");
    QTEST(result.column, "column");
    QTEST(result.numbers, "numbers");
    QVERIFY(read == before);
}

void TestImportText::readsSeveralTables_data()
{
    QTest::addColumn<ExportPreset>("preset");
    QTest::addColumn<QString>("after"); // what follows the three tables
    QTest::addColumn<bool>("cutSecondTable");
    QTest::addColumn<ImportTextError>("error");

    // The list holds digits in names and counts, but none with the 0x prefix of the tables'
    // numbers, so it must be skipped.
    const QString cList =
        QStringLiteral("const unsigned char *const image_frames[3] = {\n\timage_0, image_4, "
                       "image_7\n};\nconst unsigned int image_count = 3;\n");
    QTest::newRow("C, the list after the tables")
        << ExportPreset::C << cList << false << ImportTextError::None;
    // The assembler table has no end mark, so its 488th number closes it and the count line
    // follows directly.
    QTest::newRow("asm, tables ended by their 488th number")
        << ExportPreset::Assembler << QStringLiteral("image_count equ D'3'\n") << false
        << ImportTextError::None;
    QTest::newRow("basic") << ExportPreset::Custom << QStringLiteral("Const image_count=3\n") << false
                           << ImportTextError::None;
    QTest::newRow("a number after the list")
        << ExportPreset::C << cList + QStringLiteral("0x12\n") << false << ImportTextError::TextAfterTableEnd;
    // For the same reason a further number cannot belong to the third table: it counts as text
    // after the end and not as one number too many.
    QTest::newRow("asm, a 489th number") << ExportPreset::Assembler << QStringLiteral("\tdt 0x01\n") << false
                                         << ImportTextError::TextAfterTableEnd;
    QTest::newRow("second table one number short")
        << ExportPreset::C << cList << true << ImportTextError::TooFewNumbers;
}

// A text of three numbered tables (frames 0, 4 and 7) reads back as three frames; what follows
// the tables is skipped only when it holds no number in the tables' notation.
void TestImportText::readsSeveralTables()
{
    QFETCH(ExportPreset, preset);
    QFETCH(QString, after);
    QFETCH(bool, cutSecondTable);
    QFETCH(ImportTextError, error);

    ExportSettings settings = presetSettings(preset);
    // The numbered form of the table start goes into the settings before the export, so writer and
    // reader use the same one.
    settings.delimiters.tableStart = presetTableStart(preset, DefaultTableName, true);
    const QList<Frame> frames{patternFrame(0), patternFrame(1), patternFrame(2)};
    // The frame numbers 0, 4 and 7 leave gaps, while the reader returns a plain list: only the
    // order of the tables counts.
    QString text = exportFramesText(settings, {{0, frames[0]}, {4, frames[1]}, {7, frames[2]}}) + after;
    if (cutSecondTable) {
        const qsizetype second = text.indexOf(QLatin1String("image_4"));
        // Removes six characters, a separator and one number such as ", 0x00", from the table that
        // starts at image_4. This leaves it 487 numbers while the tables around it stay complete.
        text.remove(text.indexOf(QLatin1String(", 0x"), second), 6);
    }
    // The list starts with one blank frame: success has to replace it and not append to it, and a
    // refusal has to leave it alone.
    QList<Frame> read{Frame()};
    const ImportTextResult result = importFramesText(text, settings.delimiters, &read);
    QCOMPARE(result.error, error);
    QCOMPARE(read, error == ImportTextError::None ? frames : QList<Frame>{Frame()});
}

// Outside a text of several tables, "$n" is text like any other: a table start that holds it
// reads as it was typed, as in the application.
void TestImportText::numberNotationOnlyForSeveralTables()
{
    const ExportDelimiters delimiters =
        withField(cDelimiters(), &ExportDelimiters::tableStart, QStringLiteral("t$n{"));
    Frame read;
    QCOMPARE(importText(exportOf(patternFrame(1), delimiters), delimiters, &read).error,
             ImportTextError::None);
    QCOMPARE(read, patternFrame(1));
}

QTEST_APPLESS_MAIN(TestImportText)
#include "tst_importtext.moc"
