#pragma once

#include "frames/picturefile.h"
#include "frames/picturerows.h"

#include <QByteArray>
#include <QImage>

// Decodes a PNG held in memory through libpng, told its limits: the size and the bytes of the
// decoded picture (MaxPngDecodedBytes) are judged from the header before any row is read, no ancillary
// chunk but the transparency is handed to the decoder, and every warning about the data is taken
// for damage. The picture comes in the format that keeps every stored sample: 16-bit samples stay
// 16-bit, transparency is kept. The rows go to rows as they are decoded, only one of them held
// here; on an error, the rows already taken are to be dropped.
// *declared, when given, receives the size the header declares as soon as it is read.
PictureError readPng(const QByteArray &data, PictureSize size, PictureRows &rows, QSize *declared = nullptr);
