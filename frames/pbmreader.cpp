#include "frames/pbmreader.h"

#include "frames/picturetext.h"

#include <cstring>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Blanks and comments ("#" to the end of the line) between the header's fields.
void skipHeaderBlanks(PictureText &text)
{
    for (text.skipSpaces(); text.peek() == '#'; text.skipSpaces())
        text.skipLine();
}

// The header's width or height: blanks, then a number. Nothing when none stands there.
std::optional<qint64> headerNumber(PictureText &text)
{
    if (!isBlank(text.peek()) && text.peek() != '#')
        return std::nullopt;
    skipHeaderBlanks(text);
    return text.decimal();
}

// A row of the plain form: a digit a pixel, blanks anywhere between them.
bool readPlainRow(PictureText &text, uchar *row, int width)
{
    for (int x = 0; x < width; ++x) {
        text.skipSpaces();
        const char digit = text.peek();
        if (digit != '0' && digit != '1')
            return false;
        if (digit == '1')
            row[x / 8] = uchar(row[x / 8] | (0x80 >> (x % 8)));
        text.advance();
    }
    return true;
}

} // namespace

bool looksLikePbm(const QByteArray &head)
{
    return head.size() >= 3 && head.at(0) == 'P' && (head.at(1) == '1' || head.at(1) == '4') &&
           (isBlank(head.at(2)) || head.at(2) == '#');
}

PictureError readPbm(const QByteArray &data, PictureSize size, PictureRows &rows, QSize *declared)
{
    if (!looksLikePbm(data))
        return PictureError::Corrupt;
    const bool plain = data.at(1) == '1';
    PictureText text(data);
    text.advance(2);
    const std::optional<qint64> width = headerNumber(text);
    const std::optional<qint64> height = width ? headerNumber(text) : std::nullopt;
    // A single blank ends the header of the raw form; its bits start right after.
    if (!height || *width <= 0 || *height <= 0 || !isBlank(text.peek()))
        return PictureError::Corrupt;
    text.advance();
    if (declared && *width < PictureText::Beyond && *height < PictureText::Beyond)
        *declared = QSize(int(*width), int(*height));
    if (const PictureError judged = judgeDeclaredSize(*width, *height, size); judged != PictureError::None)
        return judged;

    const QSize pictureSize{int(*width), int(*height)};
    const int rowBytes = (pictureSize.width() + 7) / 8;
    if (!plain && data.size() - text.position() < qint64(rowBytes) * pictureSize.height())
        return PictureError::Corrupt;
    BitmapRowSender sender(rows, pictureSize, QImage::Format_Mono);
    if (!sender.started())
        return PictureError::TooLarge;
    for (int y = 0; y < pictureSize.height(); ++y) {
        uchar *row = sender.row(y);
        if (plain) {
            if (!readPlainRow(text, row, pictureSize.width()))
                return PictureError::Corrupt;
        } else {
            std::memcpy(row, data.constData() + text.position(), std::size_t(rowBytes));
            text.advance(rowBytes);
        }
        sender.send(y);
    }
    return PictureError::None;
}
