// A packed export text read as from-text reads it: its table, the frames' starts after it, and
// the frames drawn from those starts. A text is read whole or refused changing nothing; what it
// reads is one frame a start, 1 to 67; with the starts the coder wrote, the frames the table
// holds in order.
//
// Input: 1 byte whose low bit chooses the preset (0: C, 1: the assembler), then the text, one
// character a byte, as the export file is read. The table is named "image", as exports name it.
#include "export/importtext.h"
#include "export/packedtext.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const ExportPreset preset = data[0] & 1 ? ExportPreset::Assembler : ExportPreset::C;
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    const QString name = QStringLiteral("image");
    ExportDelimiters delimiters = presetDelimiters(preset);
    delimiters.tableStart = packedTableStart(preset, name);
    QByteArray table;
    if (importPackedTable(text, delimiters, &table).error != ImportTextError::None)
        return 0;
    const std::optional<QList<int>> starts = importPackedStarts(text, preset, name);
    if (!starts)
        return 0;
    using FrameGeometry::Bytes;
    const QList<QByteArray> untouched{QByteArray(Bytes, '\x5A')};
    QList<QByteArray> frames = untouched;
    const UnpackResult result = unpackFramesAt(table, Bytes, *starts, &frames);
    if (result.error != UnpackError::None) {
        fuzzCheck(frames == untouched, "a refused table changes nothing");
        fuzzCheck(result.frame >= 0 && result.frame <= FrameGeometry::MaxFrames, "the refusal names a frame");
        return 0;
    }
    fuzzCheck(frames.size() == starts->size() && frames.size() <= FrameGeometry::MaxFrames,
              "one frame a start, at most 67");
    // Read in order, the table gives the same frames when the starts are where its frames lie.
    QList<QByteArray> inOrder;
    if (unpackFrames(table, Bytes, &inOrder).error == UnpackError::None && inOrder.size() == frames.size()) {
        const PackedFrames again = packFrames(inOrder, PackingLayout::standard(), PackingMode::Delta);
        QList<QByteArray> reread;
        fuzzCheck(unpackFramesAt(again.table, Bytes, again.starts, &reread).error == UnpackError::None &&
                      reread == inOrder,
                  "a table's own starts draw its frames in order");
    }
    return 0;
}
