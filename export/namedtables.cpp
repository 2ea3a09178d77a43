#include "export/namedtables.h"

#include "frames/frame.h"

#include <QStringList>

#include <algorithm>

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString tableName(const QString &name, int number)
{
    return QStringLiteral("%1_%2").arg(name).arg(number);
}

QString cDelays(const QString &name, const QList<int> &delaysMs)
{
    if (delaysMs.isEmpty())
        return {};
    return QStringLiteral("const unsigned int %1_delays_ms[%2] = {\n%3\n};\n")
        .arg(name)
        .arg(delaysMs.size())
        .arg(listed(decimal(delaysMs), QStringLiteral("\t"), 16));
}

QString cListing(const QString &name, const QList<int> &numbers, const QList<int> &delaysMs)
{
    QStringList tables;
    for (const int number : numbers)
        tables.append(tableName(name, number));
    return QStringLiteral("const unsigned char *const %1_frames[%2] = {\n%3\n};\n"
                          "const unsigned int %1_count = %2;\n")
               .arg(name)
               .arg(numbers.size())
               .arg(listed(tables, QStringLiteral("\t"), 8)) +
           cDelays(name, delaysMs);
}

QString assemblerDelays(const QString &name, const QList<int> &delaysMs)
{
    if (delaysMs.isEmpty())
        return {};
    // A hundredth of a second is the unit of an animated GIF's delays: they are kept exact.
    QStringList delays;
    for (const int delay : delaysMs)
        delays.append(QStringLiteral("low(D'%1'), high(D'%1')").arg((delay + 5) / 10));
    return QStringLiteral("%1_delays:\n%2\n")
        .arg(name, listed(delays, QStringLiteral("\tdt "), 4, ListLines::Separate));
}

QString assemblerCount(const QString &name, qsizetype count)
{
    return QStringLiteral("%1_count equ D'%2'\n").arg(name).arg(count);
}

QString assemblerListing(const QString &name, const QList<int> &numbers, const QList<int> &delaysMs)
{
    return assemblerCount(name, numbers.size()) + assemblerDelays(name, delaysMs);
}

QString basicListing(const QString &name, const QList<int> &numbers, const QList<int> &delaysMs)
{
    QString text = QStringLiteral("Const %1_count=%2\n").arg(name).arg(numbers.size());
    if (!delaysMs.isEmpty())
        text += QStringLiteral("Dim %1_delays_ms()=\n%2\n")
                    .arg(name, listed(decimal(delaysMs), QStringLiteral("\t\t"), 16));
    return text;
}

} // namespace

bool isTableName(const QString &name)
{
    if (name.isEmpty() || !(isAsciiLetter(name.front()) || name.front() == QLatin1Char('_')))
        return false;
    return std::all_of(name.cbegin(), name.cend(),
                       [](QChar c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == QLatin1Char('_'); });
}

QString presetTableStart(ExportPreset preset, const QString &name, bool numbered, int frameBytes)
{
    const QString called = numbered ? name + QLatin1Char('_') + FrameNumberNotation : name;
    switch (preset) {
    case ExportPreset::Assembler:
        return called + QLatin1Char(':');
    case ExportPreset::C:
        return QStringLiteral("const unsigned char %1[%2] = {").arg(called).arg(frameBytes);
    case ExportPreset::Custom:
        return QStringLiteral("Dim %1()=").arg(called);
    }
    return {};
}

QString framesListing(ExportPreset preset, const QString &name, const QList<int> &numbers,
                      const QList<int> &delaysMs)
{
    switch (preset) {
    case ExportPreset::Assembler:
        return assemblerListing(name, numbers, delaysMs);
    case ExportPreset::C:
        return cListing(name, numbers, delaysMs);
    case ExportPreset::Custom:
        return basicListing(name, numbers, delaysMs);
    }
    return {};
}

QString packedListing(ExportPreset preset, const QString &name, const QList<int> &starts,
                      const QList<int> &delaysMs)
{
    switch (preset) {
    case ExportPreset::C: {
        QStringList bytes;
        for (const int start : starts)
            bytes << QString::number(start >> 8) << QString::number(start & 0xFF);
        return QStringLiteral("const unsigned int %1_count = %2;\n"
                              "const unsigned char %1_starts[%3] %1_PLACE = {\n%4\n};\n")
                   .arg(name)
                   .arg(starts.size())
                   .arg(bytes.size())
                   .arg(listed(bytes, QStringLiteral("\t"), 16)) +
               cDelays(name, delaysMs);
    }
    case ExportPreset::Assembler: {
        QStringList bytes;
        for (const int start : starts)
            bytes << QStringLiteral("high(D'%1'), low(D'%1')").arg(start);
        return assemblerCount(name, starts.size()) +
               QStringLiteral("%1_starts:\n%2\n")
                   .arg(name, listed(bytes, QStringLiteral("\tdt "), 4, ListLines::Separate)) +
               assemblerDelays(name, delaysMs);
    }
    case ExportPreset::Custom:
        break;
    }
    return {};
}

QString listed(const QStringList &items, const QString &lineStart, qsizetype perLine, ListLines lineEnds)
{
    QStringList lines;
    for (qsizetype at = 0; at < items.size(); at += perLine)
        lines.append(lineStart + items.mid(at, perLine).join(QStringLiteral(", ")));
    return lines.join(lineEnds == ListLines::CommaAtEnd ? QStringLiteral(",\n") : QStringLiteral("\n"));
}

QStringList decimal(const QList<int> &numbers)
{
    QStringList texts;
    for (const int number : numbers)
        texts.append(QString::number(number));
    return texts;
}

QString panelConstants(ExportPreset preset, const QString &name, int width, int height, int frameBytes,
                       int columnOffset)
{
    QList<std::pair<QString, int>> constants{{QStringLiteral("WIDTH"), width},
                                             {QStringLiteral("HEIGHT"), height},
                                             {QStringLiteral("FRAME_BYTES"), frameBytes}};
    if (columnOffset != 0)
        constants.append({QStringLiteral("COLUMN_OFFSET"), columnOffset});
    // Decimal numbers, as the listings write theirs.
    const QString form = preset == ExportPreset::C           ? QStringLiteral("#define %1_%2 %3\n")
                         : preset == ExportPreset::Assembler ? QStringLiteral("%1_%2 equ D'%3'\n")
                                                             : QStringLiteral("Const %1_%2=%3\n");
    QString text;
    for (const auto &[constant, value] : constants)
        text += form.arg(name, constant).arg(value);
    return text;
}
