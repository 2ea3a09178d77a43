#pragma once

#include "frames/frame.h"
#include "frames/picturerows.h"
#include "frames/toneadjustment.h"

#include <QImage>

#include <memory>
#include <span>
#include <vector>

// How a picture is brought to the display's 122 x 32 pixels.
enum class SizeMode {
    Exact,   // the picture must already be 122 x 32; any other size is refused
    Fit,     // scaled to fit inside, aspect kept, centred, the margin unlit
    Fill,    // scaled to cover the display, aspect kept, centred, the overflow cropped
    Stretch, // scaled to 122 x 32 whatever its aspect
};

// How grey levels become lit and unlit pixels.
enum class Dithering {
    None,           // a pixel is lit when its grey level is below the threshold
    FloydSteinberg, // error diffusion to four neighbours
    Atkinson,       // error diffusion of three quarters of the error to six neighbours
    Bayer4,         // ordered 4 x 4 pattern
    Bayer8,         // ordered 8 x 8 pattern
};

// Everything that decides how a picture becomes a frame, applied in this order: rotation,
// flips, size, tone adjustment, transparency, tone. The default is the plain conversion: a 122 x 32 picture,
// alpha ignored, lit below the threshold.
struct Preparation {
    int rotation = 0; // clockwise, in degrees: 0, 90, 180 or 270
    bool flipHorizontal = false;
    bool flipVertical = false;
    SizeMode size = SizeMode::Exact;
    Dithering dithering = Dithering::None;
    int threshold = FrameGeometry::LitThreshold; // 0 to 256, used without dithering only
    bool invert = false;                         // light pixels lit instead of dark ones
    ToneAdjustment tone;                         // applied to the picture only, never to margins

    // True when the picture is taken as it is: no rotation, no flip, exact size.
    bool keepsPictureAsIs() const
    {
        return rotation == 0 && !flipHorizontal && !flipVertical && size == SizeMode::Exact;
    }
};

// The display rectangle a picture is drawn into and the part of the picture drawn there, for a
// display of any size.
struct Placement {
    QRect target;
    QRectF source;
};
Placement placementOn(QSize picture, SizeMode size, QSize display);
// Whether each of the greys (0 black to 255 white, size.width() a row, row after row) is lit under
// the preparation's dithering, or its threshold without one, as the display's pixels are decided.
std::vector<std::uint8_t> litPixels(std::span<const float> greys, QSize size, const Preparation &preparation);

// The picture turned and flipped as the preparation says.
QImage orientedPicture(const QImage &picture, const Preparation &preparation);

// Why a picture could not be prepared.
enum class PreparationError {
    None,
    WrongSize, // exact size asked for, and the (rotated) picture is not 122 x 32
    NoPicture, // a null picture
};

// Turns any picture into a frame under the given preparation. With the default preparation
// the frame is imageToFrame's. Ordered dithering depends on the pixel's place on the display
// only, so the same grey gives the same pattern in every frame of an animation. Resizing
// averages the source pixels each display pixel covers, which keeps whole-factor enlargements
// sharp. Outside the exact size, a transparent pixel and the margin of a fitted picture are
// unlit, with or without invert and whatever the tone adjustment. *out changes only on success.
PreparationError prepareFrame(const QImage &picture, const Preparation &preparation, Frame *out);

// What resizing a picture depends on: the size mode and whether the picture is turned a quarter
// (its columns then run down the display). Half turns, flips and tones are applied to the
// resized picture, so one resizing serves every preparation of the same choice.
struct ResizingChoice {
    SizeMode size = SizeMode::Fit;
    bool quarterTurned = false;
    bool operator==(const ResizingChoice &) const = default;
};
ResizingChoice resizingChoice(const Preparation &preparation);

// A picture resized for the display, before its half turn, flips and tones: for each display
// pixel the picture is drawn on, laid out along the source picture's own axes, the grey of the
// source pixels it covers laid over black and the share of it they leave uncovered (their
// transparency). A few kilobytes, so that a caller can keep it and try other tones or flips
// without decoding the picture again.
struct ResizedPicture {
    ResizingChoice choice;
    QRect placement;              // where on the display the picture is drawn, once turned
    QSize cells;                  // the placement's size along the source's axes
    std::vector<float> overBlack; // per cell, rows after rows
    std::vector<float> uncovered; // per cell, 0 (opaque) to 1
    std::vector<bool> shows;      // whether any covered source pixel has a nonzero alpha
};

// The frame of a resized picture under a preparation of the resizing's choice: bit for bit the
// frame prepareFrame gives the picture.
Frame resizedFrame(const ResizedPicture &picture, const Preparation &preparation);

// Resizes a picture as a reader hands its rows over, under a preparation that resizes it (any
// size but the exact one): the same frame as prepareFrame, with no more than a piece of a row of
// the picture held at a time. Along the way, it can look for contrast: at least contrastSought
// grey levels (qGray) between the darkest and the lightest pixels that show (a nonzero alpha), all
// rows counted, cropped or not; it stops looking once found.
class PreparedRows final : public PictureRows {
public:
    explicit PreparedRows(const Preparation &preparation, int contrastSought = 0);
    // Resizes for several choices at once, each row converted once for all of them.
    explicit PreparedRows(const QList<ResizingChoice> &choices, int contrastSought = 0);
    ~PreparedRows() override;

    bool start(QSize size, QImage::Format format, const QList<QRgb> &colourTable) override;
    void take(int y, int x0, int dx, const uchar *pixels, int count) override;

    // Once every row has been taken: the frame under the preparation given, and the resized
    // picture of each choice, in their order.
    Frame frame() const;
    QList<ResizedPicture> resized() const;
    // Whether the contrast sought was found.
    bool hasContrast() const;

private:
    struct Reading;
    std::unique_ptr<Reading> reading;
    Preparation preparation;
};

// The largest factor (1, 2, 4 or 8) by which a picture of the given size may be shrunk before
// the preparation without changing its greys by a level: each display pixel still averages at
// least MinSourcePixelsShrunk source pixels a side. Measured on JPEG photos shrunk while decoded
// (bench/README.md), 8 pixels a side keep every grey within 0.76 of a level; 4 reach 2.9.
inline constexpr int MinSourcePixelsShrunk = 8;
int shrinkingFor(QSize picture, const Preparation &preparation,
                 QSize display = QSize(FrameGeometry::Width, FrameGeometry::Height));
