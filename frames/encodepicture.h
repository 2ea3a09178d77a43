#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Encodes a picture in memory as a file of format ("BMP" or "PNG", in any case). Returns the
// file's bytes, or an empty array (and the image writer's reason in errorString, if given) when
// the picture cannot be encoded. A picture of a two-colour table (a frame's picture) becomes a
// BMP of one bit a pixel with that two-entry colour table.
QByteArray encodePicture(const QImage &picture, const QByteArray &format, QString *errorString = nullptr);
