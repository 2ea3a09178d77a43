#include "export/exporttext.h"

#include <algorithm>
#include <string_view>

namespace {

// The banner is a box 34 columns wide; the third line credits the tool and may be reworded,
// but must keep an asterisk in its first and last column.
constexpr std::string_view BannerRule = "**********************************";
constexpr std::string_view BannerTitle = "*     Exporte par Ombrix122x32   *";
constexpr std::string_view BannerAttribution = "*  Afficheur graphique 122 x 32  *";
static_assert(BannerRule.size() == 34 && BannerTitle.size() == 34 && BannerAttribution.size() == 34);
static_assert(BannerAttribution.front() == '*' && BannerAttribution.back() == '*');

// Writes a text piece by piece into a string sized once for the longest it can be, sparing the
// size checks and growth of appending each piece; finished() cuts it to what was written.
class TextWriter {
public:
    explicit TextWriter(qsizetype longest) : written(longest, Qt::Uninitialized), next(written.data()) {}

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

    QString finished()
    {
        written.truncate(next - written.constData());
        return std::move(written);
    }

private:
    qsizetype room() const { return written.constData() + written.size() - next; }

    QString written;
    QChar *next;
};

} // namespace

ExportDelimiters presetDelimiters(ExportPreset preset)
{
    switch (preset) {
    case ExportPreset::Assembler:
        return {QStringLiteral("; "),      QStringLiteral("image:"), QString(),
                QStringLiteral("dt $tab"), QStringLiteral("0x"),     QStringLiteral(", ")};
    case ExportPreset::C:
        return {QStringLiteral("// "), QStringLiteral("const unsigned char image[488] = {"),
                QStringLiteral("};"),  QStringLiteral("$tab"),
                QStringLiteral("0x"),  QStringLiteral(", ")};
    case ExportPreset::Custom:
        return {QStringLiteral("' "),       QStringLiteral("Dim image()="), QString(),
                QStringLiteral("$tab$tab"), QStringLiteral("&H"),           QStringLiteral(", ")};
    }
    return {};
}

ExportSettings presetSettings(ExportPreset preset)
{
    ExportSettings settings;
    settings.delimiters = presetDelimiters(preset);
    settings.separatorAtLineEnd = preset != ExportPreset::Assembler;
    return settings;
}

QString expandTabNotation(const QString &text)
{
    QString expanded = text;
    return expanded.replace(QLatin1String("$tab"), QLatin1String("\t"), Qt::CaseSensitive);
}

QString exportText(const ExportSettings &settings, const Frame &frame)
{
    const ExportDelimiters &typed = settings.delimiters;
    const QString comment = expandTabNotation(typed.comment);
    const QString tableStart = expandTabNotation(typed.tableStart);
    const QString tableEnd = expandTabNotation(typed.tableEnd);
    const QString lineStart = expandTabNotation(typed.lineStart);
    const QString hexPrefix = expandTabNotation(typed.hexPrefix);
    const QString separator = expandTabNotation(typed.separator);
    // The form never offers a count below 1; should one arrive, one number per line is the
    // nearest sound layout and avoids a division by zero.
    const int perLine = std::max(settings.bytesPerLine, 1);
    const std::string_view banner[] = {BannerRule, BannerTitle, BannerAttribution, BannerRule};

    // The longest the text can be: every number followed by a separator.
    const qsizetype numberLines = (FrameGeometry::Bytes - 1) / perLine + 1; // no overflow for any count
    const auto bannerWidth = qsizetype(BannerRule.size());
    TextWriter text(qsizetype(std::size(banner)) * (comment.size() + bannerWidth + 1) + 1 +
                    tableStart.size() + numberLines * (1 + lineStart.size()) +
                    FrameGeometry::Bytes * (hexPrefix.size() + 2 + separator.size()) + 1 + tableEnd.size() +
                    2);

    for (const std::string_view line : banner) {
        text.add(comment);
        text.add(line);
        text.add(QLatin1Char('\n'));
    }
    text.add(QLatin1Char('\n'));
    text.add(tableStart);

    for (int start = 0; start < FrameGeometry::Bytes; start += perLine) {
        const int end = start + std::min(perLine, FrameGeometry::Bytes - start);
        text.add(QLatin1Char('\n'));
        text.add(lineStart);
        for (int i = start; i < end; ++i) {
            text.add(hexPrefix);
            text.addHexByte(frame.bytes[static_cast<std::size_t>(i)]);
            const bool endsLine = i == end - 1;
            if (i != FrameGeometry::Bytes - 1 && (settings.separatorAtLineEnd || !endsLine))
                text.add(separator);
        }
    }

    text.add(QLatin1Char('\n'));
    text.add(tableEnd);
    text.add(std::string_view("\n\n"));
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
    constexpr int Lines = (FrameGeometry::Bytes - 1) / DumpPerLine + 1;
    TextWriter text(FrameGeometry::Bytes * DumpEntryWidth + Lines);
    for (int start = 0; start < FrameGeometry::Bytes; start += DumpPerLine) {
        text.add(QLatin1Char('\n'));
        for (int k = start; k < std::min(start + DumpPerLine, FrameGeometry::Bytes); ++k) {
            text.addHexByte(frame.bytes[static_cast<std::size_t>(k)]);
            text.add(QLatin1Char(','));
        }
    }
    return text.finished();
}

Latin1Text encodeLatin1(const QString &text)
{
    const auto found = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0xFF; });
    if (found == text.cend())
        return {text.toLatin1(), {}};
    const qsizetype at = found - text.cbegin();
    const bool pair = found->isHighSurrogate() && at + 1 < text.size();
    return {{}, text.mid(at, pair ? 2 : 1)};
}
