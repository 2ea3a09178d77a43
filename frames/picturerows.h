#pragma once

#include <QImage>
#include <QList>
#include <QSize>

// Where a reader puts a picture's pixels as it decodes them. A consumer that only needs the
// picture brought down to the display takes each row as it comes, so a picture far larger than
// the display is never held whole.
class PictureRows {
public:
    virtual ~PictureRows() = default;

    // The picture's size and how its rows are laid out (colourTable for the indexed formats),
    // told once before any row. False refuses the picture: no row follows.
    virtual bool start(QSize size, QImage::Format format, const QList<QRgb> &colourTable) = 0;

    // count pixels of row y, the first in column x0 and the next ones dx columns apart. A picture
    // comes top to bottom with whole rows (x0 0, dx 1); an interlaced one in passes, each a part
    // of the rows and columns, so every pixel still comes exactly once.
    virtual void take(int y, int x0, int dx, const uchar *pixels, int count) = 0;

    // Where the reader may decode row y of a picture that comes whole row by row, in the format
    // told to start, so that take finds it in place and copies nothing; null to have it decoded
    // elsewhere. A consumer that keeps the picture answers with the row it keeps.
    virtual uchar *rowInPlace(int) { return nullptr; }
};

// count pixels laid out in format, converted to another: one row of a picture, never the whole.
QImage convertedRow(const uchar *pixels, int count, QImage::Format format, const QList<QRgb> &colourTable,
                    QImage::Format to);

// Hands a decoded picture over, top to bottom. False when the consumer refuses it.
bool sendPicture(const QImage &picture, PictureRows &rows);

// Keeps the rows as a whole picture, for the callers that need one, in the format they come in.
class PictureKeeper final : public PictureRows {
public:
    bool start(QSize size, QImage::Format format, const QList<QRgb> &colourTable) override;
    void take(int y, int x0, int dx, const uchar *pixels, int count) override;
    uchar *rowInPlace(int y) override;

    QImage picture;
};
