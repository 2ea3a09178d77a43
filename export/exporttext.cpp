/*
 * Builds the source text of an export, a commented banner followed by tables of hexadecimal
 * numbers, and the hex dump of bytes, with the way back from a position in that dump to its byte.
 * An export expands its delimiters, adds up the longest length the text can reach, then writes
 * banner and tables into a TextWriter of that size. bannerLength mirrors addBanner and tableLength
 * mirrors addTable, so each pair must change together. Text for a Latin-1 file is checked first,
 * yielding either its bytes or the first character that does not fit.
 */
#include "export/exporttext.h"

#include "export/namedtables.h"

#include <algorithm>
#include <string_view>

namespace {

// The banner is a box 34 columns wide; the third line credits the tool and may be reworded,
// but must keep an asterisk in its first and last column.
constexpr std::string_view BannerRule = "**********************************";
constexpr std::string_view BannerTitle = "*     Exporte par Ombrix122x32   *";
constexpr std::string_view BannerAttribution = "*  Afficheur graphique 122 x 32  *";
// bannerLength counts each banner line as BannerRule.size(), so a line of another width would make
// the computed text length wrong.
static_assert(BannerRule.size() == 34 && BannerTitle.size() == 34 && BannerAttribution.size() == 34);
static_assert(BannerAttribution.front() == '*' && BannerAttribution.back() == '*');

// Writes a text piece by piece into a string sized once for the longest it can be, sparing the
// size checks and growth of appending each piece; finished() cuts it to what was written.
class TextWriter {
public:
    explicit TextWriter(qsizetype longest) : written(longest, Qt::Uninitialized), next(written.data()) {}

    // Q_ASSERT is compiled out of release builds, where a piece longer than the room left would be
    // written past the string: the length given to the constructor has to be a true upper bound.
    void add(QChar c)
    {
        Q_ASSERT(room() >= 1);
        *next++ = c;
    }
    // A plain loop: the pieces are a few characters long, too short for a call to a copying
    // routine to pay.
    void add(const QString &piece)
    {
        Q_ASSERT(room() >= piece.size());
        for (const QChar c : piece)
            *next++ = c;
    }
    void add(std::string_view latin1)
    {
        Q_ASSERT(room() >= qsizetype(latin1.size()));
        next = std::transform(latin1.cbegin(), latin1.cend(), next, [](char c) { return QLatin1Char(c); });
    }
    void addHexByte(std::uint8_t value)
    {
        static constexpr char digits[] = "0123456789ABCDEF";
        add(QLatin1Char(digits[value >> 4]));
        add(QLatin1Char(digits[value & 0x0F]));
    }

    // Ends the writer: the string is moved out while next still points into its buffer, so nothing
    // may be added afterwards.
    QString finished()
    {
        written.truncate(next - written.constData());
        return std::move(written);
    }

private:
    qsizetype room() const { return written.constData() + written.size() - next; }

    // Declared before next because members are initialised in this order and next takes its
    // address from written.
    QString written;
    QChar *next;
};

} // namespace

ExportDelimiters presetDelimiters(ExportPreset preset, ExportLayout layout)
{
    switch (preset) {
    case ExportPreset::Assembler:
        return {QStringLiteral("; "),
                presetTableStart(preset, DefaultTableName, false),
                QString(),
                layout == ExportLayout::ConverterPage ? QStringLiteral("dt $tab") : QStringLiteral("$tabdt "),
                QStringLiteral("0x"),
                QStringLiteral(", ")};
    case ExportPreset::C:
        return {QStringLiteral("// "), presetTableStart(preset, DefaultTableName, false),
                QStringLiteral("};"),  QStringLiteral("$tab"),
                QStringLiteral("0x"),  QStringLiteral(", ")};
    case ExportPreset::Custom:
        return {QStringLiteral("' "),
                presetTableStart(preset, DefaultTableName, false),
                QString(),
                QStringLiteral("$tab$tab"),
                QStringLiteral("&H"),
                QStringLiteral(", ")};
    }
    // Reached by a value that matches no case, such as an id cast to ExportPreset while no button
    // is checked; the delimiters are then all empty.
    return {};
}

ExportSettings presetSettings(ExportPreset preset, ExportLayout layout)
{
    ExportSettings settings;
    settings.delimiters = presetDelimiters(preset, layout);
    // In C the numbers run on over the lines as one list and need a separator between them, while
    // each assembler line is a directive of its own and must not end with one.
    settings.separatorAtLineEnd = preset != ExportPreset::Assembler;
    return settings;
}

QString expandTabNotation(const QString &text)
{
    QString expanded = text;
    return expanded.replace(QLatin1String("$tab"), QLatin1String("\t"), Qt::CaseSensitive);
}

namespace {

// The delimiters of an export with the "$tab" notation expanded, once for the whole text.
struct ExpandedDelimiters {
    explicit ExpandedDelimiters(const ExportDelimiters &typed)
        : comment(expandTabNotation(typed.comment)), tableStart(expandTabNotation(typed.tableStart)),
          tableEnd(expandTabNotation(typed.tableEnd)), lineStart(expandTabNotation(typed.lineStart)),
          hexPrefix(expandTabNotation(typed.hexPrefix)), separator(expandTabNotation(typed.separator))
    {
    }
    QString comment, tableStart, tableEnd, lineStart, hexPrefix, separator;
};

const std::string_view Banner[] = {BannerRule, BannerTitle, BannerAttribution, BannerRule};

// The form never offers a count below 1; should one arrive, one number per line is the nearest
// sound layout and avoids a division by zero.
int numbersPerLine(const ExportSettings &settings)
{
    return std::max(settings.bytesPerLine, 1);
}

// The banner, the notes under it and the blank line after them.
qsizetype bannerLength(const ExpandedDelimiters &delimiters, const QStringList &notes = {})
{
    // With the comment "; " and no notes this is 4 * (2 + 34 + 1) + 1 = 149 characters, the last 1
    // being the blank line.
    qsizetype length =
        qsizetype(std::size(Banner)) * (delimiters.comment.size() + qsizetype(BannerRule.size()) + 1) + 1;
    for (const QString &note : notes)
        length += delimiters.comment.size() + note.size() + 1;
    return length;
}

void addBanner(TextWriter &text, const ExpandedDelimiters &delimiters, const QStringList &notes = {})
{
    for (const std::string_view line : Banner) {
        text.add(delimiters.comment);
        text.add(line);
        text.add(QLatin1Char('\n'));
    }
    for (const QString &note : notes) {
        text.add(delimiters.comment);
        text.add(note);
        text.add(QLatin1Char('\n'));
    }
    text.add(QLatin1Char('\n'));
}

QByteArrayView frameBytes(const Frame &frame)
{
    return {reinterpret_cast<const char *>(frame.bytes.data()), qsizetype(frame.bytes.size())};
}

// The longest a table of count numbers can be after a table start of tableStartLength: every
// number followed by a separator.
qsizetype tableLength(const ExpandedDelimiters &delimiters, qsizetype tableStartLength, int perLine,
                      qsizetype count = FrameGeometry::Bytes)
{
    const qsizetype numberLines = (count - 1) / perLine + 1; // no overflow for any count
    // For 3 numbers, 2 per line, with a one-character line start, prefix "0x", separator ", " and
    // end "};", this adds 2 * 2 + 3 * 6 + 1 + 2 + 2 = 27 to the table start. With separators at
    // line ends the text takes 25, as the last number gets none.
    return tableStartLength + numberLines * (1 + delimiters.lineStart.size()) +
           count * (delimiters.hexPrefix.size() + 2 + delimiters.separator.size()) + 1 +
           delimiters.tableEnd.size() + 2;
}

// One table: its start, the bytes in hexadecimal, its end and a blank line.
void addTable(TextWriter &text, const ExpandedDelimiters &delimiters, const QString &tableStart,
              const ExportSettings &settings, QByteArrayView bytes)
{
    const int perLine = numbersPerLine(settings);
    const qsizetype count = bytes.size();
    text.add(tableStart);
    for (qsizetype start = 0; start < count; start += perLine) {
        const qsizetype end = start + std::min<qsizetype>(perLine, count - start);
        text.add(QLatin1Char('\n'));
        text.add(delimiters.lineStart);
        for (qsizetype i = start; i < end; ++i) {
            text.add(delimiters.hexPrefix);
            text.addHexByte(std::uint8_t(bytes[i]));
            const bool endsLine = i == end - 1;
            // The table's last number gets no separator. For 4 numbers, 2 per line, separators
            // follow numbers 0, 1 and 2 with separatorAtLineEnd, and only 0 and 2 without.
            if (i != count - 1 && (settings.separatorAtLineEnd || !endsLine))
                text.add(delimiters.separator);
        }
    }
    text.add(QLatin1Char('\n'));
    text.add(delimiters.tableEnd);
    text.add(std::string_view("\n\n"));
}

} // namespace

QString exportText(const ExportSettings &settings, const Frame &frame)
{
    const ExpandedDelimiters delimiters(settings.delimiters);
    // tableLength gets no count here and assumes FrameGeometry::Bytes, so a frame must not hold
    // more bytes than that.
    TextWriter text(bannerLength(delimiters) +
                    tableLength(delimiters, delimiters.tableStart.size(), numbersPerLine(settings)));
    addBanner(text, delimiters);
    addTable(text, delimiters, delimiters.tableStart, settings, frameBytes(frame));
    return text.finished();
}

// Puts the number in place of every FrameNumberNotation. A table start without it comes back
// unchanged, so several tables would then share the same start.
QString numberedTableStart(const QString &tableStart, int number)
{
    QString numbered = tableStart;
    return numbered.replace(FrameNumberNotation, QString::number(number), Qt::CaseSensitive);
}

namespace {

// The text of numbered tables, bytesOf(frame) giving each one's bytes.
template <typename Frames, typename BytesOf>
QString numberedTablesText(const ExportSettings &settings, const Frames &frames, BytesOf bytesOf,
                           const QStringList &notes, const QString &after, const QString &before)
{
    // The first pass numbers the table starts and sums the lengths, since a start grows with its
    // number (9 to 10 adds a digit) and tables may differ in size; the second writes. bytesOf runs
    // in both and must give the same bytes each time.
    const ExpandedDelimiters delimiters(settings.delimiters);
    QList<QString> tableStarts;
    qsizetype longest = bannerLength(delimiters, notes) + before.size() + after.size();
    for (const auto &frame : frames) {
        tableStarts.append(numberedTableStart(delimiters.tableStart, frame.number));
        longest += tableLength(delimiters, tableStarts.constLast().size(), numbersPerLine(settings),
                               bytesOf(frame).size());
    }
    TextWriter text(longest);
    addBanner(text, delimiters, notes);
    text.add(before);
    for (qsizetype i = 0; i < frames.size(); ++i)
        addTable(text, delimiters, tableStarts.at(i), settings, bytesOf(frames.at(i)));
    text.add(after);
    return text.finished();
}

} // namespace

QString exportFramesText(const ExportSettings &settings, const QList<NumberedFrame> &frames,
                         const QString &after, const QString &before)
{
    return numberedTablesText(
        settings, frames, [](const NumberedFrame &frame) { return frameBytes(frame.frame); }, {}, after,
        before);
}

QString exportPanelFramesText(const ExportSettings &settings, const QList<NumberedBytes> &frames,
                              const QStringList &notes, const QString &after, const QString &before)
{
    return numberedTablesText(
        settings, frames, [](const NumberedBytes &frame) { return QByteArrayView(frame.bytes); }, notes,
        after, before);
}

// Here before precedes after in the parameters, the reverse of the two functions above; both are
// strings, so swapped arguments still compile. Neither has "$tab" expanded or a line break added.
QString exportBytesText(const ExportSettings &settings, const QStringList &notes, QByteArrayView bytes,
                        const QString &before, const QString &after)
{
    const ExpandedDelimiters delimiters(settings.delimiters);
    TextWriter text(bannerLength(delimiters, notes) + before.size() +
                    tableLength(delimiters, delimiters.tableStart.size(), numbersPerLine(settings),
                                std::max<qsizetype>(bytes.size(), 1)) +
                    after.size());
    addBanner(text, delimiters, notes);
    text.add(before);
    addTable(text, delimiters, delimiters.tableStart, settings, bytes);
    text.add(after);
    return text.finished();
}

// The hex dump: every line begins with a line break and holds up to 16 entries "XX,".
constexpr int DumpPerLine = 16;
constexpr int DumpEntryWidth = 3;
constexpr int DumpLineWidth = 1 + DumpPerLine * DumpEntryWidth;

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

std::optional<HexDumpEntry> hexDumpEntryAt(QStringView dump, qsizetype position)
{
    if (position < 0 || position >= dump.size())
        return std::nullopt;
    const qsizetype line = position / DumpLineWidth;
    const qsizetype inLine = position % DumpLineWidth - 1; // -1 on the line break
    if (inLine < 0 || inLine % DumpEntryWidth == DumpEntryWidth - 1)
        return std::nullopt;
    const qsizetype byte = line * DumpPerLine + inLine / DumpEntryWidth;
    const qsizetype firstDigit = position - inLine % DumpEntryWidth;
    // Must come before the digits are read: a dump cut short can end after an entry's first digit.
    // Entries past the size of a frame are refused too, although hexDump can write longer dumps
    // from a byte view.
    if (byte >= FrameGeometry::Bytes || firstDigit + 2 > dump.size())
        return std::nullopt;
    const int high = hexDigitValue(dump[firstDigit]);
    const int low = hexDigitValue(dump[firstDigit + 1]);
    if (high < 0 || low < 0)
        return std::nullopt;
    return HexDumpEntry{int(byte), std::uint8_t(16 * high + low), firstDigit};
}

QString hexDump(const Frame &frame)
{
    return hexDump(QByteArrayView(frame.bytes.data(), FrameGeometry::Bytes));
}

QString hexDump(QByteArrayView bytes)
{
    const int size = int(bytes.size());
    // Rounds up: 20 bytes give (20 + 15) / 16 = 2 lines and 20 * 3 + 2 = 62 characters, exactly
    // what the loops write. No bytes give an empty string.
    const int lines = (size + DumpPerLine - 1) / DumpPerLine;
    TextWriter text(size * DumpEntryWidth + lines);
    for (int start = 0; start < size; start += DumpPerLine) {
        text.add(QLatin1Char('\n'));
        for (int k = start; k < std::min(start + DumpPerLine, size); ++k) {
            text.addHexByte(std::uint8_t(bytes[k]));
            text.add(QLatin1Char(','));
        }
    }
    return text.finished();
}

// Callers must test refused, not bytes, for success: an empty text is accepted and gives empty
// bytes as well.
Latin1Text encodeLatin1(const QString &text)
{
    // Searched beforehand because toLatin1 does not report the characters it cannot represent.
    const auto found = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0xFF; });
    if (found == text.cend())
        return {text.toLatin1(), {}};
    const qsizetype at = found - text.cbegin();
    // A character beyond U+FFFF takes two QChars, U+1F600 being D83D DE00. Both are handed back so
    // that a message can show the whole character and its code point; a high surrogate ending the
    // text goes back alone.
    const bool pair = found->isHighSurrogate() && at + 1 < text.size();
    return {{}, text.mid(at, pair ? 2 : 1)};
}
