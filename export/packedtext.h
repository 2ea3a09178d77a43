#pragma once

#include "export/exporttext.h"
#include "export/framepacking.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Everything a packed export text is made of.
struct PackedExport {
    ExportPreset preset = ExportPreset::C; // C or Assembler: BASIC has no packed export
    ExportSettings settings;               // its table start is replaced by the packed table's
    QString name = QStringLiteral("image");
    PackingMode mode = PackingMode::Runs;
    // The panel. None: the window's own, with the decoder that hands the firmware NAME_skip;
    // with one, its constants follow the table and the decoder tells the firmware NAME_place.
    std::optional<PanelProfile> panel;
    QList<QByteArray> frames; // each of the panel's frame bytes
    QList<int> delaysMs;      // one a frame, or none
};

// What the firmware pays for a packed export, as the export's banner states it.
struct PackedSizes {
    int frames = 0;
    int rawBytes = 0;     // the frames as they are
    int tableBytes = 0;   // the codes
    int startsBytes = 0;  // where each frame's codes begin, two bytes a frame
    int delaysBytes = 0;  // two bytes a frame with delays
    int decoderWords = 0; // the assembler decoder's program words; 0 for C
    int dataBytes() const { return tableBytes + startsBytes + delaysBytes; }
    // Assembler: a program word a byte (each is a retlw), and the decoder.
    int programWords() const { return dataBytes() + decoderWords; }
    // Whether every frame's start and Copy can be written as an offset.
    bool withinOffsets() const { return tableBytes <= MaxPackedTable; }
};

struct PackedText {
    QString text;
    PackedSizes sizes;
};

// The program words of the assembler decoder that a packed export carries, for a panel's layout
// or the window's own.
int assemblerDecoderWords(bool placed);

// The table start of the packed table in a preset's language. In C it carries the table's size
// where "$n" stands.
QString packedTableStart(ExportPreset preset, const QString &name);

// The export text of packed frames: the banner with the sizes before and after packing (and the
// order the frames must be drawn in, for Delta), the packed table, the starts of the frames,
// their delays, and a decoder in the preset's language that hands each frame to the firmware's
// NAME_put and NAME_skip (or NAME_place). A table past what offsets reach gives the sizes and no
// text.
PackedText packedExportText(const PackedExport &request);

// The lines of the banner that state the sizes, also shown by the command line.
QStringList packedSizeNotes(ExportPreset preset, const PackedSizes &sizes);
