#include "editor/pixelselection.h"

Frame FloatingPixels::composed() const
{
    Frame frame = under;
    pastePixels(frame, pixels, topLeft, mode);
    return frame;
}

FloatingPixels liftedPixels(const Frame &frame, const QRect &area, PasteMode mode)
{
    const QRect inside = area & QRect(0, 0, FrameGeometry::Width, FrameGeometry::Height);
    FloatingPixels lifted{frame, copyPixels(frame, inside), inside.topLeft(), mode};
    fillPixels(lifted.under, inside, false);
    return lifted;
}
