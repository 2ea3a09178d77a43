#pragma once

#include "frames/frame.h"
#include "frames/picturerows.h"
#include "frames/toneadjustment.h"

#include <QImage>

#include <memory>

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

// Makes the frame of a picture as a reader hands its rows over, under a preparation that resizes
// it (any size but the exact one): the same frame as prepareFrame, with no more than a piece of a
// row of the picture held at a time. Along the way, it can look for contrast: at least
// contrastSought grey levels (qGray) between the darkest and the lightest pixels that show (a
// nonzero alpha), all rows counted, cropped or not; it stops looking once found.
class PreparedRows final : public PictureRows {
public:
    explicit PreparedRows(const Preparation &preparation, int contrastSought = 0);
    ~PreparedRows() override;

    bool start(QSize size, QImage::Format format, const QList<QRgb> &colourTable) override;
    void take(int y, int x0, int dx, const uchar *pixels, int count) override;

    // The frame, once every row has been taken.
    Frame frame() const;
    // Whether the contrast sought was found.
    bool hasContrast() const;

private:
    struct Resizing;
    std::unique_ptr<Resizing> resizing;
};

// The largest factor (1, 2, 4 or 8) by which a picture of the given size may be shrunk before
// the preparation without changing its greys by a level: each display pixel still averages at
// least MinSourcePixelsShrunk source pixels a side. Measured on JPEG photos shrunk while decoded
// (bench/README.md), 8 pixels a side keep every grey within 0.76 of a level; 4 reach 2.9.
inline constexpr int MinSourcePixelsShrunk = 8;
int shrinkingFor(QSize picture, const Preparation &preparation);
