// The reader of packed frames on any table: a table is read whole or refused at a code inside it,
// changing nothing; what it reads packs again, by difference, into a table that reads the same.
//
// Input: the packed table itself, as the numbers of an export text give it.
#include "export/framepacking.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray table(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<Frame> untouched{Frame{}};
    QList<Frame> frames = untouched;
    const UnpackResult result = unpackFrames(table, &frames);
    if (result.error != UnpackError::None) {
        fuzzCheck(frames == untouched, "a refused table changes nothing");
        fuzzCheck(result.offset >= 0 && result.offset <= table.size(),
                  "the refusal is at a code of the table");
        fuzzCheck(result.frame >= 0 && result.frame <= FrameGeometry::MaxFrames, "the refusal names a frame");
        return 0;
    }
    fuzzCheck(!frames.isEmpty() && frames.size() <= FrameGeometry::MaxFrames, "1 to 67 frames");
    // By difference, the coding that uses every code; by frame it is the same without skips.
    QList<Frame> again;
    const PackedFrames packed = packFrames(frames, PackingMode::Delta);
    fuzzCheck(unpackFrames(packed.table, &again).error == UnpackError::None && again == frames,
              "frames read from a table pack again into a table that reads the same");
    return 0;
}
