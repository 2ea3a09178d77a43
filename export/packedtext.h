#pragma once

#include "export/exporttext.h"
#include "export/framepacking.h"

#include <QList>
#include <QString>
#include <QStringList>

// Everything a packed export text is made of.
struct PackedExport {
    ExportPreset preset = ExportPreset::C; // C or Assembler: BASIC has no packed export
    ExportSettings settings;               // its table start is replaced by the packed table's
    QString name = QStringLiteral("image");
    PackingMode mode = PackingMode::Runs;
    QList<Frame> frames;
    QList<int> delaysMs; // one a frame, or none
};

// What the firmware pays for a packed export, as the export's banner states it.
struct PackedSizes {
    int frames = 0;
    int rawBytes = 0;     // the frames as they are, 488 bytes each
    int tableBytes = 0;   // the codes
    int startsBytes = 0;  // where each frame's codes begin, two bytes a frame
    int delaysBytes = 0;  // two bytes a frame with delays
    int decoderWords = 0; // the assembler decoder's program words; 0 for C
    int dataBytes() const { return tableBytes + startsBytes + delaysBytes; }
    // Assembler: a program word a byte (each is a retlw), and the decoder.
    int programWords() const { return dataBytes() + decoderWords; }
};

struct PackedText {
    QString text;
    PackedSizes sizes;
};

// The program words of the assembler decoder that a packed export carries.
int assemblerDecoderWords();

// The table start of the packed table in a preset's language. In C it carries the table's size
// where "$n" stands.
QString packedTableStart(ExportPreset preset, const QString &name);

// The export text of packed frames: the banner with the sizes before and after packing (and the
// order the frames must be drawn in, for Delta), the packed table, the starts of the frames,
// their delays, and a decoder in the preset's language that hands each frame to the firmware's
// NAME_put and NAME_skip.
PackedText packedExportText(const PackedExport &request);

// The lines of the banner that state the sizes, also shown by the command line.
QStringList packedSizeNotes(ExportPreset preset, const PackedSizes &sizes);
