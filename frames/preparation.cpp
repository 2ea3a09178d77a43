#include "frames/preparation.h"

#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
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

// Which source pixels one display pixel covers along one axis, and how much of each: all of
// the ones between the first and the last, which may be covered in part.
struct Coverage {
    int first = 0; // the first source pixel
    int count = 0; // how many follow from first
    float firstShare = 0;
    float innerShare = 0;
    float lastShare = 0;

    float share(int k) const { return k == 0 ? firstShare : k == count - 1 ? lastShare : innerShare; }
};

// Maps the interval [start, start + length) of one axis of the source picture onto count display
// pixels: each display pixel covers length / count source pixels and takes each one's share of
// that span. A whole enlargement factor puts every display pixel inside one source pixel, so pixel
// art stays sharp.
struct AxisMap {
    std::vector<Coverage> pixels;

    AxisMap() = default;

    AxisMap(double start, double length, int count, int sourceSize)
    {
        const double step = length / count;
        const auto shareOf = [step](double low, double high, int s) {
            return float(std::max(std::min(high, s + 1.0) - std::max(low, double(s)), 0.0) / step);
        };
        for (int i = 0; i < count; ++i) {
            const double low = start + i * step;
            const double high = low + step;
            Coverage coverage;
            coverage.first = std::clamp(int(std::floor(low)), 0, sourceSize - 1);
            const int last = std::clamp(int(std::ceil(high)) - 1, coverage.first, sourceSize - 1);
            coverage.count = last - coverage.first + 1;
            coverage.firstShare = shareOf(low, high, coverage.first);
            coverage.innerShare = coverage.count > 2 ? shareOf(low, high, coverage.first + 1) : 0;
            coverage.lastShare = shareOf(low, high, last);
            pixels.push_back(coverage);
        }
    }
};

Placement placement(QSize picture, SizeMode size)
{
    return placementOn(picture, size, QSize(Width, Height));
}

} // namespace

QImage orientedPicture(const QImage &picture, const Preparation &preparation)
{
    return oriented(picture, preparation);
}

Placement placementOn(QSize picture, SizeMode size, QSize display)
{
    const int displayWidth = display.width();
    const int displayHeight = display.height();
    const double width = picture.width();
    const double height = picture.height();
    const QRectF whole(0, 0, width, height);
    switch (size) {
    case SizeMode::Fit: {
        const double scale = std::min(displayWidth / width, displayHeight / height);
        const int w = std::clamp(int(std::lround(width * scale)), 1, displayWidth);
        const int h = std::clamp(int(std::lround(height * scale)), 1, displayHeight);
        return {QRect((displayWidth - w) / 2, (displayHeight - h) / 2, w, h), whole};
    }
    case SizeMode::Fill: {
        const double scale = std::max(displayWidth / width, displayHeight / height);
        const double w = displayWidth / scale;
        const double h = displayHeight / scale;
        return {QRect(0, 0, displayWidth, displayHeight), QRectF((width - w) / 2, (height - h) / 2, w, h)};
    }
    case SizeMode::Stretch:
    case SizeMode::Exact:
        break;
    }
    return {QRect(0, 0, displayWidth, displayHeight), whole};
}

namespace {

// Display pixels that show nothing of the picture: the margins of a fitted picture and the
// pixels that only wholly transparent source pixels cover. They stay unlit whatever the tones.
using BlankPixels = std::array<bool, Width * Height>;

// A resized picture laid on the display, turned and flipped: each pixel's grey over black and
// the share of it the picture leaves uncovered (all of it in a margin), and which pixels are blank.
struct Resampled {
    GreyFrame overBlack;
    GreyFrame uncovered;
    BlankPixels blank;
};

// How the display's axes run in the source picture once it is turned: whether the display's
// columns follow the source's rows (a quarter turn), and whether each axis runs backwards.
struct AxesInSource {
    bool swapped = false;
    bool columnsReversed = false; // along the source's x axis
    bool rowsReversed = false;    // along the source's y axis
};

AxesInSource axesInSource(const Preparation &preparation)
{
    const int rotation = ((preparation.rotation % 360) + 360) % 360;
    AxesInSource axes;
    axes.swapped = rotation == 90 || rotation == 270;
    // The turned picture's x axis is the source's x (0, 180 degrees) or y (90, 270), and so on.
    const bool flipAlongSourceX = axes.swapped ? preparation.flipVertical : preparation.flipHorizontal;
    const bool flipAlongSourceY = axes.swapped ? preparation.flipHorizontal : preparation.flipVertical;
    axes.columnsReversed = (rotation == 180 || rotation == 270) != flipAlongSourceX;
    axes.rowsReversed = (rotation == 90 || rotation == 180) != flipAlongSourceY;
    return axes;
}

// The picture's greys laid over the background.
GreyFrame overBackground(const Resampled &picture, float background)
{
    GreyFrame greys;
    for (std::size_t i = 0; i < greys.size(); ++i)
        greys[i] = picture.overBlack[i] + background * picture.uncovered[i];
    return greys;
}

// The picture's greys with the tone adjusted, laid over the background: the adjustment reaches
// the picture's own colour only (its grey over black divided by how much of the pixel it
// covers), and the uncovered share (margin, transparency) stays background.
GreyFrame adjustedGreys(const Resampled &picture, const ToneAdjustment &tone, float background)
{
    std::array<float, Width * Height> coverage;
    std::vector<float> colours;
    std::vector<int> covered;
    for (int i = 0; i < Width * Height; ++i) {
        coverage[i] = 1.0f - picture.uncovered[i];
        if (coverage[i] > 1.0f / 255.0f) {
            colours.push_back(picture.overBlack[i] / coverage[i]);
            covered.push_back(i);
        }
    }
    adjustTone(colours, tone);
    GreyFrame greys;
    greys.fill(background);
    for (std::size_t k = 0; k < covered.size(); ++k) {
        const int i = covered[k];
        greys[i] = coverage[i] * colours[k] + (1.0f - coverage[i]) * background;
    }
    return greys;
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
template <const auto &Shares> void diffuse(const float *greys, int width, int height, std::uint8_t *lit)
{
    constexpr int Scale = 256;
    constexpr int Margin = 2;
    const int stride = width + 2 * Margin;
    std::vector<int> values(std::size_t(stride * (height + Margin)), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            values[y * stride + Margin + x] = int(greys[y * width + x] * Scale + 0.5f);
    for (int y = 0; y < height; ++y) {
        const bool leftToRight = y % 2 == 0;
        const int direction = leftToRight ? 1 : -1;
        int nextError = 0;      // owed to the next pixel along the row
        int afterNextError = 0; // owed to the one after
        for (int i = 0; i < width; ++i) {
            const int x = leftToRight ? i : width - 1 - i;
            int *value = values.data() + y * stride + Margin + x;
            const int current = *value + nextError;
            const bool isLit = current < int(MiddleGrey) * Scale;
            lit[y * width + x] = isLit;
            const int error = current - (isLit ? 0 : int(White) * Scale);
            nextError = afterNextError;
            afterNextError = 0;
            for (const ErrorShare &to : Shares) {
                const int share = error * to.sixteenths / 16;
                if (to.dy == 0)
                    (to.dx == 1 ? nextError : afterNextError) += share;
                else
                    value[to.dy * stride + to.dx * direction] += share;
            }
        }
    }
}

template <const auto &Shares> LitPixels diffused(const GreyFrame &greys)
{
    LitPixels lit;
    diffuse<Shares>(greys.data(), Width, Height, lit.data());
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
template <int Side> void order(const float *greys, int width, int height, std::uint8_t *lit)
{
    static constexpr std::array<float, Side *Side> Levels = bayerLevels<Side>();
    for (int y = 0; y < height; ++y) {
        const float *levels = Levels.data() + (y % Side) * Side;
        for (int x = 0; x < width; ++x)
            lit[y * width + x] = greys[y * width + x] < levels[x % Side];
    }
}

template <int Side> LitPixels ordered(const GreyFrame &greys)
{
    LitPixels lit;
    order<Side>(greys.data(), Width, Height, lit.data());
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

std::vector<std::uint8_t> litPixels(std::span<const float> greys, QSize size, const Preparation &preparation)
{
    Q_ASSERT(greys.size() == std::size_t(size.width() * size.height()));
    std::vector<std::uint8_t> lit(greys.size());
    const int width = size.width();
    const int height = size.height();
    switch (preparation.dithering) {
    case Dithering::FloydSteinberg:
        diffuse<FloydSteinbergShares>(greys.data(), width, height, lit.data());
        break;
    case Dithering::Atkinson:
        diffuse<AtkinsonShares>(greys.data(), width, height, lit.data());
        break;
    case Dithering::Bayer4:
        order<4>(greys.data(), width, height, lit.data());
        break;
    case Dithering::Bayer8:
        order<8>(greys.data(), width, height, lit.data());
        break;
    case Dithering::None:
        for (std::size_t i = 0; i < lit.size(); ++i)
            lit[i] = greys[i] < float(preparation.threshold);
        break;
    }
    return lit;
}

int shrinkingFor(QSize picture, const Preparation &preparation, QSize display)
{
    const QSize turned = axesInSource(preparation).swapped ? picture.transposed() : picture;
    // source pixels a display pixel spans
    const double across = double(turned.width()) / display.width();
    const double down = double(turned.height()) / display.height();
    double spanned = 1;
    switch (preparation.size) {
    case SizeMode::Fit:
        spanned = std::max(across, down);
        break;
    case SizeMode::Fill:
    case SizeMode::Stretch:
        spanned = std::min(across, down);
        break;
    case SizeMode::Exact:
        return 1;
    }
    int factor = 1;
    while (factor < 8 && 2 * factor * MinSourcePixelsShrunk <= spanned)
        factor *= 2;
    return factor;
}

ResizingChoice resizingChoice(const Preparation &preparation)
{
    return {preparation.size, axesInSource(preparation).swapped};
}

namespace {

// The resized picture laid on the display: each cell goes to its place once the half turn and the
// flips have reversed the axes they reverse; every display pixel outside the placement is blank.
Resampled laidOnDisplay(const ResizedPicture &picture, const AxesInSource &axes)
{
    Resampled result;
    result.overBlack.fill(0.0f);
    result.uncovered.fill(1.0f);
    result.blank.fill(true);
    const int width = picture.cells.width();
    const int height = picture.cells.height();
    for (int u = 0; u < height; ++u)
        for (int t = 0; t < width; ++t) {
            const int column = axes.columnsReversed ? width - 1 - t : t;
            const int row = axes.rowsReversed ? height - 1 - u : u;
            const QPoint at = axes.swapped ? QPoint(row, column) : QPoint(column, row);
            const std::size_t display =
                std::size_t((picture.placement.y() + at.y()) * Width + picture.placement.x() + at.x());
            const std::size_t cell = std::size_t(u) * std::size_t(width) + std::size_t(t);
            result.overBlack[display] = picture.overBlack[cell];
            result.uncovered[display] = picture.uncovered[cell];
            result.blank[display] = !picture.shows[cell];
        }
    return result;
}

} // namespace

Frame resizedFrame(const ResizedPicture &picture, const Preparation &preparation)
{
    Q_ASSERT(picture.choice == resizingChoice(preparation));
    const Resampled resampled = laidOnDisplay(picture, axesInSource(preparation));
    // Laid over white, transparency and margins come out unlit; with invert, over black, which
    // the inversion then leaves unlit too.
    const float background = preparation.invert ? 0.0f : White;
    const GreyFrame greys = preparation.tone.isNeutral()
                                ? overBackground(resampled, background)
                                : adjustedGreys(resampled, preparation.tone, background);
    Frame frame = toned(greys, preparation);
    if (preparation.invert)
        invert(frame);
    // A threshold of 256, or 0 with invert, would light the background too.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (resampled.blank[std::size_t(y * Width + x)])
                frame.setLit(x, y, false);
    return frame;
}

namespace {

// A picture resized for the display a row at a time, along its own axes, under one choice: each
// source row that some display pixel covers is narrowed to the target's columns once, over black
// and as the share it leaves uncovered, and added, by its share, into the sums of the target rows
// that cover it. A row adds into the same sums in the same order whether the picture comes whole
// or row by row; only an interlaced picture, whose rows come out of order, adds in another order.
struct Resizing {
    AxisMap columns;        // along the source's x axis
    AxisMap rows;           // along the source's y axis
    ResizedPicture picture; // the sums
    std::vector<float> narrowedOverBlack;
    std::vector<float> narrowedUncovered;
    std::vector<bool> narrowedShows;

    Resizing(ResizingChoice choice, QSize size)
    {
        picture.choice = choice;
        const bool swapped = choice.quarterTurned;
        const QSize turned = swapped ? size.transposed() : size;
        const Placement place = placement(turned, choice.size);
        const QRectF &turnedSource = place.source;
        const QRectF source =
            swapped ? QRectF(turnedSource.y(), turnedSource.x(), turnedSource.height(), turnedSource.width())
                    : turnedSource;
        picture.placement = place.target;
        picture.cells = swapped ? place.target.size().transposed() : place.target.size();
        const QSize &target = picture.cells;
        columns = AxisMap(source.x(), source.width(), target.width(), size.width());
        rows = AxisMap(source.y(), source.height(), target.height(), size.height());
        const std::size_t cells = std::size_t(target.width()) * std::size_t(target.height());
        picture.overBlack.assign(cells, 0.0f);
        picture.uncovered.assign(cells, 0.0f);
        picture.shows.assign(cells, false);
        narrowedOverBlack.assign(std::size_t(target.width()), 0.0f);
        narrowedUncovered.assign(std::size_t(target.width()), 0.0f);
        narrowedShows.assign(std::size_t(target.width()), false);
    }

    // The target rows that cover source row y: a run of them, found by halving, since the rows
    // they cover follow one another. An empty run: the row is cropped away.
    std::pair<int, int> targetRowsCovering(int y) const
    {
        const int count = picture.cells.height();
        int low = 0;
        int high = count;
        while (low < high) { // the first whose last source row is y or after
            const int middle = (low + high) / 2;
            const Coverage &c = rows.pixels[std::size_t(middle)];
            if (c.first + c.count - 1 < y)
                low = middle + 1;
            else
                high = middle;
        }
        int end = low;
        while (end < count && rows.pixels[std::size_t(end)].first <= y)
            ++end;
        return {low, end};
    }

    void startRow()
    {
        std::fill(narrowedOverBlack.begin(), narrowedOverBlack.end(), 0.0f);
        std::fill(narrowedUncovered.begin(), narrowedUncovered.end(), 0.0f);
        std::fill(narrowedShows.begin(), narrowedShows.end(), false);
    }

    // Adds the piece's pixels (pixels i0 to i1 of the row, in columns x0 + i * dx) into each
    // target column that covers them. Whole: the row's pixels are its columns 0 onward. A column's
    // inner pixels all take the same share: their greys and alphas are summed as whole numbers,
    // exactly, and the share applied once; only its first and last pixels are weighed one by one.
    template <bool Whole> void narrowPiece(const QRgb *piece, int x0, int dx, int i0, int i1)
    {
        const int step = Whole ? 1 : dx; // between the column's pixels that come in this pass
        for (int t = 0; t < picture.cells.width(); ++t) {
            const Coverage &c = columns.pixels[std::size_t(t)];
            // k runs over the column's covered pixels that stand in one of the piece's columns.
            const int firstTaken = Whole ? 0 : ((x0 - c.first) % dx + dx) % dx;
            const int end = std::min(c.count, x0 + (i1 - 1) * dx - c.first + 1);
            int k = std::max(firstTaken, x0 + i0 * dx - c.first);
            if (k >= end)
                continue;
            const auto pixelAt = [&](int at) -> const QRgb & {
                return piece[(Whole ? c.first + at : (c.first + at - x0) / dx) - i0];
            };
            float overBlack = narrowedOverBlack[std::size_t(t)];
            float uncovered = narrowedUncovered[std::size_t(t)];
            bool covered = narrowedShows[std::size_t(t)];
            const auto addWeighed = [&](int at) {
                const float share = c.share(at);
                const QRgb pixel = pixelAt(at);
                overBlack += share * greyOf(qRed(pixel), qGreen(pixel), qBlue(pixel));
                uncovered += share * (float(255 - qAlpha(pixel)) * (1.0f / 255.0f));
                covered = covered || (share > 0 && qAlpha(pixel) != 0);
            };
            if (k == 0) {
                addWeighed(0);
                k += step;
            }
            if (const int innerEnd = std::min(end, c.count - 1); k < innerEnd) {
                const int n = (innerEnd - k + step - 1) / step;
                const QRgb *pixels = &pixelAt(k);
                // A piece's sums stay within an int: 4096 pixels of at most 32 x 255.
                int greys = 0;
                int transparency = 0;
                int alphas = 0;
                for (int j = 0; j < n; ++j) {
                    const QRgb pixel = pixels[j];
                    greys += 11 * qRed(pixel) + 16 * qGreen(pixel) + 5 * qBlue(pixel);
                    transparency += 255 - qAlpha(pixel);
                    alphas |= qAlpha(pixel);
                }
                overBlack += c.innerShare * (float(greys) * (1.0f / 32.0f));
                uncovered += c.innerShare * (float(transparency) * (1.0f / 255.0f));
                covered = covered || (c.innerShare > 0 && alphas != 0);
                k += n * step;
            }
            if (k < end) // the column's last pixel
                addWeighed(k);
            narrowedOverBlack[std::size_t(t)] = overBlack;
            narrowedUncovered[std::size_t(t)] = uncovered;
            narrowedShows[std::size_t(t)] = covered;
        }
    }

    // Adds the narrowed row y into the target rows that cover it.
    void addRow(int y, std::pair<int, int> targetRows)
    {
        const int width = picture.cells.width();
        for (int u = targetRows.first; u < targetRows.second; ++u) {
            const Coverage &c = rows.pixels[std::size_t(u)];
            const float share = c.share(y - c.first);
            const std::size_t cell = std::size_t(u) * std::size_t(width);
            for (int t = 0; t < width; ++t) {
                picture.overBlack[cell + std::size_t(t)] += share * narrowedOverBlack[std::size_t(t)];
                picture.uncovered[cell + std::size_t(t)] += share * narrowedUncovered[std::size_t(t)];
            }
            if (share > 0)
                for (int t = 0; t < width; ++t)
                    if (narrowedShows[std::size_t(t)])
                        picture.shows[cell + std::size_t(t)] = true;
        }
    }
};

} // namespace

// The rows as they come, converted a piece at a time and handed to the resizing of each choice.
struct PreparedRows::Reading {
    QList<ResizingChoice> choices;
    std::vector<Resizing> resizings; // one a choice, once started
    int contrastSought = 0; // grey levels between the darkest and lightest pixels shown; 0: none sought
    bool contrastFound = false;
    int darkest = 255; // of the pixels shown, until the contrast sought is found
    int lightest = 0;

    QImage::Format format = QImage::Format_Invalid;
    QList<QRgb> colourTable;
    int sourceWidth = 0;
    QImage converted;                            // the piece of a row being taken, premultiplied
    std::vector<std::pair<int, int>> targetRows; // of the row being taken, a resizing each

    // Pixels of a row in a format read in place: 32-bit premultiplied, or opaque RGB. Only these
    // are converted, never the picture.
    const QRgb *premultiplied(const uchar *pixels, int count)
    {
        if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied)
            return reinterpret_cast<const QRgb *>(pixels);
        converted = convertedRow(pixels, count, format, colourTable, QImage::Format_ARGB32_Premultiplied);
        return reinterpret_cast<const QRgb *>(converted.constScanLine(0));
    }

    void measureContrast(const QRgb *pixels, int count)
    {
        for (int i = 0; i < count; ++i) {
            const int alpha = qAlpha(pixels[i]);
            if (alpha == 0)
                continue;
            const int grey = qGray(alpha == 255 ? pixels[i] : qUnpremultiply(pixels[i]));
            darkest = std::min(darkest, grey);
            lightest = std::max(lightest, grey);
        }
        contrastFound = lightest - darkest >= contrastSought;
    }

    bool measuring() const { return contrastSought > 0 && !contrastFound; }

    // A row is converted and narrowed a piece at a time, so that a row of millions of pixels is
    // never converted whole; each target column still adds its pixels in the same order. A piece
    // holds a multiple of 8 pixels, so that one of a 1-bit row starts on a byte.
    static constexpr int PiecePixels = 4096;

    void take(int y, int x0, int dx, const uchar *pixels, int count)
    {
        bool shown = false; // else cropped away: nothing on the display shows the row
        for (std::size_t r = 0; r < resizings.size(); ++r) {
            targetRows[r] = resizings[r].targetRowsCovering(y);
            shown = shown || targetRows[r].first != targetRows[r].second;
        }
        if (!shown && !measuring())
            return;
        for (Resizing &resizing : resizings)
            resizing.startRow();
        const bool whole = x0 == 0 && dx == 1 && count == sourceWidth;
        const int depth = QImage::toPixelFormat(format).bitsPerPixel();
        for (int i0 = 0; i0 < count; i0 += PiecePixels) {
            const int i1 = std::min(count, i0 + PiecePixels);
            const QRgb *piece = premultiplied(pixels + std::size_t(i0) * std::size_t(depth) / 8, i1 - i0);
            if (measuring())
                measureContrast(piece, i1 - i0);
            for (std::size_t r = 0; r < resizings.size(); ++r) {
                if (targetRows[r].first == targetRows[r].second)
                    continue;
                if (whole)
                    resizings[r].narrowPiece<true>(piece, x0, dx, i0, i1);
                else
                    resizings[r].narrowPiece<false>(piece, x0, dx, i0, i1);
            }
        }
        for (std::size_t r = 0; r < resizings.size(); ++r)
            resizings[r].addRow(y, targetRows[r]);
    }
};

PreparedRows::PreparedRows(const Preparation &preparation, int contrastSought)
    : PreparedRows(QList<ResizingChoice>{resizingChoice(preparation)}, contrastSought)
{
    Q_ASSERT(preparation.size != SizeMode::Exact);
    this->preparation = preparation;
}

PreparedRows::PreparedRows(const QList<ResizingChoice> &choices, int contrastSought)
    : reading(std::make_unique<Reading>())
{
    reading->choices = choices;
    reading->contrastSought = contrastSought;
}

PreparedRows::~PreparedRows() = default;

bool PreparedRows::start(QSize size, QImage::Format format, const QList<QRgb> &colourTable)
{
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return false;
    reading->format = format;
    reading->colourTable = colourTable;
    reading->sourceWidth = size.width();
    reading->resizings.clear();
    for (const ResizingChoice choice : std::as_const(reading->choices))
        reading->resizings.emplace_back(choice, size);
    reading->targetRows.assign(reading->resizings.size(), {0, 0});
    return true;
}

void PreparedRows::take(int y, int x0, int dx, const uchar *pixels, int count)
{
    reading->take(y, x0, dx, pixels, count);
}

Frame PreparedRows::frame() const
{
    return resizedFrame(reading->resizings.front().picture, preparation);
}

QList<ResizedPicture> PreparedRows::resized() const
{
    QList<ResizedPicture> pictures;
    for (const Resizing &resizing : reading->resizings)
        pictures.append(resizing.picture);
    return pictures;
}

bool PreparedRows::hasContrast() const
{
    return reading->contrastFound;
}

PreparationError prepareFrame(const QImage &picture, const Preparation &preparation, Frame *out)
{
    if (picture.isNull())
        return PreparationError::NoPicture;
    Frame frame;
    if (preparation.size == SizeMode::Exact) {
        const QImage image = oriented(picture, preparation);
        if (image.width() != Width || image.height() != Height)
            return PreparationError::WrongSize;
        if (preparation.dithering == Dithering::None && preparation.tone.isNeutral()) {
            frame = imageToFrame(image, preparation.threshold);
        } else {
            GreyFrame greys = exactGreys(image);
            adjustTone(greys, preparation.tone);
            frame = toned(greys, preparation);
        }
        if (preparation.invert)
            invert(frame);
    } else {
        PreparedRows rows(preparation);
        if (!sendPicture(picture, rows))
            return PreparationError::NoPicture;
        frame = rows.frame();
    }
    *out = frame;
    return PreparationError::None;
}
