// Sizes of the test set's animations (67 frames each; the noise, one frame) as they are, packed
// by frame and by difference, and, as the bound of what a general-purpose coder reaches with
// all the RAM it wants, gzip -9 and xz -9 of the .bin file; with the assembler's program words
// for --pack delta, decoder included. Prints a Markdown table for bench/README.md; given a
// folder, also writes each animation there as a .bin file (for pic-cycles.sh). Then the same
// pictures in each built-in column8 panel, packed by difference, beside today's layout; given a
// folder, those of ssd1306-128x64 are written there too, as NAME-ssd1306-128x64.bin.
#include "bench/compressedsize.h"
#include "export/framepacking.h"
#include "export/packedtext.h"
#include "tests/animationset.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

// The frames' pictures in another panel: each 122 x 32 picture at the panel's top left, cut
// where the panel is smaller, the rest unlit.
QList<QByteArray> inPanel(const QList<Frame> &frames, const PanelProfile &panel)
{
    QList<QByteArray> placed;
    for (const Frame &frame : frames) {
        QByteArray bytes(panel.frameBytes(), '\0');
        for (int y = 0; y < std::min(panel.height, FrameGeometry::Height); ++y)
            for (int x = 0; x < std::min(panel.width, FrameGeometry::Width); ++x)
                if (frame.isLit(x, y)) {
                    const PixelAddress at = pixelAddress(panel, x, y);
                    bytes[at.byte] = char(quint8(bytes.at(at.byte)) | at.mask);
                }
        placed.append(bytes);
    }
    return placed;
}

qsizetype deltaSize(const QList<Frame> &frames, const PanelProfile &panel)
{
    const QList<QByteArray> placed = inPanel(frames, panel);
    return packFrames(placed, packingLayout(panel), PackingMode::Delta).table.size() + 2 * placed.size();
}

// Per built-in column8 panel, the --pack delta table and starts of each animation beside the
// same pictures in today's layout made to the panel's size (two controllers side by side, each
// page after page), and their ratio.
bool panelTable(QTextStream &out, const QString &folder)
{
    const QList<AnimationSet::Animation> animations = AnimationSet::all(FrameGeometry::MaxFrames);
    out << "\n| panel | frame bytes |";
    for (const AnimationSet::Animation &animation : animations)
        out << " " << animation.name << " |";
    out << "\n|---|---|" << QStringLiteral("---|").repeated(animations.size()) << "\n";
    for (const PanelProfile &panel : builtinPanels()) {
        if (panel.unit != PanelProfile::Unit::Column8)
            continue;
        const PanelProfile today =
            *findPanel(QStringLiteral("%1x%2,controllers=2").arg(panel.width).arg(panel.height)).profile;
        out << "| " << panel.name << " | " << panel.frameBytes() << " |";
        for (const AnimationSet::Animation &animation : animations) {
            if (!folder.isEmpty() && panel.name == QLatin1String("ssd1306-128x64")) {
                QFile file(QDir(folder).filePath(animation.name + QLatin1Char('-') + panel.name +
                                                 QStringLiteral(".bin")));
                const QByteArray bin = inPanel(animation.frames, panel).join();
                if (!file.open(QIODevice::WriteOnly) || file.write(bin) != bin.size())
                    return false;
            }
            const qsizetype size = deltaSize(animation.frames, panel);
            const qsizetype asToday = deltaSize(animation.frames, today);
            out << " " << size << " / " << asToday << " ("
                << QString::number(double(size) / double(asToday), 'f', 2) << ") |";
        }
        out << "\n";
    }
    return true;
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
    return panelTable(out, folder) ? 0 : 1;
}
