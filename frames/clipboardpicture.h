#pragma once

#include "frames/sourcepicture.h"

#include <QImage>

class QMimeData;

// The picture another program put on the clipboard, read from the bytes it offers in a format we
// read (PNG, JPEG, BMP, GIF) within the limits of pictures of any size, as a file would be: never
// decoded whole by the clipboard first, nor encoded again. A picture offered only as decoded
// pixels (copied in this program) is taken within the same limits. *out changes only on success.
SourcePictureError readClipboardPicture(const QMimeData *data, SourcePicture *out);

// The clipboard's picture to be shown as it is (a still picture), read within the same limits;
// null when there is none or it is beyond them.
QImage clipboardPictureToShow(const QMimeData *data);
