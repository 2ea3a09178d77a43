#pragma once

#include "frames/picturefile.h"
#include "frames/picturerows.h"

#include <QByteArray>

// Whether the bytes start as an XBM picture does: blanks and C comments, then "#define".
bool looksLikeXbm(const QByteArray &head);

// Decodes an XBM picture (C text: "#define NAME_width" and "NAME_height", then the bits, rows of
// whole bytes, the leftmost pixel in bit 0, or of 16-bit words in the oldest form). The size is
// judged from the defines before any value is read; every row is checked to be whole and no
// value to be left over. The rows go to rows as read, in Format_MonoLSB, index 1 (a set bit)
// black; on an error, the rows already taken are to be dropped. *declared, when given, receives
// the declared size as soon as it is read.
PictureError readXbm(const QByteArray &data, PictureSize size, PictureRows &rows, QSize *declared = nullptr);
