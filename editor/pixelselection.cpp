/*
 * Lifting blanks the area in a copy of the frame and composing pastes onto another copy, so
 * neither changes its input.
 */
#include "editor/pixelselection.h"

PanelPixels FloatingPixels::composed() const
{
    PanelPixels frame = under;
    pastePixels(frame, pixels, topLeft, mode);
    return frame;
}

FloatingPixels liftedPixels(const PanelPixels &frame, const QRect &area, PasteMode mode)
{
    const QRect inside = area & frame.area();
    FloatingPixels lifted{frame, copyPixels(frame, inside), inside.topLeft(), mode};
    fillPixels(lifted.under, inside, false);
    return lifted;
}
