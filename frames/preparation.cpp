#include "frames/preparation.h"

#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace FrameGeometry;

namespace {

// The grey level of every display pixel, row after row: 0 black to 255 white, the scale of
// qGray but kept with its fraction, so that averages and diffused errors lose nothing.
using GreyFrame = std::array<float, Width * Height>;

float greyOf(int red, int green, int blue)
{
    return float(11 * red + 16 * green + 5 * blue) * (1.0f / 32.0f);
}

QImage oriented(const QImage &picture, const Preparation &preparation)
{
    QImage image = picture;
    if (preparation.rotation % 360 != 0)
        image = image.transformed(QTransform().rotate(preparation.rotation));
    if (preparation.flipHorizontal || preparation.flipVertical)
        image = image.mirrored(preparation.flipHorizontal, preparation.flipVertical);
    return image;
}

// A 122 x 32 picture's grey levels with alpha ignored, as the plain conversion reads them.
GreyFrame exactGreys(const QImage &picture)
{
    const bool readInPlace =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
    // Not premultiplied: a transparent pixel keeps the colour it stores.
    const QImage image = readInPlace ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    GreyFrame greys;
    for (int y = 0; y < Height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < Width; ++x)
            greys[y * Width + x] = greyOf(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
    }
    return greys;
}

// Which source pixels one display pixel covers along one axis, and how much of each.
struct Coverage {
    int first = 0;    // the first source pixel
    int count = 0;    // how many follow from first
    int weightAt = 0; // where their weights start in the axis's weight list
};

// Maps the source interval [start, start + length) onto count display pixels: each display
// pixel covers length / count source pixels and takes each one's share of that span. A whole
// enlargement factor puts every display pixel inside one source pixel, so pixel art stays sharp.
struct AxisMap {
    std::vector<Coverage> pixels;
    std::vector<float> weights;
    int firstSource = 0; // the first and last source pixels any display pixel reads
    int lastSource = 0;

    AxisMap(double start, double length, int count, int sourceSize)
    {
        const double step = length / count;
        firstSource = sourceSize;
        for (int i = 0; i < count; ++i) {
            const double low = start + i * step;
            const double high = low + step;
            Coverage coverage;
            coverage.first = std::clamp(int(std::floor(low)), 0, sourceSize - 1);
            const int last = std::clamp(int(std::ceil(high)) - 1, coverage.first, sourceSize - 1);
            coverage.weightAt = int(weights.size());
            for (int s = coverage.first; s <= last; ++s) {
                const double share = std::min(high, s + 1.0) - std::max(low, double(s));
                weights.push_back(float(std::max(share, 0.0) / step));
            }
            coverage.count = last - coverage.first + 1;
            pixels.push_back(coverage);
            firstSource = std::min(firstSource, coverage.first);
            lastSource = std::max(lastSource, last);
        }
    }
};

// The display rectangle a picture is drawn into and the part of the picture drawn there.
struct Placement {
    QRect target;
    QRectF source;
};

Placement placement(QSize picture, SizeMode size)
{
    const double width = picture.width();
    const double height = picture.height();
    const QRectF whole(0, 0, width, height);
    switch (size) {
    case SizeMode::Fit: {
        const double scale = std::min(Width / width, Height / height);
        const int w = std::clamp(int(std::lround(width * scale)), 1, Width);
        const int h = std::clamp(int(std::lround(height * scale)), 1, Height);
        return {QRect((Width - w) / 2, (Height - h) / 2, w, h), whole};
    }
    case SizeMode::Fill: {
        const double scale = std::max(Width / width, Height / height);
        const double w = Width / scale;
        const double h = Height / scale;
        return {QRect(0, 0, Width, Height), QRectF((width - w) / 2, (height - h) / 2, w, h)};
    }
    case SizeMode::Stretch:
    case SizeMode::Exact:
        break;
    }
    return {QRect(0, 0, Width, Height), whole};
}

// A source pixel's grey laid over the background (premultiplied colour plus the background's
// share of what the pixel leaves uncovered).
float overBackground(QRgb premultiplied, float background)
{
    return greyOf(qRed(premultiplied), qGreen(premultiplied), qBlue(premultiplied)) +
           float(255 - qAlpha(premultiplied)) * (1.0f / 255.0f) * background;
}

// Display pixels that show nothing of the picture: the margins of a fitted picture and the
// pixels that only wholly transparent source pixels cover. They stay unlit whatever the tones.
using BlankPixels = std::array<bool, Width * Height>;

// A picture brought to the display: each pixel's grey, and which pixels are blank.
struct Resampled {
    GreyFrame greys;
    BlankPixels blank;
};

// The picture resized onto the display with each display pixel the average of the source
// pixels it covers, over the background; the display outside the picture is background.
Resampled resampledGreys(const QImage &picture, SizeMode size, float background)
{
    const Placement place = placement(picture.size(), size);
    const AxisMap columns(place.source.x(), place.source.width(), place.target.width(), picture.width());
    const AxisMap rows(place.source.y(), place.source.height(), place.target.height(), picture.height());

    const QImage::Format format = picture.format();
    const bool readInPlace = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
    const QImage image = readInPlace ? picture : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);

    // Each source row is narrowed to the target's columns when a display row first needs it; a
    // row shared by two display rows is narrowed once. Only one row is held, so a very tall
    // picture costs no more memory than a short one.
    const int targetWidth = place.target.width();
    // Alongside the greys, whether any covered source pixel shows at all (a nonzero alpha).
    const std::size_t sourceWidth = std::size_t(columns.lastSource - columns.firstSource + 1);
    std::vector<float> line(sourceWidth);
    std::vector<bool> lineShows(sourceWidth);
    std::vector<float> narrowed(static_cast<std::size_t>(targetWidth));
    std::vector<bool> narrowedShows(static_cast<std::size_t>(targetWidth));
    int narrowedRow = -1;
    const auto narrow = [&](int y) {
        if (y == narrowedRow)
            return;
        narrowedRow = y;
        const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = columns.firstSource; x <= columns.lastSource; ++x) {
            line[x - columns.firstSource] = overBackground(pixels[x], background);
            lineShows[x - columns.firstSource] = qAlpha(pixels[x]) != 0;
        }
        for (int t = 0; t < targetWidth; ++t) {
            const Coverage &c = columns.pixels[t];
            const float *weight = columns.weights.data() + c.weightAt;
            const int first = c.first - columns.firstSource;
            float sum = 0;
            bool shows = false;
            for (int k = 0; k < c.count; ++k) {
                sum += weight[k] * line[first + k];
                shows = shows || (weight[k] > 0 && lineShows[first + k]);
            }
            narrowed[t] = sum;
            narrowedShows[t] = shows;
        }
    };

    Resampled resampled;
    resampled.greys.fill(background);
    resampled.blank.fill(true);
    for (int t = 0; t < place.target.height(); ++t) {
        const Coverage &c = rows.pixels[t];
        const int at = (place.target.y() + t) * Width + place.target.x();
        float *out = resampled.greys.data() + at;
        std::fill(out, out + targetWidth, 0.0f);
        for (int k = 0; k < c.count; ++k) {
            narrow(c.first + k);
            const float weight = rows.weights[c.weightAt + k];
            for (int x = 0; x < targetWidth; ++x) {
                out[x] += weight * narrowed[x];
                if (weight > 0 && narrowedShows[x])
                    resampled.blank[at + x] = false;
            }
        }
    }
    return resampled;
}

// The decision level of error diffusion: the middle of the grey scale, so that the share of lit
// pixels follows the grey level.
constexpr float MiddleGrey = 128.0f;
constexpr float White = 255.0f;

// Whether each display pixel is lit (1) or not (0), row after row.
using LitPixels = std::array<std::uint8_t, Width * Height>;

// The frame of those pixels: each column byte of a page gathers 8 rows at once.
Frame packed(const LitPixels &lit)
{
    Frame frame;
    for (int page = 0; page < Height / PageRows; ++page)
        for (int x = 0; x < Width; ++x) {
            unsigned byte = 0;
            for (int k = 0; k < PageRows; ++k)
                byte |= unsigned(lit[(page * PageRows + k) * Width + x]) << k;
            frame.bytes[pixelAddress(x, page * PageRows).byte] = static_cast<std::uint8_t>(byte);
        }
    return frame;
}

// One neighbour an error is passed to, and its share in sixteenths: dx is mirrored on rows run
// right to left.
struct ErrorShare {
    int dx;
    int dy;
    int sixteenths;
};

constexpr ErrorShare FloydSteinbergShares[] = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
// Three quarters of the error go on, which keeps contrast in light and dark areas.
constexpr ErrorShare AtkinsonShares[] = {{1, 0, 2}, {2, 0, 2}, {-1, 1, 2}, {0, 1, 2}, {1, 1, 2}, {0, 2, 2}};

// Error diffusion in serpentine order (even rows left to right, odd rows right to left), which
// keeps the error from drifting to one side in long diagonal streaks.
//
// Grey levels are held in 1/256 steps as integers, whose short additions keep the chain from one
// pixel to the next quick; the error for the next pixels along the row is carried in registers
// rather than written and read back. The rows sit in a buffer with two spare columns on each side
// and two spare rows below, which take the error that falls off the display, so the loop needs no
// bounds check.
template <const auto &Shares> LitPixels diffused(const GreyFrame &greys)
{
    constexpr int Scale = 256;
    constexpr int Margin = 2;
    constexpr int Stride = Width + 2 * Margin;
    std::array<int, Stride *(Height + Margin)> values{};
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            values[y * Stride + Margin + x] = int(greys[y * Width + x] * Scale + 0.5f);
    LitPixels lit;
    for (int y = 0; y < Height; ++y) {
        const bool leftToRight = y % 2 == 0;
        const int direction = leftToRight ? 1 : -1;
        int nextError = 0;      // owed to the next pixel along the row
        int afterNextError = 0; // owed to the one after
        for (int i = 0; i < Width; ++i) {
            const int x = leftToRight ? i : Width - 1 - i;
            int *value = values.data() + y * Stride + Margin + x;
            const int current = *value + nextError;
            const bool isLit = current < int(MiddleGrey) * Scale;
            lit[y * Width + x] = isLit;
            const int error = current - (isLit ? 0 : int(White) * Scale);
            nextError = afterNextError;
            afterNextError = 0;
            for (const ErrorShare &to : Shares) {
                const int share = error * to.sixteenths / 16;
                if (to.dy == 0)
                    (to.dx == 1 ? nextError : afterNextError) += share;
                else
                    value[to.dy * Stride + to.dx * direction] += share;
            }
        }
    }
    return lit;
}

// The recursive Bayer matrix of a side that is a power of 2: every rank 0 .. side^2 - 1 once, each
// 2 x 2 block ranked 0 2 / 3 1 and the blocks ranked alike one level up, so that every grey level
// lights its pixels as evenly spread as possible.
template <int Side> constexpr std::array<int, Side * Side> bayerRanks()
{
    std::array<int, Side * Side> ranks{};
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            int rank = 0;
            for (int bit = Side / 2, weight = 1; bit > 0; bit /= 2, weight *= 4)
                rank += weight * ((((x ^ y) & bit) ? 2 : 0) + ((y & bit) ? 1 : 0));
            ranks[y * Side + x] = rank;
        }
    return ranks;
}

// The grey level below which each place of the pattern is lit: (rank + 1/2) / side^2 of the scale.
template <int Side> constexpr std::array<float, Side * Side> bayerLevels()
{
    const std::array<int, Side *Side> ranks = bayerRanks<Side>();
    std::array<float, Side * Side> levels{};
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = (float(ranks[i]) + 0.5f) * (256.0f / (Side * Side));
    return levels;
}

// Ordered dithering: the pixel at (x, y) is lit when its grey is below the level of its place in
// the pattern. The pattern is fixed to the display, so a grey gives the same pixels in every frame.
template <int Side> LitPixels ordered(const GreyFrame &greys)
{
    static constexpr std::array<float, Side *Side> Levels = bayerLevels<Side>();
    LitPixels lit;
    for (int y = 0; y < Height; ++y) {
        const float *levels = Levels.data() + (y % Side) * Side;
        for (int x = 0; x < Width; ++x)
            lit[y * Width + x] = greys[y * Width + x] < levels[x % Side];
    }
    return lit;
}

LitPixels thresholded(const GreyFrame &greys, int threshold)
{
    LitPixels lit;
    for (std::size_t i = 0; i < lit.size(); ++i)
        lit[i] = greys[i] < float(threshold);
    return lit;
}

Frame toned(const GreyFrame &greys, const Preparation &preparation)
{
    switch (preparation.dithering) {
    case Dithering::FloydSteinberg:
        return packed(diffused<FloydSteinbergShares>(greys));
    case Dithering::Atkinson:
        return packed(diffused<AtkinsonShares>(greys));
    case Dithering::Bayer4:
        return packed(ordered<4>(greys));
    case Dithering::Bayer8:
        return packed(ordered<8>(greys));
    case Dithering::None:
        break;
    }
    return packed(thresholded(greys, preparation.threshold));
}

// The frame with every bit flipped: light pixels lit instead of dark ones.
void invert(Frame &frame)
{
    for (std::uint8_t &byte : frame.bytes)
        byte = static_cast<std::uint8_t>(~byte);
}

} // namespace

PreparationError prepareFrame(const QImage &picture, const Preparation &preparation, Frame *out)
{
    if (picture.isNull())
        return PreparationError::NoPicture;
    const QImage image = oriented(picture, preparation);
    Frame frame;
    if (preparation.size == SizeMode::Exact) {
        if (image.width() != Width || image.height() != Height)
            return PreparationError::WrongSize;
        frame = preparation.dithering == Dithering::None ? imageToFrame(image, preparation.threshold)
                                                         : toned(exactGreys(image), preparation);
        if (preparation.invert)
            invert(frame);
    } else {
        // Laid over white, transparency and margins come out unlit; with invert, over black, which
        // the inversion then leaves unlit too.
        const float background = preparation.invert ? 0.0f : White;
        const Resampled resampled = resampledGreys(image, preparation.size, background);
        frame = toned(resampled.greys, preparation);
        if (preparation.invert)
            invert(frame);
        // A threshold of 256, or 0 with invert, would light the background too.
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (resampled.blank[y * Width + x])
                    frame.setLit(x, y, false);
    }
    *out = frame;
    return PreparationError::None;
}
