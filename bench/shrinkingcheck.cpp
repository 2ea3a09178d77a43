// How much shrinking a JPEG while its blocks are decoded changes the display's grey levels.
// Each made-up photo is written as a JPEG, decoded whole and decoded shrunk by 2, 4 and 8, and
// both are brought to the display by an area average written here, apart from the preparation's
// own: the figure is the largest difference in grey level (0 to 255) over the display's pixels,
// and the share of pixels that differ by more than one level.
//
//   shrinking_check            prints one line per photo, size and factor
#include "bench/syntheticphoto.h"
#include "frames/frame.h"
#include "frames/picturefile.h"

#include <QBuffer>
#include <QImageWriter>

#include <cstdio>
#include <vector>

using namespace FrameGeometry;

namespace {

QByteArray jpegOf(const QImage &image, int quality)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(quality);
    writer.write(image);
    return buffer.data();
}

// The display's greys of the picture stretched over it: each display pixel the mean of the grey
// of the picture's area it covers, partly covered pixels by their share.
std::vector<double> stretchedGreys(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const double stepX = double(image.width()) / Width, stepY = double(image.height()) / Height;
    const auto overlap = [](double low, double high, int s) {
        return std::max(0.0, std::min(high, s + 1.0) - std::max(low, double(s)));
    };
    std::vector<double> greys(Width * Height, 0.0);
    for (int v = 0; v < Height; ++v) {
        const double top = v * stepY, bottom = top + stepY;
        for (int y = int(top); y < std::min(image.height(), int(std::ceil(bottom))); ++y) {
            const double wy = overlap(top, bottom, y);
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int u = 0; u < Width; ++u) {
                const double left = u * stepX, right = left + stepX;
                double sum = 0;
                for (int x = int(left); x < std::min(image.width(), int(std::ceil(right))); ++x)
                    sum += overlap(left, right, x) *
                           (11.0 * qRed(line[x]) + 16.0 * qGreen(line[x]) + 5.0 * qBlue(line[x])) / 32.0;
                greys[v * Width + u] += wy * sum;
            }
        }
    }
    for (double &grey : greys)
        grey /= stepX * stepY;
    return greys;
}

} // namespace

int main()
{
    const QSize sizes[] = {{4096, 4096}, {4000, 3000}, {1920, 1080}, {1024, 768}, {640, 480}, {2000, 400}};
    std::printf("%-11s %-6s %7s %6s %9s %9s\n", "photo", "colour", "factor", "span", "max diff", "> 1 level");
    for (const QSize size : sizes)
        for (const bool grey : {false, true}) {
            QImage photo = syntheticPhoto(size.width(), size.height());
            if (grey)
                photo = photo.convertToFormat(QImage::Format_Grayscale8);
            const QByteArray jpeg = jpegOf(photo, 90);
            Picture whole;
            decodeAnyPicture(jpeg, &whole);
            const std::vector<double> reference = stretchedGreys(whole.image);
            const double span = std::min(double(size.width()) / Width, double(size.height()) / Height);
            for (const int factor : {2, 4, 8}) {
                Picture shrunk;
                decodeAnyPicture(jpeg, &shrunk, PictureSize::Any, [factor](QSize) { return factor; });
                const std::vector<double> greys = stretchedGreys(shrunk.image);
                double largest = 0;
                int beyondOne = 0;
                for (std::size_t i = 0; i < greys.size(); ++i) {
                    const double difference = std::abs(greys[i] - reference[i]);
                    largest = std::max(largest, difference);
                    beyondOne += difference > 1.0;
                }
                std::printf("%4dx%-6d %-6s %7d %6.1f %9.2f %8.2f%%\n", size.width(), size.height(),
                            grey ? "grey" : "colour", factor, span, largest,
                            100.0 * beyondOne / greys.size());
            }
        }
    return 0;
}
