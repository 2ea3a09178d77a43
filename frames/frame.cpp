#include "frames/frame.h"

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace FrameGeometry;

namespace {

bool isOnDisplay(int x, int y)
{
    return x >= 0 && x < Width && y >= 0 && y < Height;
}

// qGray(r, g, b) is (11 r + 16 g + 5 b) / 32 rounded down, so it is below a threshold t exactly
// when the weighted sum 11 r + 16 g + 5 b is below 32 t. Comparing sums spares the division.
constexpr int RedWeight = 11;
constexpr int GreenWeight = 16;
constexpr int BlueWeight = 5;

// The weighted sum a lit pixel stays below. Grey levels run from 0 to 255: no threshold below 0
// lights anything and none above 256 lights more, so clamping changes no result and keeps the
// product in range.
int litLimit(int threshold)
{
    return 32 * std::clamp(threshold, 0, 256);
}

bool isLitColour(QRgb colour, int limit)
{
    return RedWeight * qRed(colour) + GreenWeight * qGreen(colour) + BlueWeight * qBlue(colour) < limit;
}

// The frame is built one page (8 rows) at a time: byte x holds column x of the whole width, bit k
// row 8 * page + k. The spare room past the display's width takes all 8 pixels of the last byte
// of a 1-bit scan line.
using PageColumns = std::array<std::uint8_t, 128>;
static_assert(std::tuple_size_v<PageColumns> >= 8 * ((Width + 7) / 8));

// The scan lines of one page of a picture: count rows (8, or fewer at the picture's foot).
struct PageLines {
    const uchar *first;
    qsizetype bytesPerLine;
    int count;
    const uchar *line(int k) const { return first + bytesPerLine * k; }
};

// Column x's byte of a page: bit k set when pixel x of row k is lit, as isLit(line, x) says.
template <typename IsLit> std::uint8_t columnByte(const PageLines &lines, int x, IsLit isLit)
{
    unsigned byte = 0;
    for (int k = 0; k < lines.count; ++k)
        byte |= unsigned(isLit(lines.line(k), x)) << k;
    return static_cast<std::uint8_t>(byte);
}

// Columns 0 to 60 of a page go to the first half of the frame, 61 to 121 to the second.
void storePage(Frame &frame, int page, const PageColumns &columns)
{
    std::uint8_t *left = frame.bytes.data() + HalfWidth * page;
    std::memcpy(left, columns.data(), HalfWidth);
    std::memcpy(left + HalfBytes, columns.data() + HalfWidth, HalfWidth);
}

// Builds a frame from the first height rows of a picture, whatever its pixel format:
// markPage(columns, lines) fills a page's column bytes from its scan lines.
template <typename MarkPage> Frame collectPages(const QImage &image, int height, MarkPage markPage)
{
    Frame frame;
    for (int page = 0; page * PageRows < height; ++page) {
        PageColumns columns{};
        const int firstRow = page * PageRows;
        markPage(columns, PageLines{image.constScanLine(firstRow), image.bytesPerLine(),
                                    std::min(PageRows, height - firstRow)});
        storePage(frame, page, columns);
    }
    return frame;
}

#ifdef __SSE2__
// Lit pixels among 16 32-bit pixels, 4 at a time: red and blue, masked into the two 16-bit halves
// of each pixel, are weighted and added by one multiply-add; green (weight 16) is shifted into
// place. Gives a byte of all ones for each lit pixel, zero for the others, with no branch.
__m128i litBytes16(const QRgb *pixels, int limit)
{
    static_assert(GreenWeight == 1 << 4);
    const __m128i redAndBlue = _mm_set1_epi32(0x00FF00FF);
    const __m128i weights = _mm_set1_epi32(RedWeight << 16 | BlueWeight);
    const __m128i greenTimes16 = _mm_set1_epi32(0xFF << 4);
    const __m128i limits = _mm_set1_epi32(limit);
    auto litLanes = [&](const QRgb *four) { // all ones in the 32-bit lane of each lit pixel
        const __m128i colours = _mm_loadu_si128(reinterpret_cast<const __m128i *>(four));
        const __m128i sum = _mm_add_epi32(_mm_madd_epi16(_mm_and_si128(colours, redAndBlue), weights),
                                          _mm_and_si128(_mm_srli_epi32(colours, 4), greenTimes16));
        return _mm_cmplt_epi32(sum, limits);
    };
    return _mm_packs_epi16(_mm_packs_epi32(litLanes(pixels), litLanes(pixels + 4)),
                           _mm_packs_epi32(litLanes(pixels + 8), litLanes(pixels + 12)));
}

// Fills the column bytes of the first count columns (a multiple of 16) of a page, 16 at a time.
void markRgb32Blocks(PageColumns &columns, const PageLines &lines, int count, int limit)
{
    for (int x = 0; x < count; x += 16) {
        __m128i bytes = _mm_setzero_si128();
        for (int k = 0; k < lines.count; ++k) {
            const __m128i lit = litBytes16(reinterpret_cast<const QRgb *>(lines.line(k)) + x, limit);
            bytes = _mm_or_si128(bytes, _mm_and_si128(lit, _mm_set1_epi8(static_cast<char>(1 << k))));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(columns.data() + x), bytes);
    }
}
#endif

// 32-bit pixels, red, green and blue read from each as stored (alpha ignored): 16 columns at a
// time where the processor allows, the rest one by one.
Frame fromRgb32(const QImage &image, int width, int height, int limit)
{
    return collectPages(image, height, [&](PageColumns &columns, const PageLines &lines) {
        int x = 0;
#ifdef __SSE2__
        x = width - width % 16;
        markRgb32Blocks(columns, lines, x, limit);
#endif
        for (; x < width; ++x)
            columns[x] = columnByte(lines, x, [limit](const uchar *line, int at) {
                return isLitColour(reinterpret_cast<const QRgb *>(line)[at], limit);
            });
    });
}

// Whether each palette index is lit (1) or not (0).
using LitTable = std::array<std::uint8_t, 256>;

// The colour an 8-bit picture's index stands for, as the toolkit's own conversion reads it: the
// colour table's entry (its alpha plays no part), black past its end, and the grey levels 0 to 255
// when there is no table at all (as in an 8-bit grey picture).
QRgb indexedColour(const QList<QRgb> &table, int index)
{
    return table.isEmpty() ? qRgb(index, index, index) : index < table.size() ? table[index] : qRgb(0, 0, 0);
}

LitTable indexedLitTable(const QList<QRgb> &table, int limit)
{
    LitTable lit{};
    for (int i = 0; i < int(lit.size()); ++i)
        lit[i] = isLitColour(indexedColour(table, i), limit);
    return lit;
}

// One byte per pixel: an index into lit.
Frame fromIndexed8(const QImage &image, int width, int height, const LitTable &lit)
{
    return collectPages(image, height, [&](PageColumns &columns, const PageLines &lines) {
        for (int x = 0; x < width; ++x)
            columns[x] = columnByte(lines, x, [&lit](const uchar *line, int at) { return lit[line[at]]; });
    });
}

// For each byte of a 1-bit scan line, its 8 pixels spread over 8 bytes in pixel order, each byte
// 0 or 1: the first pixel in the byte's high bit (Format_Mono) or in its low bit (MonoLSB).
using PixelSpread = std::array<std::uint64_t, 256>;

constexpr PixelSpread pixelSpread(bool firstInHighBit)
{
    PixelSpread spread{};
    for (unsigned bits = 0; bits < spread.size(); ++bits) {
        std::array<std::uint8_t, 8> pixels{};
        for (unsigned j = 0; j < pixels.size(); ++j)
            pixels[j] = (bits >> (firstInHighBit ? 7 - j : j)) & 1;
        spread[bits] = std::bit_cast<std::uint64_t>(pixels);
    }
    return spread;
}

constexpr PixelSpread HighBitFirst = pixelSpread(true);
constexpr PixelSpread LowBitFirst = pixelSpread(false);

// The colour of a 1-bit pixel: index 0 or 1 into the colour table where it has them, else black
// for index 0 and white for index 1, as the toolkit's own conversion reads them.
QRgb monoColour(const QList<QRgb> &table, int index)
{
    const QRgb defaults[] = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    return index < table.size() ? table[index] : defaults[index];
}

// One bit per pixel, eight to a byte. Which of the two colours are lit decides a byte's lit
// pixels at once; then the 8 pixels of a byte of each of the page's rows are placed in their 8
// column bytes.
Frame fromMono(const QImage &image, int width, int height, int limit)
{
    const QList<QRgb> table = image.colorTable();
    auto litMask = [&](int index) -> unsigned {
        return isLitColour(monoColour(table, index), limit) ? 0xFF : 0;
    };
    const unsigned clearMask = litMask(0);
    const unsigned setMask = litMask(1);
    const PixelSpread &spread = image.format() == QImage::Format_Mono ? HighBitFirst : LowBitFirst;
    return collectPages(image, height, [&](PageColumns &columns, const PageLines &lines) {
        for (int c = 0; c < (width + 7) / 8; ++c) {
            std::uint64_t eight = 0;
            for (int k = 0; k < lines.count; ++k) {
                const unsigned bits = lines.line(k)[c];
                eight |= spread[(bits & setMask) | (~bits & clearMask)] << k;
            }
            std::memcpy(columns.data() + 8 * c, &eight, sizeof eight);
        }
        // The last byte may hold bits past the width: padding, or pixels beyond the display.
        std::fill(columns.begin() + width, columns.end(), 0);
    });
}

// The part of image that a frame covers (at most its top-left 122 x 32 pixels) as 32-bit pixels
// whose red, green and blue are the colours the picture holds, for the pixel formats not read in
// place.
//
// Format_ARGB32 is not premultiplied, so a transparent pixel keeps its colour: a picture with a
// separate alpha channel keeps its red, green and blue. A premultiplied picture has already
// multiplied its colours by alpha; the conversion divides them back, which is exact for opaque
// pixels only, and a wholly transparent pixel has no colour left at all and reads as black.
QImage coveredArea(const QImage &image)
{
    const int width = std::min(image.width(), Width);
    const int height = std::min(image.height(), Height);
    // Cutting a larger picture first keeps the conversion small whatever its size.
    const QImage area =
        image.width() > Width || image.height() > Height ? image.copy(0, 0, width, height) : image;
    return area.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

Frame Frame::fromBytes(const std::uint8_t *data)
{
    Frame frame;
    std::memcpy(frame.bytes.data(), data, frame.bytes.size());
    return frame;
}

QByteArray Frame::toByteArray() const
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), Bytes);
}

bool Frame::isLit(int x, int y) const
{
    if (!isOnDisplay(x, y))
        return false;
    const PixelAddress at = pixelAddress(x, y);
    return (bytes[at.byte] & at.mask) != 0;
}

void Frame::setLit(int x, int y, bool lit)
{
    if (!isOnDisplay(x, y))
        return;
    const PixelAddress at = pixelAddress(x, y);
    if (lit)
        bytes[at.byte] |= at.mask;
    else
        bytes[at.byte] &= static_cast<std::uint8_t>(~at.mask);
}

QImage frameToImage(const Frame &frame, const QColor &background)
{
    enum : uchar { LitIndex = 0, UnlitIndex = 1 };
    QImage image(Width, Height, QImage::Format_Indexed8);
    // QColor::rgb() is always opaque, whatever alpha the colour carries.
    image.setColorTable({qRgb(0, 0, 0), background.rgb()});
    for (int y = 0; y < Height; ++y) {
        uchar *line = image.scanLine(y);
        // Row y is one bit of each byte of its page, in both halves of the frame. Testing it with a
        // mask, not a shift, lets the compiler handle 16 pixels at a time.
        const std::uint8_t *left = frame.bytes.data() + HalfWidth * (y / PageRows);
        const std::uint8_t *right = left + HalfBytes;
        const auto bit = static_cast<std::uint8_t>(1u << (y % PageRows));
        for (int x = 0; x < HalfWidth; ++x) {
            line[x] = (left[x] & bit) ? LitIndex : UnlitIndex;
            line[HalfWidth + x] = (right[x] & bit) ? LitIndex : UnlitIndex;
        }
    }
    return image;
}

Frame imageToFrame(const QImage &image, int threshold)
{
    // Pixels that a smaller picture lacks stay unlit: only what exists is read.
    const int width = std::min(image.width(), Width);
    const int height = std::min(image.height(), Height);
    const int limit = litLimit(threshold);
    switch (image.format()) {
    case QImage::Format_Invalid: // a null picture
        return {};
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return fromRgb32(image, width, height, limit);
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
        return fromIndexed8(image, width, height, indexedLitTable(image.colorTable(), limit));
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return fromMono(image, width, height, limit);
    default:
        return fromRgb32(coveredArea(image), width, height, limit);
    }
}

QString columnBits(std::uint8_t value)
{
    QString digits(PageRows, QLatin1Char('0'));
    for (int row = 0; row < PageRows; ++row)
        if (value & (1u << row))
            digits[row] = QLatin1Char('1');
    return digits;
}

std::optional<QPoint> displayPixelAt(const QRect &area, const QPoint &point)
{
    if (!area.contains(point))
        return std::nullopt;
    return QPoint(int(qint64(point.x() - area.left()) * Width / area.width()),
                  int(qint64(point.y() - area.top()) * Height / area.height()));
}

QRect shownRect(const QRect &area, const QRect &pixels)
{
    // Pixel i covers the points p with i <= p * Width / width < i + 1, which begin at the
    // rounded-up i * width / Width: the inverse of displayPixelAt at any scale.
    auto edgeX = [&](int i) { return area.left() + int((qint64(i) * area.width() + Width - 1) / Width); };
    auto edgeY = [&](int i) { return area.top() + int((qint64(i) * area.height() + Height - 1) / Height); };
    return QRect(QPoint(edgeX(pixels.left()), edgeY(pixels.top())),
                 QPoint(edgeX(pixels.right() + 1) - 1, edgeY(pixels.bottom() + 1) - 1));
}

int pictureGreyLevel(const QImage &picture, int x, int y)
{
    Q_ASSERT(picture.rect().contains(x, y));
    switch (picture.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return qGray(picture.pixel(x, y));
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
        return qGray(indexedColour(picture.colorTable(), picture.constScanLine(y)[x]));
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return qGray(monoColour(picture.colorTable(), picture.pixelIndex(x, y)));
    default:
        return qGray(picture.copy(x, y, 1, 1).convertToFormat(QImage::Format_ARGB32).pixel(0, 0));
    }
}
