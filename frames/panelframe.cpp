/*
 * Builds, reads and draws frames whose byte layout and lit polarity come from a panel profile.
 * Pixel access goes through pixelAddress, and the builders start from a blank frame, so they
 * mostly need to light pixels. Where the layout is the default panel's, the work is handed to the
 * Frame functions, which keeps the bytes identical to theirs. preparePanelFrame runs the longest
 * path: orientation, sizing, tones, blending with a background, the lit decision, then inversion.
 */
#include "frames/panelframe.h"

#include <algorithm>
#include <vector>

namespace {

bool isOnPanel(const PanelProfile &profile, int x, int y)
{
    return x >= 0 && x < profile.width && y >= 0 && y < profile.height;
}

bool is122x32(const PanelProfile &profile)
{
    return profile.width == FrameGeometry::Width && profile.height == FrameGeometry::Height;
}

// A picture whose pixels pictureGreyLevel reads in place, cut to the panel's area.
QImage readableArea(const PanelProfile &profile, const QImage &picture)
{
    // A picture smaller than the panel in both directions is not enlarged, so callers must loop
    // over the returned size and not the panel's.
    const QImage area = picture.width() > profile.width || picture.height() > profile.height
                            ? picture.copy(0, 0, std::min(picture.width(), profile.width),
                                           std::min(picture.height(), profile.height))
                            : picture;
    switch (area.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return area;
    default:
        return area.convertToFormat(QImage::Format_ARGB32);
    }
}

// The picture drawn on the panel's size as the size mode says, transparent around it.
QImage placed(const QImage &picture, SizeMode size, QSize panel)
{
    const Placement where = placementOn(picture.size(), size, panel);
    // The source rectangle is widened outwards to whole pixels, so a pixel it covers only partly
    // still takes part in the scaling.
    const QImage part = picture.convertToFormat(QImage::Format_ARGB32).copy(where.source.toAlignedRect());
    const QImage scaled = part.scaled(where.target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage canvas(panel, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    // Rows are copied without bounds checks, so the target rectangle must lie wholly on the panel.
    // What it leaves transparent reaches preparePanelFrame as zero coverage.
    for (int y = 0; y < scaled.height(); ++y)
        std::copy_n(reinterpret_cast<const QRgb *>(scaled.constScanLine(y)), scaled.width(),
                    reinterpret_cast<QRgb *>(canvas.scanLine(where.target.y() + y)) + where.target.x());
    return canvas;
}

} // namespace

PanelFrame blankPanelFrame(const PanelProfile &profile)
{
    return {QByteArray(profile.frameBytes(), profile.setIsLit ? char(0x00) : char(0xFF))};
}

bool isPanelPixelLit(const PanelProfile &profile, QByteArrayView frame, int x, int y)
{
    if (!isOnPanel(profile, x, y))
        return false;
    const PixelAddress at = pixelAddress(profile, x, y);
    // Comparing with setIsLit serves both polarities. Where a cleared bit means lit, byte 0xFB
    // under mask 0x04 gives false, which equals setIsLit, so the pixel is lit.
    return ((std::uint8_t(frame[at.byte]) & at.mask) != 0) == profile.setIsLit;
}

void setPanelPixel(const PanelProfile &profile, PanelFrame &frame, int x, int y, bool lit)
{
    if (!isOnPanel(profile, x, y))
        return;
    const PixelAddress at = pixelAddress(profile, x, y);
    char &byte = frame.bytes[at.byte];
    // The bit is set when lit and setIsLit agree and cleared otherwise, so isPanelPixelLit reads
    // back the value written. The byte's other pixels keep their bits.
    byte = lit == profile.setIsLit ? char(byte | at.mask) : char(byte & ~at.mask);
}

PanelFrame panelFrameFromPicture(const PanelProfile &profile, const QImage &picture, int threshold)
{
    if (profile.sameLayout(defaultPanel()))
        return {imageToFrame(picture, threshold).toByteArray()};
    PanelFrame frame = blankPanelFrame(profile);
    if (picture.isNull())
        return frame;
    const QImage area = readableArea(profile, picture);
    // Only the picture's own area is visited, so the rest of a larger panel stays unlit. The
    // comparison is strict: at threshold 100, grey 99 lights a pixel and grey 100 does not.
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            if (pictureGreyLevel(area, x, y) < threshold)
                setPanelPixel(profile, frame, x, y, true);
    return frame;
}

PanelFrame panelFrameFromFrame(const PanelProfile &profile, const Frame &frame)
{
    // The assertion is absent from release builds, so a caller must check the size first, as
    // preparePanelFrame does.
    Q_ASSERT(is122x32(profile));
    if (profile.sameLayout(defaultPanel()))
        return {frame.toByteArray()};
    PanelFrame result = blankPanelFrame(profile);
    for (int y = 0; y < FrameGeometry::Height; ++y)
        for (int x = 0; x < FrameGeometry::Width; ++x)
            if (frame.isLit(x, y))
                setPanelPixel(profile, result, x, y, true);
    return result;
}

QImage panelFrameToImage(const PanelProfile &profile, QByteArrayView frame, const QColor &background)
{
    // Only the pointer is passed on, without a length, so the view must hold a complete frame.
    if (profile.sameLayout(defaultPanel()))
        return frameToImage(Frame::fromBytes(frame.data()), background);
    QImage image(profile.width, profile.height, QImage::Format_Indexed8);
    image.setColorTable({qRgb(0, 0, 0), background.rgb()});
    for (int y = 0; y < profile.height; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < profile.width; ++x)
            line[x] = isPanelPixelLit(profile, frame, x, y) ? 0 : 1;
    }
    return image;
}

PanelFrame panelFrameAt(const PanelProfile &profile, QByteArrayView frames, int n)
{
    // Frame 2 of a 488-byte panel spans bytes 976 to 1463. The caller must keep n within the
    // stored frames, and the bytes are copied, so the result may outlive the view.
    const qsizetype size = profile.frameBytes();
    return {frames.sliced(n * size, size).toByteArray()};
}

PreparationError preparePanelFrame(const QImage &picture, const Preparation &preparation,
                                   const PanelProfile &profile, PanelFrame *out)
{
    if (picture.isNull())
        return PreparationError::NoPicture;
    // Preparing in the window's layout and then moving the pixels gives the same picture on every
    // 122 x 32 panel. The local frame keeps *out untouched when prepareFrame fails.
    if (is122x32(profile)) {
        Frame frame;
        const PreparationError error = prepareFrame(picture, preparation, &frame);
        if (error == PreparationError::None)
            *out = panelFrameFromFrame(profile, frame);
        return error;
    }
    // Orientation comes before the size check, so a 64 x 128 picture given a quarter turn is
    // accepted as exact on a 128 x 64 panel.
    const QImage image = orientedPicture(picture, preparation);
    const QSize panel(profile.width, profile.height);
    if (preparation.size == SizeMode::Exact && image.size() != panel)
        return PreparationError::WrongSize;
    const bool exact = preparation.size == SizeMode::Exact;
    const QImage drawn =
        exact ? image.convertToFormat(QImage::Format_ARGB32) : placed(image, preparation.size, panel);
    // The exact size reads the colours with alpha ignored, as the plain conversion does. A resized
    // picture is laid over white (over black with invert, which the inversion then leaves unlit),
    // its tones adjusting its own colours only; what shows nothing of it stays unlit.
    const float background = preparation.invert ? 0.0f : 255.0f;
    const std::size_t pixels = std::size_t(panel.width() * panel.height());
    std::vector<float> colours(pixels), coverage(pixels, 1.0f), greys(pixels);
    for (int y = 0; y < panel.height(); ++y)
        for (int x = 0; x < panel.width(); ++x) {
            const QRgb pixel = drawn.pixel(x, y);
            const std::size_t i = std::size_t(y * panel.width() + x);
            colours[i] = float(qGray(pixel));
            if (!exact)
                coverage[i] = float(qAlpha(pixel)) / 255.0f;
        }
    adjustTone(colours, preparation.tone);
    // At coverage 0.5, a grey of 100 becomes 177.5 over white, or 50 over black when inverting.
    // Blending after adjustTone keeps the background at exactly 0 or 255.
    for (std::size_t i = 0; i < pixels; ++i)
        greys[i] = coverage[i] * colours[i] + (1.0f - coverage[i]) * background;
    const std::vector<std::uint8_t> lit = litPixels(greys, panel, preparation);
    PanelFrame frame = blankPanelFrame(profile);
    for (int y = 0; y < panel.height(); ++y)
        for (int x = 0; x < panel.width(); ++x) {
            const std::size_t i = std::size_t(y * panel.width() + x);
            // Pixels without coverage are skipped before the inversion, so they stay unlit
            // whatever litPixels decided for them. For the others, invert swaps lit and unlit.
            if (coverage[i] > 0.0f)
                setPanelPixel(profile, frame, x, y, bool(lit[i]) != preparation.invert);
        }
    *out = frame;
    return PreparationError::None;
}
