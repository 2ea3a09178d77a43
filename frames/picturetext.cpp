/*
 * Moves a cursor through picture text and passes one-bit rows on to a consumer. The text methods
 * share one position, which stops at the end of the data. For rows, construction announces the
 * picture, then each row is obtained with row, filled and passed on with send.
 */
#include "frames/picturetext.h"

#include "frames/frame.h"

#include <cstring>

bool PictureText::startsWith(const char *text) const
{
    const qsizetype length = qsizetype(std::strlen(text));
    return data.size() - at >= length && std::memcmp(data.constData() + at, text, std::size_t(length)) == 0;
}

void PictureText::skipSpaces()
{
    while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r' ||
                        peek() == '\v' || peek() == '\f'))
        advance();
}

void PictureText::skipLine()
{
    const qsizetype newline = data.indexOf('\n', at);
    at = newline < 0 ? data.size() : newline + 1;
}

std::optional<qint64> PictureText::decimal()
{
    qint64 value = 0;
    int digits = 0;
    while (peek() >= '0' && peek() <= '9') {
        // Digits past the ninth are consumed but not accumulated: 1234567890 stops at 123456789,
        // yet returns Beyond with the cursor after the 0.
        if (++digits <= 9)
            value = value * 10 + (peek() - '0');
        advance();
    }
    if (digits == 0)
        return std::nullopt;
    return digits > 9 ? Beyond : value;
}

PictureError judgeDeclaredSize(qint64 width, qint64 height, PictureSize size)
{
    if (size == PictureSize::Display)
        return width == FrameGeometry::Width && height == FrameGeometry::Height ? PictureError::None
                                                                                : PictureError::WrongSize;
    return withinPictureLimits(width, height) ? PictureError::None : PictureError::TooLarge;
}

QList<QRgb> inkColours()
{
    return {qRgb(255, 255, 255), qRgb(0, 0, 0)};
}

BitmapRowSender::BitmapRowSender(PictureRows &rows, QSize size, QImage::Format format)
    : rows(rows), size(size), scratch((size.width() + 7) / 8, '\0')
{
    accepted = rows.start(size, format, inkColours());
}

uchar *BitmapRowSender::row(int y)
{
    // Asked anew for each row, since the consumer may answer with a different address or null.
    current = rows.rowInPlace(y);
    if (!current)
        current = reinterpret_cast<uchar *>(scratch.data());
    // Callers need only set ink bits; at width 122 this clears 16 bytes, including six padding
    // bits.
    std::memset(current, 0, std::size_t(scratch.size()));
    return current;
}

void BitmapRowSender::send(int y)
{
    rows.take(y, 0, 1, current, size.width());
}
