// Sizes of the test set's animations (67 frames each; the noise, one frame) as they are, packed
// by frame and by difference, and, as the bound of what a general-purpose coder reaches with
// all the RAM it wants, gzip -9 and xz -9 of the .bin file; with the assembler's program words
// for --pack delta, decoder included. Prints a Markdown table for bench/README.md; given a
// folder, also writes each animation there as a .bin file (for pic-cycles.sh).
#include "export/framepacking.h"
#include "export/packedtext.h"
#include "tests/animationset.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>

namespace {

// The size of what a compressor writes for data, or -1 when it cannot be run.
qsizetype compressedSize(const QString &program, const QByteArray &data)
{
    QProcess process;
    process.start(program, {QStringLiteral("-9c")});
    if (!process.waitForStarted())
        return -1;
    process.write(data);
    process.closeWriteChannel();
    process.waitForFinished();
    return process.readAllStandardOutput().size();
}

} // namespace

int main(int argc, char **argv)
{
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTextStream out(stdout);
    out << "| animation | frames | raw | --pack runs | --pack delta | gzip -9 | xz -9 | delta / xz | asm "
           "words, delta |\n"
           "|---|---|---|---|---|---|---|---|---|\n";
    for (const AnimationSet::Animation &animation : AnimationSet::all(FrameGeometry::MaxFrames)) {
        const QByteArray bin = AnimationSet::binBytes(animation.frames);
        if (!folder.isEmpty()) {
            QFile file(QDir(folder).filePath(animation.name + QStringLiteral(".bin")));
            if (!file.open(QIODevice::WriteOnly) || file.write(bin) != bin.size())
                return 1;
        }
        // The firmware pays the table and the frames' starts, two bytes a frame.
        const qsizetype starts = 2 * animation.frames.size();
        const qsizetype runs = packFrames(animation.frames, PackingMode::Runs).table.size() + starts;
        const qsizetype delta = packFrames(animation.frames, PackingMode::Delta).table.size() + starts;
        const qsizetype xz = compressedSize(QStringLiteral("xz"), bin);
        PackedExport request;
        request.preset = ExportPreset::Assembler;
        request.mode = PackingMode::Delta;
        for (const Frame &frame : animation.frames)
            request.frames.append(frame.toByteArray());
        out << "| " << animation.name << " | " << animation.frames.size() << " | " << bin.size() << " | "
            << runs << " | " << delta << " | " << compressedSize(QStringLiteral("gzip"), bin) << " | " << xz
            << " | " << QString::number(double(delta) / double(xz), 'f', 2) << " | "
            << packedExportText(request).sizes.programWords() << " |\n";
    }
    return 0;
}
