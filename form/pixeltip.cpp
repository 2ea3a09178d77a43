/*
 * Answers a pointer position with a tip in up to three steps: a callback maps the point to a
 * display pixel, a second one looks up that pixel's state, and the wording follows. The static
 * factories differ in the callbacks they supply. The frame or picture is fetched anew for each
 * tip, so the text follows what the source callback currently returns.
 */
#include "form/pixeltip.h"

#include "form/layouttips.h"
#include "form/pointertip.h"

#include <QLabel>

// The widget becomes the QObject parent and so deletes the tip with itself.
PixelTip::PixelTip(QWidget *widget, PixelAt pixelAt, StateOf stateOf)
    : QObject(widget), pixelAt(std::move(pixelAt)), stateOf(std::move(stateOf))
{
    const auto textAt = [this](QPoint point) { return tipAt(point); };
    new PointerTip(widget, textAt, this);
}

PixelTip::PixelAt PixelTip::stretchedOver(QLabel *label)
{
    // The rectangle is read at each call, so a resized label still maps correctly.
    return [label](QPoint point) { return displayPixelAt(label->contentsRect(), point); };
}

PixelTip::StateOf PixelTip::frameState(std::function<std::optional<Frame>()> shownFrame)
{
    return [shownFrame = std::move(shownFrame)](QPoint pixel) {
        const std::optional<Frame> frame = shownFrame();
        // Without a frame the lit state stays empty, not false.
        return PixelState{frame ? std::optional(frame->isLit(pixel.x(), pixel.y())) : std::nullopt,
                          std::nullopt};
    };
}

PixelTip *PixelTip::overFrame(QLabel *label, std::function<std::optional<Frame>()> shownFrame)
{
    return new PixelTip(label, stretchedOver(label), frameState(std::move(shownFrame)));
}

PixelTip *PixelTip::overPanelIn(QWidget *widget, PixelAt pixelAt, std::function<PanelPixels()> shownFrame)
{
    // Both lambdas need the source, so it is copied into each instead of moved.
    auto *tip = new PixelTip(widget, std::move(pixelAt), [shownFrame](QPoint pixel) {
        return PixelState{shownFrame().isLit(pixel.x(), pixel.y()), std::nullopt};
    });
    tip->words = [shownFrame](QPoint pixel, std::optional<bool> lit, std::optional<int>) {
        return LayoutTips::panelPixel(shownFrame().profile(), pixel, lit);
    };
    return tip;
}

PixelTip *PixelTip::overPicture(QLabel *label, std::function<QImage()> shownPicture)
{
    return new PixelTip(label, stretchedOver(label), [shownPicture = std::move(shownPicture)](QPoint pixel) {
        const QImage picture = shownPicture();
        if (picture.isNull())
            return PixelState{};
        // Lit as the binary save would make it; the grey level says why.
        const bool lit = imageToFrame(picture).isLit(pixel.x(), pixel.y());
        // In a picture 100 pixels wide, x 110 has no grey level to read, yet its lit state still
        // comes from the converted frame.
        const bool inside = picture.rect().contains(pixel);
        return PixelState{lit, inside ? std::optional(pictureGreyLevel(picture, pixel.x(), pixel.y()))
                                      : std::nullopt};
    });
}

QString PixelTip::tipAt(QPoint point) const
{
    const std::optional<QPoint> pixel = pixelAt(point);
    if (!pixel)
        return {};
    const PixelState state = stateOf(*pixel);
    // An unset words function tests false, which selects the default wording.
    return words ? words(*pixel, state.lit, state.grey) : LayoutTips::pixel(*pixel, state.lit, state.grey);
}
