#pragma once

#include "frames/frame.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

// The six delimiter texts of an export, as typed (the "$tab" notation not yet expanded).
struct ExportDelimiters {
    QString comment;    // before each banner line
    QString tableStart; // once, after the banner
    QString tableEnd;   // once, after the last number
    QString lineStart;  // at the start of every line of numbers
    QString hexPrefix;  // before every number
    QString separator;  // between numbers
    friend bool operator==(const ExportDelimiters &, const ExportDelimiters &) = default;
};

// The three export types, numbered as the radio buttons of the export page.
enum class ExportPreset { Assembler = 0, C = 1, Custom = 2 };

// Which text a preset's delimiters are for: the converter page's export of one frame, or one of
// the texts only ombrix-convert and the frame editor write (several frames, packed frames, fonts).
// In the latter the assembler's lines of numbers start with an indented directive, which gpasm
// takes without the warning it gives a directive in column 1.
enum class ExportLayout { ConverterPage, ToolText };

// The delimiter texts of a preset.
ExportDelimiters presetDelimiters(ExportPreset preset, ExportLayout layout = ExportLayout::ConverterPage);

// Everything the export text depends on besides the frame.
struct ExportSettings {
    ExportDelimiters delimiters;
    int bytesPerLine = 16;          // 1 to 96
    bool separatorAtLineEnd = true; // false for the assembler, which refuses a trailing ", "
};

// The settings of an export type: its delimiters, 16 numbers a line, and a separator after the
// last number of each line except for the assembler, which refuses one there.
ExportSettings presetSettings(ExportPreset preset, ExportLayout layout = ExportLayout::ConverterPage);

// Replaces every literal, case-sensitive "$tab" by a tab character, left to right.
QString expandTabNotation(const QString &text);

// The source text of one frame: banner, table start, the 488 bytes in hexadecimal, table end.
QString exportText(const ExportSettings &settings, const Frame &frame);

// Where a frame's number goes in the table start of a text of several frames, so that each table
// has a name of its own.
inline const QString FrameNumberNotation = QStringLiteral("$n");

// A frame and the number its table carries in a text of several frames.
struct NumberedFrame {
    int number;
    Frame frame;
};

// The table start with every literal "$n" replaced by number.
QString numberedTableStart(const QString &tableStart, int number);

// The source text of several frames: the banner once, then before (written as it is), each
// frame's table as exportText() writes it, its table start with "$n" replaced by the frame's
// number, then after (the list of the tables, written in the same go so that the long text is
// never copied to grow).
QString exportFramesText(const ExportSettings &settings, const QList<NumberedFrame> &frames,
                         const QString &after = QString(), const QString &before = QString());

// Frame bytes of any panel and the number its table carries.
struct NumberedBytes {
    int number;
    QByteArray bytes;
};

// The same text for frames of any panel, with a comment line for each note under the banner.
QString exportPanelFramesText(const ExportSettings &settings, const QList<NumberedBytes> &frames,
                              const QStringList &notes, const QString &after,
                              const QString &before = QString());

// The source text of one table of any bytes: the banner with a comment line for each note under
// it, then before (written as it is), the table (its start as the delimiters give it, no "$n"
// notation), then after.
QString exportBytesText(const ExportSettings &settings, const QStringList &notes, QByteArrayView bytes,
                        const QString &before, const QString &after);

// The value of a hexadecimal digit (either case), or -1 for any other character.
int hexDigitValue(QChar c);

// One byte's entry in a hexDump() text: which byte, its value as written, where its digits begin.
struct HexDumpEntry {
    int byte;
    std::uint8_t value;
    qsizetype firstDigit;
    friend bool operator==(const HexDumpEntry &, const HexDumpEntry &) = default;
};

// The entry one of whose two digits is the character at position of dump; nothing on a line
// break, on a comma, outside the text, or where the text holds no hexadecimal digits.
std::optional<HexDumpEntry> hexDumpEntryAt(QStringView dump, qsizetype position);

// The hexadecimal dump shown for a frame: a line break every 16 bytes, each byte "%02X,".
QString hexDump(const Frame &frame);
// The same dump of any bytes: a frame of another panel.
QString hexDump(QByteArrayView bytes);

// A text encoded in Latin-1, the character set of export files, or the character that stopped it.
struct Latin1Text {
    QByteArray bytes; // the text, one byte a character; empty when a character was refused
    QString refused;  // the first character beyond Latin-1, whole even when it takes two UTF-16
                      // units; empty when every character fits
};

// Encodes text in Latin-1. A character beyond it is refused rather than written as another ('?').
Latin1Text encodeLatin1(const QString &text);
