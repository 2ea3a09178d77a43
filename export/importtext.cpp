#include "export/importtext.h"

#include <QRegularExpression>

#include <algorithm>

using namespace FrameGeometry;

namespace {

constexpr int MaxByteValue = 0xFF;
constexpr int DigitsPerByte = 2;

// A delimiter as the reader matches it: tabs expanded, then every blank dropped, because editors
// and hand edits add or remove them (a trailing ", " often loses its space on the way).
QString solidForm(const QString &typed)
{
    QString solid;
    for (const QChar c : expandTabNotation(typed))
        if (!c.isSpace())
            solid += c;
    return solid;
}

bool isBlankWithinLine(QChar c)
{
    return c != QLatin1Char('\n') && c.isSpace();
}

// Walks an export text once, left to right: the banner and comments, the table start, the
// numbers with their line starts and separators, the table end.
class ExportTextReader {
public:
    // Frames: a "$n" in the table start stands for each frame's number, and the text may hold
    // several tables; OneFrame: the text holds one table and "$n" is no notation; Packed: one table
    // of any length, "$n" standing for a number (its length), and the text after it is code.
    enum class Kind { OneFrame, Frames, Packed };

    // frameBytes: the numbers of a frame's table; constantsAfter: the text after the last table may
    // be code with no number in the tables' notation (a panel's constants), which is skipped.
    ExportTextReader(const QString &text, const ExportDelimiters &delimiters, Kind kind,
                     int frameBytes = Bytes, bool constantsAfter = false)
        : frameBytes(frameBytes), constantsAfter(constantsAfter), text(text),
          comment(solidForm(delimiters.comment)), tableStart(solidForm(delimiters.tableStart)),
          tableEnd(solidForm(delimiters.tableEnd)), lineStart(solidForm(delimiters.lineStart)),
          hexPrefix(solidForm(delimiters.hexPrefix)), separator(solidForm(delimiters.separator)),
          numbered(kind != Kind::OneFrame && tableStart.contains(FrameNumberNotation)),
          packed(kind == Kind::Packed)
    {
        if (numbered) {
            const qsizetype at = tableStart.indexOf(FrameNumberNotation);
            startAfterNumber = tableStart.mid(at + FrameNumberNotation.size());
            tableStart.truncate(at);
        }
    }

    // One table, or, when the table start carries a frame's number, every table of the text.
    ImportTextResult read(QList<QByteArray> *out)
    {
        skipBanner();
        QList<QByteArray> frames;
        for (;;) {
            if (!takeTableStart())
                return stop(ImportTextError::MissingTableStart, pos);
            QByteArray numbers;
            if (const ImportTextResult result = readTable(&numbers); result.error != ImportTextError::None)
                return result;
            frames.append(numbers);
            skipBlanksAndComments();
            if (atEnd())
                break;
            if (numbered && matchesTableStart())
                continue;
            // After the numbered tables, the export lists them in the language's own words, with
            // no number in the tables' notation.
            if ((numbered || constantsAfter) && text.indexOf(hexPrefix, pos, Qt::CaseInsensitive) < 0)
                break;
            return stop(ImportTextError::TextAfterTableEnd, pos);
        }
        *out = frames;
        return {ImportTextError::None, 0, 0, count};
    }

    // The one table of a packed text; what follows it is code, not read.
    ImportTextResult readPacked(QByteArray *out)
    {
        skipBanner();
        if (!takeTableStart())
            return stop(ImportTextError::MissingTableStart, pos);
        QByteArray numbers;
        if (const ImportTextResult result = readTable(&numbers); result.error != ImportTextError::None)
            return result;
        *out = numbers;
        return {ImportTextError::None, 0, 0, count};
    }

private:
    const int frameBytes;
    const bool constantsAfter;
    // The table start; in numbered tables, the number of the frame where "$n" stands.
    bool takeTableStart()
    {
        const qsizetype length = tableStartLength();
        pos += length;
        return length > 0 || (tableStart.isEmpty() && !numbered);
    }

    bool matchesTableStart() const { return tableStartLength() > 0; }

    qsizetype tableStartLength() const
    {
        qsizetype at = pos + matchLength(tableStart, pos);
        if (!tableStart.isEmpty() && at == pos)
            return 0;
        if (!numbered)
            return at - pos;
        const qsizetype digits = at;
        while (at < text.size() && text[at].isDigit() && text[at].unicode() < 0x80)
            ++at;
        if (at == digits)
            return 0;
        const qsizetype rest = matchLength(startAfterNumber, at);
        if (!startAfterNumber.isEmpty() && rest == 0)
            return 0;
        return at + rest - pos;
    }

    // The numbers of one table and its end. Without a table end, a numbered table ends with its
    // 488th number, where the next table's start follows, and a packed table where a line holds
    // no more numbers.
    ImportTextResult readTable(QByteArray *out)
    {
        count = 0;
        const int most = packed ? MaxPackedNumbers : frameBytes;
        QByteArray numbers;
        bool tableClosed = false;
        qsizetype tableEndAt = 0; // where the numbers stopped: the table end, or the end of the text
        for (;;) {
            skipBlanksAndComments();
            tableEndAt = pos;
            if (atEnd() ||
                ((numbered || constantsAfter) && !packed && tableEnd.isEmpty() && count == frameBytes))
                break;
            if (take(tableEnd)) {
                tableClosed = true;
                break;
            }
            if (packed && tableEnd.isEmpty() && !matches(lineStart) && !matches(hexPrefix))
                break;
            take(lineStart);
            skipBlanks();
            const qsizetype numberAt = pos;
            int value = 0;
            if (!readNumber(&value))
                return stop(ImportTextError::UnexpectedText, numberAt);
            if (count == most)
                return stop(ImportTextError::TooManyNumbers, numberAt);
            if (value > MaxByteValue)
                return stop(ImportTextError::NumberOutOfRange, numberAt);
            numbers.append(char(value));
            ++count;

            // The separator may be missing where a line ends (the assembler layout drops it).
            const bool lineEnded = skipBlanks();
            if (take(separator) || lineEnded || atEnd() || atComment() || matches(tableEnd) ||
                separator.isEmpty())
                continue;
            return stop(ImportTextError::UnexpectedText, pos);
        }
        if (count < (packed ? 1 : frameBytes))
            return stop(ImportTextError::TooFewNumbers, tableEndAt);
        if (!tableEnd.isEmpty() && !tableClosed)
            return stop(ImportTextError::MissingTableEnd, tableEndAt);
        *out = numbers;
        return {};
    }

    bool atEnd() const { return pos == text.size(); }

    // Skips blanks and line breaks; tells whether a line break was among them.
    bool skipBlanks()
    {
        bool lineEnded = false;
        while (!atEnd() && text[pos].isSpace()) {
            lineEnded |= text[pos] == QLatin1Char('\n');
            ++pos;
        }
        return lineEnded;
    }

    void skipLine()
    {
        while (!atEnd() && text[pos] != QLatin1Char('\n'))
            ++pos;
    }

    // Length of the text at pos that spells a solid delimiter, blanks within one line allowed
    // anywhere in it, letter case ignored; 0 when it does not match. An empty delimiter never
    // matches.
    qsizetype matchLength(const QString &solid) const { return matchLength(solid, pos); }

    qsizetype matchLength(const QString &solid, qsizetype from) const
    {
        if (solid.isEmpty())
            return 0;
        qsizetype at = from;
        for (const QChar wanted : solid) {
            while (at < text.size() && isBlankWithinLine(text[at]))
                ++at;
            if (at == text.size() || text[at].toCaseFolded() != wanted.toCaseFolded())
                return 0;
            ++at;
        }
        return at - from;
    }

    bool matches(const QString &solid) const { return matchLength(solid) > 0; }

    bool take(const QString &solid)
    {
        const qsizetype length = matchLength(solid);
        pos += length;
        return length > 0;
    }

    // A comment runs to the end of its line. Where the comment prefix also begins a delimiter of
    // the table, the table wins.
    bool atComment() const
    {
        return matches(comment) && !matches(tableEnd) && !matches(lineStart) && !matches(hexPrefix);
    }

    void skipBlanksAndComments()
    {
        for (;;) {
            skipBlanks();
            if (!atComment())
                return;
            skipLine();
        }
    }

    // Before the table: blank lines, comment lines, and the banner's boxed lines, which begin
    // with an asterisk even when the comment prefix is empty; before the tables of the firmware's
    // texts (packed, or several frames) in C, the preprocessor's lines too.
    void skipBanner()
    {
        for (;;) {
            skipBlanks();
            if (atEnd() || matchesTableStart())
                return;
            if (!atComment() && text[pos] != QLatin1Char('*') &&
                !((numbered || packed) && text[pos] == QLatin1Char('#')))
                return;
            skipLine();
        }
    }

    // A number: the prefix, then hexadecimal digits. Without a separator the numbers are glued
    // together, and only the two digits the export writes per number can tell them apart.
    bool readNumber(int *value)
    {
        qsizetype at = pos;
        if (!hexPrefix.isEmpty()) {
            const qsizetype length = matchLength(hexPrefix);
            if (length == 0)
                return false;
            at += length;
            while (at < text.size() && isBlankWithinLine(text[at]))
                ++at;
        }
        qsizetype end = at;
        while (end < text.size() && hexDigitValue(text[end]) >= 0)
            ++end;
        if (end == at)
            return false;
        if (separator.isEmpty())
            end = std::min(end, at + DigitsPerByte);
        // Capped just above the range, so that a long run of digits cannot overflow.
        int number = 0;
        for (qsizetype i = at; i < end; ++i)
            number = std::min(number * 16 + hexDigitValue(text[i]), MaxByteValue + 1);
        pos = end;
        *value = number;
        return true;
    }

    ImportTextResult stop(ImportTextError error, qsizetype where) const
    {
        int line = 1;
        qsizetype lineBegin = 0;
        for (qsizetype i = 0; i < where; ++i) {
            if (text[i] == QLatin1Char('\n')) {
                ++line;
                lineBegin = i + 1;
            }
        }
        return {error, line, static_cast<int>(where - lineBegin) + 1, count};
    }

    const QString &text;
    const QString comment;
    QString tableStart; // up to "$n" in numbered tables
    QString startAfterNumber;
    const QString tableEnd;
    const QString lineStart;
    const QString hexPrefix;
    const QString separator;
    const bool numbered; // the table start carries a number where "$n" stands
    const bool packed;
    qsizetype pos = 0;
    int count = 0;
};

} // namespace

ImportTextResult importText(const QString &text, const ExportDelimiters &delimiters, Frame *out)
{
    QList<QByteArray> frames;
    const ImportTextResult result =
        ExportTextReader(text, delimiters, ExportTextReader::Kind::OneFrame).read(&frames);
    if (result.error == ImportTextError::None)
        *out = Frame::fromBytes(frames.constFirst().constData());
    return result;
}

ImportTextResult importFramesText(const QString &text, const ExportDelimiters &delimiters, QList<Frame> *out)
{
    QList<QByteArray> frames;
    const ImportTextResult result =
        ExportTextReader(text, delimiters, ExportTextReader::Kind::Frames).read(&frames);
    if (result.error == ImportTextError::None) {
        out->clear();
        for (const QByteArray &frame : frames)
            out->append(Frame::fromBytes(frame.constData()));
    }
    return result;
}

ImportTextResult importPanelFramesText(const QString &text, const ExportDelimiters &delimiters,
                                       int frameBytes, QList<QByteArray> *out)
{
    return ExportTextReader(text, delimiters, ExportTextReader::Kind::Frames, frameBytes, true).read(out);
}

ImportTextResult importPackedTable(const QString &text, const ExportDelimiters &delimiters, QByteArray *out)
{
    return ExportTextReader(text, delimiters, ExportTextReader::Kind::Packed).readPacked(out);
}

std::optional<QList<int>> importPackedStarts(const QString &text, ExportPreset preset, const QString &name)
{
    // C: the bytes in decimal between the braces; assembler: "dt high(D'n'), low(D'n')" lines.
    const QString quoted = QRegularExpression::escape(name);
    const QRegularExpression list(
        preset == ExportPreset::Assembler
            ? QStringLiteral("^%1_starts:[ \\t]*\\n((?:[ \\t]*dt[ \\t][^\\n]*\\n?)*)").arg(quoted)
            : QStringLiteral("^const unsigned char %1_starts\\[\\d+\\][^{\\n]*\\{([^}]*)\\}").arg(quoted),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch found = list.match(text);
    if (!found.hasMatch())
        return std::nullopt;
    QList<int> bytes;
    if (preset == ExportPreset::Assembler) {
        static const QRegularExpression byte(QStringLiteral("(high|low)\\(D'(\\d{1,9})'\\)"));
        for (const QRegularExpressionMatch &item : byte.globalMatch(found.captured(1))) {
            const int value = item.captured(2).toInt();
            bytes.append(item.captured(1) == QLatin1String("high") ? value >> 8 & MaxByteValue
                                                                   : value & MaxByteValue);
        }
    } else {
        for (const QString &item : found.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int value = item.trimmed().toInt(&ok);
            if (!ok || value < 0 || value > MaxByteValue)
                return std::nullopt;
            bytes.append(value);
        }
    }
    if (bytes.isEmpty() || bytes.size() % 2 != 0)
        return std::nullopt;
    QList<int> starts;
    for (qsizetype at = 0; at < bytes.size(); at += 2)
        starts.append(bytes.at(at) << 8 | bytes.at(at + 1));
    return starts;
}
