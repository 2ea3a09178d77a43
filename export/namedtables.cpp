/*
 * Writes the text around exported frame tables in C, PIC assembler and BASIC: how a table starts,
 * and what follows the tables so that firmware can find frames, delays and panel sizes.
 * framesListing() serves tables of one frame each and packedListing() one table of packed codes,
 * and they share the pieces that write counts and delays. Nothing is kept between calls, but the
 * names written must agree with each other and with the packed decoders, which read the count and
 * name_starts.
 */
#include "export/namedtables.h"

#include "export/firmwaretext.h"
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

// Must give the name that a numbered table from presetTableStart() has once its frame number is
// filled in: image and 3 make image_3.
QString tableName(const QString &name, int number)
{
    return QStringLiteral("%1_%2").arg(name).arg(number);
}

// After a C text's tables: their count, for the preprocessor and in flash, then the delays, in
// flash, and the routine that reads one of them.
QString cCountAndDelays(const QString &name, qsizetype count, const QList<int> &delaysMs)
{
    QString text =
        filledTemplate(QStringLiteral("#define @NAME@_COUNT @COUNT@\n"
                                      "const unsigned int @NAME@_count @NAME@_PLACE = @COUNT@;\n"),
                       {{QStringLiteral("NAME"), name}, {QStringLiteral("COUNT"), QString::number(count)}});
    if (delaysMs.isEmpty())
        return text;
    // The array is sized by the count of frames, so the caller must give one delay a frame: C
    // rejects more values than that and sets missing ones to 0. The copy routine has to come
    // before the reader that calls it.
    return text +
           filledTemplate(QStringLiteral(R"(const unsigned int @NAME@_delays_ms[@COUNT@] @NAME@_PLACE = {
@DELAYS@
};
@COPY@
/* The delay of frame index in milliseconds, or 0 past the last frame. */
unsigned @NAME@_delay_ms(unsigned index)
{
	unsigned delay = 0;
	if (index < @NAME@_COUNT)
		@NAME@__copy(&delay, @NAME@_delays_ms + index, sizeof delay);
	return delay;
}
)"),
                          {{QStringLiteral("DELAYS"), listed(decimal(delaysMs), QStringLiteral("\t"), 16)},
                           {QStringLiteral("COUNT"), QString::number(count)},
                           {QStringLiteral("COPY"), cTableCopy(name)},
                           {QStringLiteral("NAME"), name}});
}

QString cListing(const QString &name, const QList<int> &numbers, const QList<int> &delaysMs)
{
    // The numbers are the frames' own, while name_frame() takes a place in the list: numbers 3 and
    // 7 put image_3 at index 0 and image_7 at index 1. The copy routine comes with the delays if
    // there are any and from here otherwise, so that it is defined once.
    QStringList tables;
    for (const int number : numbers)
        tables.append(tableName(name, number));
    // Without delays the frames' reader is the one user of the copy routine.
    return cCountAndDelays(name, numbers.size(), delaysMs) +
           filledTemplate(QStringLiteral(R"(const unsigned char *const @NAME@_frames[@COUNT@] @NAME@_PLACE = {
@TABLES@
};
@COPY@
/* The table of frame index (its bytes read through @NAME@_READ), or 0 past the last frame. */
const unsigned char *@NAME@_frame(unsigned index)
{
	const unsigned char *table = 0;
	if (index < @NAME@_COUNT)
		@NAME@__copy(&table, @NAME@_frames + index, sizeof table);
	return table;
}
)"),
                          {{QStringLiteral("TABLES"), listed(tables, QStringLiteral("\t"), 8)},
                           {QStringLiteral("COUNT"), QString::number(numbers.size())},
                           {QStringLiteral("COPY"), delaysMs.isEmpty() ? cTableCopy(name) : QString()},
                           {QStringLiteral("NAME"), name}});
}

QString assemblerDelays(const QString &name, const QList<int> &delaysMs)
{
    if (delaysMs.isEmpty())
        return {};
    // A hundredth of a second is the unit of an animated GIF's delays: they are kept exact.
    QStringList delays;
    // Adding 5 before the division rounds to the nearest hundredth: 33 ms becomes 3 and 35 ms
    // becomes 4. Each delay takes two table bytes, low first, so 3000 ms is 300 and is stored as
    // 44, 1.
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
    // The test for an empty name comes first because front() needs a character. image_2 passes and
    // 2image does not: a digit may follow but not lead.
    if (name.isEmpty() || !(isAsciiLetter(name.front()) || name.front() == QLatin1Char('_')))
        return false;
    return std::all_of(name.cbegin(), name.cend(),
                       [](QChar c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == QLatin1Char('_'); });
}

QString presetTableStart(ExportPreset preset, const QString &name, bool numbered, int frameBytes)
{
    // The notation stays in the text as a marker for the frame's number. The name before _PLACE
    // goes without it, so the numbered tables share one macro.
    const QString called = numbered ? name + QLatin1Char('_') + FrameNumberNotation : name;
    switch (preset) {
    case ExportPreset::Assembler:
        return called + QLatin1Char(':');
    case ExportPreset::C:
        // Numbered tables are the firmware's, placed in flash where the target needs it; one
        // frame is the window's text.
        return numbered ? QStringLiteral("const unsigned char %1[%2] %3_PLACE = {")
                              .arg(called)
                              .arg(frameBytes)
                              .arg(name)
                        : QStringLiteral("const unsigned char %1[%2] = {").arg(called).arg(frameBytes);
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
        // High byte first, as the C decoder puts them together: a start of 300 is written as 1,
        // 44. Two bytes hold starts up to 65535.
        for (const int start : starts)
            bytes << QString::number(start >> 8) << QString::number(start & 0xFF);
        return cCountAndDelays(name, starts.size(), delaysMs) +
               QStringLiteral("const unsigned char %1_starts[%2] %1_PLACE = {\n%3\n};\n")
                   .arg(name)
                   .arg(bytes.size())
                   .arg(listed(bytes, QStringLiteral("\t"), 16));
    }
    case ExportPreset::Assembler: {
        QStringList bytes;
        // The order is the reverse of the delays' low, high, since the assembler decoder reads a
        // start's high byte first. One item here is two bytes, so a line of 4 items holds 8.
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
    // perLine must be above 0, or the loop would not move on. mid() stops at the end, so 5 items
    // at 2 a line make lines of 2, 2 and 1; no items give an empty text.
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
    // An offset of 0 writes no constant, so firmware cannot count on finding name_COLUMN_OFFSET.
    if (columnOffset != 0)
        constants.append({QStringLiteral("COLUMN_OFFSET"), columnOffset});
    // Decimal numbers, as the listings write theirs.
    const QString form = preset == ExportPreset::C           ? QStringLiteral("#define %1_%2 %3\n")
                         : preset == ExportPreset::Assembler ? QStringLiteral("%1_%2 equ D'%3'\n")
                                                             : QStringLiteral("Const %1_%2=%3\n");
    QString text;
    // The first arg() fills both name markers and leaves %3 for the value: image, WIDTH and 128
    // make image_WIDTH equ D'128' for the assembler.
    for (const auto &[constant, value] : constants)
        text += form.arg(name, constant).arg(value);
    return text;
}
