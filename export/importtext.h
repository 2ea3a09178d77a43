#pragma once

#include "export/exporttext.h"
#include "frames/frame.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Why an export text could not be read back into a frame.
enum class ImportTextError {
    None,
    MissingTableStart, // the first line after the banner does not begin with the table start
    UnexpectedText,    // neither a number, a delimiter, a blank nor a comment
    NumberOutOfRange,  // a number above 255
    TooManyNumbers,    // a 489th number
    TooFewNumbers,     // the table or the text ended before 488 numbers
    MissingTableEnd,   // 488 numbers, then the text ended without the table end
    TextAfterTableEnd, // something other than blanks and comments after the table end
};

// Where reading stopped. Line and column count from 1, in characters (a tab is one column).
struct ImportTextResult {
    ImportTextError error = ImportTextError::None;
    int line = 0;
    int column = 0;
    int numbers = 0; // numbers read before the error
};

// Reads the 488 numbers of an export text made with these delimiters (as typed, "$tab" notation
// included) back into a frame. Any number of bytes per line is accepted, with or without the
// separator at line ends; blanks around delimiters do not matter, nor does letter case; comment
// lines and the banner are skipped. *out changes only on success.
ImportTextResult importText(const QString &text, const ExportDelimiters &delimiters, Frame *out);

// The same for the text of several frames that exportFramesText() writes: the table start holds
// "$n" where each table carries its frame's number, and the tables follow one another, each
// ended by the table end or, without one, by its 488th number. After the last table, text with
// no number prefix (the list of the tables that the export writes in the language's words) is
// skipped. A table start without "$n" reads one table, as importText(). *out changes only on
// success.
ImportTextResult importFramesText(const QString &text, const ExportDelimiters &delimiters, QList<Frame> *out);

// The same for the text of frames of frameBytes numbers each that an export for a panel writes,
// where the panel's constants follow the last table and are skipped.
ImportTextResult importPanelFramesText(const QString &text, const ExportDelimiters &delimiters,
                                       int frameBytes, QList<QByteArray> *out);

// The most numbers of a packed table: more than the table of the most frames a .bin file holds
// can take, and all that a Copy's two-byte offset reaches.
inline constexpr int MaxPackedNumbers = 65536;

// The one table of a packed export text (any number of bytes, at least one), its table start
// holding "$n" where the text writes the table's length. The text after the table is the
// decoder's code and is not read. *out changes only on success.
ImportTextResult importPackedTable(const QString &text, const ExportDelimiters &delimiters, QByteArray *out);

// Where each frame's codes begin, as a packed export text lists them after its table (NAME_starts,
// in the preset's language: two numbers a frame, the high byte first) and as its decoder reads
// them. Nothing when the text has no such list, or one that does not read as two bytes a frame.
std::optional<QList<int>> importPackedStarts(const QString &text, ExportPreset preset, const QString &name);
