#pragma once

#include "frames/picturefile.h"

#include <QByteArray>
#include <QImage>

// Decodes a BMP held in memory through Qt's decoder, once its headers are read here: the size is
// judged before any pixel is decoded, the pixel data must lie wholly inside the file (the decoder
// would fill what is missing with memory it never set), and a run-length stream must set every
// pixel, its rows cut to the picture's width. *out changes only on success.
// *declared, when given, receives the size the header declares as soon as it is read.
PictureError readBmp(const QByteArray &data, PictureSize size, QImage *out, QSize *declared = nullptr);
