// Draws docs/dithering.png: one made-up photo brought to the display with a threshold and with
// each dithering, then with its grey levels stretched, side by side, as the panel would show them. Run from
// the source root:
//   QT_QPA_PLATFORM=offscreen build-bench/bench/dithering_sheet docs/dithering.png
#include "bench/syntheticphoto.h"
#include "frames/frame.h"
#include "frames/preparation.h"

#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

using namespace FrameGeometry;

// Exits with 2 on a wrong argument count, 1 when the picture cannot be saved, and 0 otherwise.
int main(int argc, char *argv[])
{
    // Drawing text needs the font system, which exists only once the application object does.
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: dithering_sheet OUTPUT.png\n");
        return 2;
    }
    constexpr int Zoom = 3, Gap = 12, Label = 22, Columns = 2;
    const QColor panel(200, 212, 180); // an unlit LCD pixel
    // Four times the display on each side, so fitting it keeps its proportions.
    const QImage photo = syntheticPhoto(4 * Width, 4 * Height);

    struct Sample {
        const char *label;
        Dithering dithering;
        int threshold;
        bool autoLevels;
    };
    // Each label spells out the settings beside it, so change both together. Only the rows without
    // dithering set their own threshold, 128; the others pass LitThreshold.
    const Sample samples[] = {
        {"--threshold 128", Dithering::None, 128, false},
        {"--dither floyd-steinberg", Dithering::FloydSteinberg, LitThreshold, false},
        {"--dither atkinson", Dithering::Atkinson, LitThreshold, false},
        {"--dither bayer4", Dithering::Bayer4, LitThreshold, false},
        {"--dither bayer8", Dithering::Bayer8, LitThreshold, false},
        {"--levels auto --threshold 128", Dithering::None, 128, true},
        {"--levels auto --dither floyd-steinberg", Dithering::FloydSteinberg, LitThreshold, true}};
    const int cellWidth = Width * Zoom, cellHeight = Label + Height * Zoom;
    // The 1 counts the photo's cell, and the division rounds up: 1 + 7 samples in 2 columns give
    // (8 + 1) / 2 = 4 rows.
    const int rows = (1 + int(std::size(samples)) + Columns - 1) / Columns;
    QImage sheet(Gap + Columns * (cellWidth + Gap), Gap + rows * (cellHeight + Gap), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    // Cells fill row by row from 0. With cells of 366 x 118, cell 3 is in column 1 of row 1, at x
    // = 12 + 378 = 390 and y = 12 + 130 = 142.
    auto place = [&](int cell, const QString &label, const QImage &picture) {
        const QPoint at(Gap + cell % Columns * (cellWidth + Gap), Gap + cell / Columns * (cellHeight + Gap));
        painter.setPen(Qt::black);
        painter.drawText(QRect(at, QSize(cellWidth, Label)), Qt::AlignLeft | Qt::AlignVCenter, label);
        painter.drawImage(QRect(at + QPoint(0, Label), QSize(cellWidth, Height * Zoom)), picture);
    };
    // The photo shrinks from 488 to 366 pixels wide, which needs smoothing. The frames are
    // enlarged three times, where smoothing would blur the edges of the display's pixels, so it is
    // switched off after the photo.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    place(0, QStringLiteral("photo (488 x 128, --size fit)"), photo);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    int cell = 1;
    for (const Sample &sample : samples) {
        // Built afresh for each sample, so no setting carries over to the next.
        Preparation preparation;
        preparation.size = SizeMode::Fit;
        preparation.dithering = sample.dithering;
        preparation.threshold = sample.threshold;
        preparation.tone.autoLevels = sample.autoLevels;
        Frame frame;
        prepareFrame(photo, preparation, &frame);
        place(cell++, QString::fromLatin1(sample.label), frameToImage(frame, panel));
    }
    // The painter must finish with the sheet before it is saved.
    painter.end();
    return sheet.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
