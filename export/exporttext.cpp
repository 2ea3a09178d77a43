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

void appendHexByte(QString &text, std::uint8_t value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    text += QLatin1Char(digits[value >> 4]);
    text += QLatin1Char(digits[value & 0x0F]);
}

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

    QString text;
    text.reserve(4 * (comment.size() + 36) + tableStart.size() + tableEnd.size() + 4 +
                 FrameGeometry::Bytes * (hexPrefix.size() + 2 + separator.size()) +
                 (FrameGeometry::Bytes / perLine + 1) * (lineStart.size() + 1));

    for (const std::string_view line : {BannerRule, BannerTitle, BannerAttribution, BannerRule})
        text += comment + QLatin1String(line.data(), static_cast<qsizetype>(line.size())) + QLatin1Char('\n');
    text += QLatin1Char('\n');
    text += tableStart;

    const int last = FrameGeometry::Bytes - 1;
    for (int i = 0; i <= last; ++i) {
        if (i % perLine == 0) {
            text += QLatin1Char('\n');
            text += lineStart;
        }
        text += hexPrefix;
        appendHexByte(text, frame.bytes[static_cast<std::size_t>(i)]);
        const bool endsLine = (i + 1) % perLine == 0;
        if (i != last && (settings.separatorAtLineEnd || !endsLine))
            text += separator;
    }

    text += QLatin1Char('\n');
    text += tableEnd;
    text += QLatin1String("\n\n");
    return text;
}

QString hexDump(const Frame &frame)
{
    constexpr int PerLine = 16;
    QString text;
    text.reserve(FrameGeometry::Bytes * 3 + FrameGeometry::Bytes / PerLine + 1);
    for (int k = 0; k < FrameGeometry::Bytes; ++k) {
        if (k % PerLine == 0)
            text += QLatin1Char('\n');
        appendHexByte(text, frame.bytes[static_cast<std::size_t>(k)]);
        text += QLatin1Char(',');
    }
    return text;
}

qsizetype firstNonLatin1(const QString &text)
{
    const auto found = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0xFF; });
    return found == text.cend() ? -1 : found - text.cbegin();
}
