#pragma once

#include "frames/picturefile.h"
#include "frames/picturerows.h"

#include <QByteArray>

// Whether the bytes start as a PBM picture does: "P1" (digits) or "P4" (bits), then a blank.
bool looksLikePbm(const QByteArray &head);

// Decodes a PBM picture, plain ("P1": a digit a pixel, 1 black) or raw ("P4": rows of whole
// bytes, the leftmost pixel in bit 7, a set bit black). The size is judged from the header
// before any pixel is read, and every row must be whole; what follows the picture (another
// picture of the file) is left unread. The rows go to rows as read, in Format_Mono, index 1 black;
// on an error, the rows already taken are to be dropped. *declared, when given, receives the
// declared size as soon as it is read.
PictureError readPbm(const QByteArray &data, PictureSize size, PictureRows &rows, QSize *declared = nullptr);
