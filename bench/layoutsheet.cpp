// Draws docs/layout.png: where each pixel of the display lives in a frame, computed pixel by pixel
// from the core's own pixelAddress and bytePlace, so that the picture cannot drift from the code.
// Run from the source root:
//   QT_QPA_PLATFORM=offscreen build-bench/bench/layout_sheet docs/layout.png
#include "frames/frame.h"

#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

using namespace FrameGeometry;

namespace {

constexpr int Zoom = 6;             // display pixels
constexpr int BitZoom = 26;         // the enlarged byte's rows
constexpr int Left = 150, Top = 46; // room for the page and half labels
constexpr int InsetTop = Top + Height * Zoom + 40;

// One colour a half and page: the halves in two families, the pages in four shades.
QColor areaColour(int half, int page)
{
    return QColor::fromHsv(half == 0 ? 210 : 30, 70 + 45 * page, 235 - 10 * page);
}

// Darker towards bit 0, so that every byte shows its least significant bit on top.
QColor bitColour(int half, int page, int bit)
{
    return areaColour(half, page).darker(100 + 6 * (PageRows - 1 - bit));
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: layout_sheet OUTPUT.png\n");
        return 2;
    }
    QImage sheet(Left + Width * Zoom + 20, InsetTop + PageRows * BitZoom + 20, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);

    // Every pixel coloured by the byte that holds it and its bit in that byte.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const PixelAddress address = pixelAddress(x, y);
            const BytePlace place = bytePlace(address.byte);
            painter.fillRect(Left + x * Zoom, Top + y * Zoom, Zoom, Zoom,
                             bitColour(place.half, place.page, address.bit()));
        }
    // Each half and page: its bytes, read from the addresses of its first and last columns.
    painter.setPen(Qt::black);
    for (int half = 0; half < 2; ++half) {
        const int firstX = half * HalfWidth, lastX = firstX + HalfWidth - 1;
        const QRect columns(Left + firstX * Zoom, Top, HalfWidth * Zoom, Height * Zoom);
        painter.drawText(QRect(columns.x(), 4, columns.width(), Top - 8), Qt::AlignCenter,
                         QStringLiteral("%1 half, columns %2 to %3")
                             .arg(half == 0 ? QStringLiteral("left") : QStringLiteral("right"))
                             .arg(firstX)
                             .arg(lastX));
        for (int page = 0; page < Height / PageRows; ++page) {
            const int row = page * PageRows;
            const QRect area(columns.x(), Top + row * Zoom, columns.width(), PageRows * Zoom);
            painter.drawText(area, Qt::AlignCenter,
                             QStringLiteral("bytes %1 to %2")
                                 .arg(pixelAddress(firstX, row).byte)
                                 .arg(pixelAddress(lastX, row).byte));
            painter.drawRect(area);
            if (half == 0)
                painter.drawText(QRect(0, area.y(), Left - 8, area.height()),
                                 Qt::AlignRight | Qt::AlignVCenter,
                                 QStringLiteral("page %1, rows %2 to %3").arg(page).arg(row).arg(row + 7));
        }
    }

    // Byte 0 enlarged: its eight rows, one bit each.
    const int byte = 0;
    const BytePlace place = bytePlace(byte);
    painter.drawText(
        QRect(0, InsetTop - 30, sheet.width(), 24), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("byte %1 = column %2 of page %3, rows %4 to %5; the least significant bit "
                       "is the top row")
            .arg(byte)
            .arg(place.x)
            .arg(place.page)
            .arg(place.firstRow)
            .arg(place.firstRow + PageRows - 1));
    // The byte's column outlined on the display.
    painter.setPen(QPen(Qt::red, 2));
    const QRect column(Left + place.x * Zoom, Top + place.firstRow * Zoom, Zoom, PageRows * Zoom);
    painter.drawRect(column);
    painter.setPen(Qt::black);
    for (int row = place.firstRow; row < place.firstRow + PageRows; ++row) {
        const PixelAddress address = pixelAddress(place.x, row);
        const QRect cell(Left, InsetTop + (row - place.firstRow) * BitZoom, 3 * BitZoom, BitZoom);
        painter.fillRect(cell, bitColour(place.half, place.page, address.bit()));
        painter.drawRect(cell);
        painter.drawText(cell.translated(cell.width() + 10, 0).adjusted(0, 0, 300, 0),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("row %1: bit %2, mask 0x%3")
                             .arg(row)
                             .arg(address.bit())
                             .arg(address.mask, 2, 16, QLatin1Char('0')));
    }
    painter.end();
    return sheet.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
