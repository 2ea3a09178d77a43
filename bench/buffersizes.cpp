// Sizes of the test set's animations (67 frames each; the noise, one frame) packed for a frame
// buffer (--pack buffer) beside --pack delta and, as the bound of a general-purpose coder with all
// the RAM it wants, gzip -9 and xz -9 of the .bin file. Each size counts the table and the
// frames' starts, two bytes a frame. Prints a Markdown table for bench/README.md.
#include "bench/compressedsize.h"
#include "export/bufferpacking.h"
#include "export/framepacking.h"
#include "tests/animationset.h"

#include <QTextStream>

namespace {

QString ratio(qsizetype part, qsizetype whole)
{
    return QString::number(double(part) / double(whole), 'f', 2);
}

} // namespace

int main()
{
    QTextStream out(stdout);
    out << "| animation | frames | raw | --pack delta | --pack buffer | gzip -9 | xz -9 | delta / xz | "
           "buffer / xz |\n"
           "|---|---|---|---|---|---|---|---|---|\n";
    for (const AnimationSet::Animation &animation : AnimationSet::all(FrameGeometry::MaxFrames)) {
        const QByteArray bin = AnimationSet::binBytes(animation.frames);
        QList<QByteArray> frames;
        for (const Frame &frame : animation.frames)
            frames.append(frame.toByteArray());
        const qsizetype starts = 2 * animation.frames.size();
        const qsizetype delta = packFrames(animation.frames, PackingMode::Delta).table.size() + starts;
        const qsizetype buffer = packFramesForBuffer(frames).table.size() + starts;
        const qsizetype xz = compressedSize(QStringLiteral("xz"), bin);
        out << "| " << animation.name << " | " << animation.frames.size() << " | " << bin.size() << " | "
            << delta << " | " << buffer << " | " << compressedSize(QStringLiteral("gzip"), bin) << " | " << xz
            << " | " << ratio(delta, xz) << " | " << ratio(buffer, xz) << " |\n";
    }
    return 0;
}
