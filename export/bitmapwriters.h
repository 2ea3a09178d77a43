#pragma once

#include "export/bitmapformats.h"

#include <QByteArray>
#include <QString>

// One writer a format, each behind bitmapFormatText.
QString adafruitGfxText(const BitmapExport &request);
QString xbmText(const BitmapExport &request);
QString microPythonText(const BitmapExport &request);
QString lvglText(const BitmapExport &request);

// The headers of the formats that have one, each behind bitmapFormatHeader.
QString adafruitGfxHeader(const BitmapExport &request);
QString lvglHeader(const BitmapExport &request);

// What the writers share.

// The bytes as C hexadecimal numbers ("0x0f"), perLine on each line after lineStart, each line
// but the last ended by a comma.
QString cHexBytes(const QByteArray &bytes, int perLine, const QString &lineStart = QStringLiteral("\t"));

// The dimensions of a C array of the frames' bytes: "[SIZE]" for one frame, "[COUNT][SIZE]"
// for several.
QString cFramesDimensions(const QList<QByteArray> &frames);

// A C array of one frame's bytes (declaration "TYPE NAME[SIZE] ATTRIBUTES = {...};") or, for
// several frames, of a row of bytes a frame, each with its index in a comment.
QString cFramesArray(const QString &declaration, const QList<QByteArray> &frames, int perLine);
