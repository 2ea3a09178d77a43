#include "frames/encodepicture.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

// True for a picture of a two-colour table, such as a frame's picture.
bool hasTwoColourTable(const QImage &picture)
{
    return picture.format() == QImage::Format_Indexed8 && picture.colorCount() == 2;
}

// The same pixels one bit each, with the same two-colour table. Qt writes an 8-bit indexed
// picture of few colours as a BMP of four bits a pixel, a valid but rare depth that some common
// readers decode wrongly; one bit a pixel is what every reader knows. Built pixel by pixel, since
// Qt's own conversion to one bit would dither to black and white and lose the colours.
QImage oneBitPerPixel(const QImage &picture)
{
    QImage mono(picture.size(), QImage::Format_Mono);
    mono.setColorTable(picture.colorTable());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            mono.setPixel(x, y, uint(picture.pixelIndex(x, y)));
    return mono;
}

} // namespace

QByteArray encodePicture(const QImage &picture, const QByteArray &format, QString *errorString)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    const bool bmp = format.compare("BMP", Qt::CaseInsensitive) == 0;
    if (!writer.write(bmp && hasTwoColourTable(picture) ? oneBitPerPixel(picture) : picture)) {
        if (errorString)
            *errorString = writer.errorString();
        return {};
    }
    return buffer.data();
}
