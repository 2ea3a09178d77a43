#pragma once

#include "frames/frame.h"
#include "frames/panelprofile.h"
#include "frames/preparation.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QImage>

// One picture of any panel: its bytes laid out as the panel's profile says.
struct PanelFrame {
    QByteArray bytes;
    QByteArray toByteArray() const { return bytes; }
    friend bool operator==(const PanelFrame &, const PanelFrame &) = default;
};

// A frame of the panel with no pixel lit (padding bits hold what an unlit pixel holds).
PanelFrame blankPanelFrame(const PanelProfile &profile);

// Whether pixel (x, y) of a frame of the panel is lit; false off the panel.
bool isPanelPixelLit(const PanelProfile &profile, QByteArrayView frame, int x, int y);
// Lights or clears pixel (x, y); nothing off the panel.
void setPanelPixel(const PanelProfile &profile, PanelFrame &frame, int x, int y, bool lit);

// The panel's frame of a picture, read as imageToFrame reads one: a pixel is lit when its grey
// level is below threshold; only the top-left area of the panel's size is read.
PanelFrame panelFrameFromPicture(const PanelProfile &profile, const QImage &picture,
                                 int threshold = FrameGeometry::LitThreshold);
// The panel's frame of a frame of the window's 122 x 32 layout, pixel for pixel; the panel must be
// 122 x 32.
PanelFrame panelFrameFromFrame(const PanelProfile &profile, const Frame &frame);
// Draws a frame of the panel as frameToImage draws one: index 0 black (lit), index 1 the background.
QImage panelFrameToImage(const PanelProfile &profile, QByteArrayView frame, const QColor &background);

// Frame n of frames of the panel stored back to back.
PanelFrame panelFrameAt(const PanelProfile &profile, QByteArrayView frames, int n);

// Brings any picture to the panel under a preparation: rotation, flips, size (resized by Qt's
// smooth scaling, which averages the source pixels each panel pixel covers when it shrinks), tones,
// dithering or threshold, and invert. A panel of 122 x 32 pixels gets prepareFrame's own frame.
// *out changes only on success.
PreparationError preparePanelFrame(const QImage &picture, const Preparation &preparation,
                                   const PanelProfile &profile, PanelFrame *out);
