#pragma once

#include "frames/framedrawing.h"

#include <QRect>

#include <optional>

// Pixels lifted out of the frame, or pasted, that float over it until they are put down. They
// keep every one of their pixels while they move, past the display's edges too, so that moving
// them back brings back what had gone off the display.
struct FloatingPixels {
    PanelPixels under; // the frame as it is without them
    PixelPatch pixels;
    QPoint topLeft; // may lie off the display
    PasteMode mode = PasteMode::Opaque;

    QRect area() const { return {topLeft, pixels.size}; }
    // The frame as it shows: the pixels put down on what is under them.
    PanelPixels composed() const;
    friend bool operator==(const FloatingPixels &, const FloatingPixels &) = default;
};

// The frame editor's selection: nothing, a rectangle of the display, or floating pixels.
struct PixelSelection {
    QRect rectangle; // the selected pixels of the frame, when nothing floats
    std::optional<FloatingPixels> floating;

    // Where the selection is: the floating pixels' place, which may reach past the display.
    QRect area() const { return floating ? floating->area() : rectangle; }
    bool isEmpty() const { return area().isEmpty(); }
    friend bool operator==(const PixelSelection &, const PixelSelection &) = default;
};

// The pixels of area lifted out of frame, leaving unlit pixels in their place.
FloatingPixels liftedPixels(const PanelPixels &frame, const QRect &area, PasteMode mode);
