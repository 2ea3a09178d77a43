#pragma once

#include "export/exporttext.h"
#include "export/framepacking.h"
#include "export/namedtables.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// An export of several frames, as ombrix-convert's --all and the frame editor write it.
struct FramesExport {
    ExportPreset preset = ExportPreset::C;
    // The text's layout; for frames as they are, its table start holds "$n" for each table's number.
    ExportSettings settings;
    QString name = DefaultTableName;
    // The list of the tables after them; only when the tables have the preset's names.
    bool listTables = true;
    std::optional<PackingMode> packing; // none: the frames as they are
    QList<NumberedFrame> frames;
    QList<int> delaysMs; // one a frame, or none
    // Packed frames of another panel, each its frame bytes long, in place of frames.
    std::optional<PanelProfile> panel;
    QList<QByteArray> panelFrames;
};

struct FramesExportText {
    QString text;
    QStringList notes; // the sizes before and after packing, for a packed text
    // What the firmware pays: program words for the assembler, bytes of data otherwise.
    int firmwareSize = 0;
    // For C with the preset's names, the header that declares what the text holds; else empty.
    QString header;
    // Packed: the codes' bytes. Past what offsets reach (MaxPackedTable) there is no text.
    int tableBytes = 0;
};

// The settings of a preset for an export of several frames: its delimiters, its table start
// named after name and numbered.
ExportSettings framesExportSettings(ExportPreset preset, const QString &name);

// The header of C tables of a panel's frames as they are, named after name and each frame's
// number, for firmware in C or C++: the frames' constants (the panel's column offset too, where
// it has one), the tables, their list and count and, with delays, their table; the frames' and
// the delays' readers.
QString rawFramesHeader(const QString &name, const PanelProfile &panel, const QList<int> &numbers,
                        bool delays);

// The text of an export of several frames; packed, its decoder comes with it.
FramesExportText framesExportText(const FramesExport &request);
