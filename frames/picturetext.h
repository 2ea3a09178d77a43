#pragma once

#include "frames/picturefile.h"
#include "frames/picturerows.h"

#include <QByteArray>
#include <QList>
#include <QRgb>

#include <algorithm>
#include <optional>

// What the readers of pictures written as text share (XBM, PBM): a cursor over the bytes, the
// judgement of a declared size, and the two colours of a bitmap, a set bit black.
class PictureText {
public:
    explicit PictureText(const QByteArray &data) : data(data) {}

    bool atEnd() const { return at >= data.size(); }
    char peek() const { return atEnd() ? '\0' : data.at(at); }
    qsizetype position() const { return at; }
    void advance(qsizetype count = 1) { at = std::min(data.size(), at + count); }
    bool startsWith(const char *text) const;
    void skipSpaces();
    // Skips to the character after the next newline, or to the end.
    void skipLine();
    // A decimal number, or nothing where no digit stands; one of more than 9 digits reads as
    // Beyond, larger than any side the limits accept, so that no number overflows.
    std::optional<qint64> decimal();

    static constexpr qint64 Beyond = 1'000'000'000;

    const QByteArray &data;

private:
    qsizetype at = 0;
};

// The declared size against the sizes accepted: WrongSize, TooLarge, or None to read on.
PictureError judgeDeclaredSize(qint64 width, qint64 height, PictureSize size);

// Index 0 white, index 1 black: the colours of a bitmap whose set bits are ink.
QList<QRgb> inkColours();

// Starts rows for a one-bit picture and hands over each row as filled, in place where the
// consumer allows it.
class BitmapRowSender {
public:
    BitmapRowSender(PictureRows &rows, QSize size, QImage::Format format);
    bool started() const { return accepted; }
    // The row being filled: (width + 7) / 8 bytes, cleared.
    uchar *row(int y);
    void send(int y);

private:
    PictureRows &rows;
    QSize size;
    bool accepted = false;
    QByteArray scratch;
    uchar *current = nullptr;
};
