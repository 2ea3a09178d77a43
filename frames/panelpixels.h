#pragma once

#include "frames/frame.h"
#include "frames/panelprofile.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>

#include <memory>

// One frame of any panel with the profile its bytes are laid out in: what the frame editor draws
// on. A frame of the window's own 122 x 32 layout converts to one of the default panel and back,
// byte for byte, so that a document of the default panel holds exactly the bytes it held as frames.
class PanelPixels {
public:
    // A blank frame of the default panel.
    PanelPixels();
    // The frame's bytes, in the default panel's layout.
    PanelPixels(const Frame &frame); // NOLINT(google-explicit-constructor): a frame is one of these
    // A blank frame of the panel.
    explicit PanelPixels(const PanelProfile &profile);
    // The panel's bytes, frameBytes() of them (cut or padded with blank bytes otherwise).
    PanelPixels(const PanelProfile &profile, const QByteArray &bytes);

    const PanelProfile &profile() const { return *layout; }
    int width() const { return layout->width; }
    int height() const { return layout->height; }
    // The panel's pixels, from (0, 0).
    QRect area() const { return {0, 0, layout->width, layout->height}; }
    bool contains(QPoint pixel) const { return area().contains(pixel); }

    // Pixel (x, y) must lie on the panel.
    bool isLit(int x, int y) const;
    void setLit(int x, int y, bool lit);

    // The bytes, as a .bin file of the panel holds them.
    const QByteArray &bytes() const { return data; }
    QByteArray toByteArray() const { return data; }
    // Whether the other frame is laid out as this one.
    bool sameLayout(const PanelPixels &other) const;

    // The window's 122 x 32 frame of the same pixels from the top-left corner (pixels this panel
    // lacks unlit): for a frame of the default panel, its very bytes.
    operator Frame() const; // NOLINT(google-explicit-constructor)

    friend bool operator==(const PanelPixels &a, const PanelPixels &b);
    // Exact matches, so that a frame and these compare without two ways to convert.
    friend bool operator==(const PanelPixels &a, const Frame &b) { return a == PanelPixels(b); }

private:
    // Byte and mask of a pixel on the panel.
    PixelAddress address(int x, int y) const;

    std::shared_ptr<const PanelProfile> layout;
    QByteArray data;
    // The layout of most panels (pages, bit 0 on top, controller by controller) worked out here,
    // without the profile's general walk: the canvas reads every pixel at each repaint.
    bool pagesByController = false;
};

// The same picture on another panel: each pixel kept at its place from the top-left corner, those
// past the new panel's right or bottom edge dropped and those it adds unlit.
PanelPixels pixelsOnPanel(const PanelPixels &pixels, const PanelProfile &profile);
