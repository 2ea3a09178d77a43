// The .bin reader on arbitrary bytes: a file is taken whole or refused, never in part.
#include "frames/framefile.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // Marker values that no accepted file can leave behind together, since a count is at least 1:
    // any write by a refusing parser shows.
    const QByteArray untouched = QByteArrayLiteral("left as it was");
    FrameFile file{untouched, -1};

    if (parseFrameFile(input, &file) != FrameFileError::None) {
        fuzzCheck(file.bytes == untouched && file.count == -1, "a refused file changes nothing");
        return 0;
    }
    fuzzCheck(file.count >= 1 && file.count <= FrameGeometry::MaxFrames, "1 to 67 frames");
    fuzzCheck(file.bytes == input, "the frames are the file's bytes");
    // With the count at least 1, this also means that empty input must have been refused; 976
    // bytes must give exactly 2 frames. The count is widened before the product is taken.
    fuzzCheck(qsizetype(file.count) * FrameGeometry::Bytes == input.size(), "whole frames only");
    for (int i = 0; i < file.count; ++i) {
        const Frame frame = Frame::fromBytes(file.bytes.constData() + qsizetype(i) * FrameGeometry::Bytes);
        fuzzCheck(imageToFrame(frameToImage(frame, Qt::white)) == frame, "a frame survives its picture");
    }
    return 0;
}
