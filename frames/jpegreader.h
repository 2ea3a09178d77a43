#pragma once

#include "frames/picturefile.h"
#include "frames/picturerows.h"

#include <QByteArray>
#include <QImage>

// Decodes a JPEG held in memory through libjpeg, told its limits: the size is judged from the
// header before any scan is decoded, the number of scans and the decoder's memory are bounded,
// and every warning about damaged data is taken for damage (libjpeg would fill what is missing
// with grey). The picture is scaled down by the factor shrinking gives for its size (1, 2, 4 or
// 8) while its blocks are decoded. The rows go to rows as they are decoded, only one of them
// held here; on an error, the rows already taken are to be dropped.
// *declared, when given, receives the size the header declares as soon as it is read.
PictureError readJpeg(const QByteArray &data, PictureSize size, PictureRows &rows, const Shrinking &shrinking = {},
                      QSize *declared = nullptr);
