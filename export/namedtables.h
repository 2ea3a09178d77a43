#pragma once

#include "export/exporttext.h"

#include <QList>
#include <QString>
#include <QStringList>

// The name the presets give their table.
inline const QString DefaultTableName = QStringLiteral("image");

// True for a name that C, the PIC assembler and BASIC all take as an identifier: an ASCII letter
// or "_", then ASCII letters, digits and "_".
bool isTableName(const QString &name);

// A preset's table start for a table called name. For a text of several frames, numbered puts
// "_$n" after the name, so that each table is called after its frame's number.
QString presetTableStart(ExportPreset preset, const QString &name, bool numbered,
                         int frameBytes = FrameGeometry::Bytes);

// The constants firmware needs for a panel's frames, after their tables, in the preset's words:
// name_WIDTH, name_HEIGHT, name_FRAME_BYTES and, where the module has one, name_COLUMN_OFFSET.
QString panelConstants(ExportPreset preset, const QString &name, int width, int height, int frameBytes,
                       int columnOffset);

// What follows the tables of several frames in a preset's language, so that firmware can walk
// them: for C, an array of the tables in order and their count; for the assembler and BASIC,
// their count as a constant. With delays (one a frame, in milliseconds), also a table of them:
// for C an array of milliseconds, for the assembler a table of hundredths of a second, two bytes
// each, low byte first, for BASIC an array of milliseconds. Numbers are written in decimal, never
// with the tables' number prefix.
QString framesListing(ExportPreset preset, const QString &name, const QList<int> &numbers,
                      const QList<int> &delaysMs);

// What follows the packed table of several frames: their count, where each frame's codes begin
// in the table (two bytes a frame, high byte first, read as the table is) and, with delays, their
// table as framesListing() writes it. For C and the assembler; BASIC has no packed export.
QString packedListing(ExportPreset preset, const QString &name, const QList<int> &starts,
                      const QList<int> &delaysMs);

// How the lines of a list are joined: C and BASIC continue one list over several lines with a
// comma at each line's end; each assembler line is a directive of its own and takes none.
enum class ListLines { CommaAtEnd, Separate };

// The items, a given number on each line after the line start, separated by ", ".
QString listed(const QStringList &items, const QString &lineStart, qsizetype perLine,
               ListLines lineEnds = ListLines::CommaAtEnd);

// The numbers in decimal, the one notation every preset's language reads the same.
QStringList decimal(const QList<int> &numbers);
