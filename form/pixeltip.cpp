#include "form/pixeltip.h"

#include "form/layouttips.h"
#include "form/pointertip.h"

#include <QLabel>

PixelTip::PixelTip(QLabel *label, StateOf stateOf) : QObject(label), label(label), stateOf(std::move(stateOf))
{
    const auto textAt = [this](QPoint point) { return tipAt(point); };
    new PointerTip(label, textAt, this);
}

PixelTip *PixelTip::overFrame(QLabel *label, std::function<std::optional<Frame>()> shownFrame)
{
    return new PixelTip(label, [shownFrame = std::move(shownFrame)](QPoint pixel) {
        const std::optional<Frame> frame = shownFrame();
        return PixelState{frame ? std::optional(frame->isLit(pixel.x(), pixel.y())) : std::nullopt,
                          std::nullopt};
    });
}

PixelTip *PixelTip::overPicture(QLabel *label, std::function<QImage()> shownPicture)
{
    return new PixelTip(label, [shownPicture = std::move(shownPicture)](QPoint pixel) {
        const QImage picture = shownPicture();
        if (picture.isNull())
            return PixelState{};
        // Lit as the binary save would make it; the grey level says why.
        const bool lit = imageToFrame(picture).isLit(pixel.x(), pixel.y());
        const bool inside = picture.rect().contains(pixel);
        return PixelState{lit, inside ? std::optional(pictureGreyLevel(picture, pixel.x(), pixel.y()))
                                      : std::nullopt};
    });
}

QString PixelTip::tipAt(QPoint point) const
{
    const std::optional<QPoint> pixel = displayPixelAt(label->contentsRect(), point);
    if (!pixel)
        return {};
    const PixelState state = stateOf(*pixel);
    return LayoutTips::pixel(*pixel, state.lit, state.grey);
}
