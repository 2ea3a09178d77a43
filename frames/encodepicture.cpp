#include "frames/encodepicture.h"

#include <QBuffer>
#include <QImageWriter>

QByteArray encodePicture(const QImage &picture, const QByteArray &format, QString *errorString)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture)) {
        if (errorString)
            *errorString = writer.errorString();
        return {};
    }
    return buffer.data();
}
