#pragma once

#include "frames/frame.h"
#include "frames/panelframe.h"

#include <QList>

// Frames to flash on the panel when checking its wiring: each shows at a glance whether the
// halves, pages, columns and bits arrive where they belong.
enum class TestPattern {
    Bytes,   // byte i holds i modulo 256, so the order of the bytes shows
    Halves,  // the left half fully lit, the right half framed by a one-pixel line
    Pages,   // eight frames: each page of each half lit in turn, left half first
    Checker, // squares of 4 x 4 pixels, the top-left one lit
    Border,  // a one-pixel line around the display's edge
    Walk,    // 62 frames: one lit column walking every other column of each half, its first and
             // last column included
};

QList<Frame> testPatternFrames(TestPattern pattern);

// The same patterns for any panel, its controllers in the place of the halves: Halves lights the
// first controller's columns, frames the second's, lights the third's (one controller: its left
// half lit, its right half framed); Pages lights 8 rows of one controller at a time, controller
// by controller, band by band; Walk lights each controller's columns in turn, every other one
// (every third, fourth... where 67 frames would not hold them), its first and last included.
// For the window's own layout the frames are testPatternFrames' byte for byte.
QList<PanelFrame> testPatternFrames(const PanelProfile &profile, TestPattern pattern);
