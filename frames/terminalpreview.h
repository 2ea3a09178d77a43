#pragma once

#include "frames/frame.h"
#include "frames/panelframe.h"

#include <QString>

// The characters a frame is drawn with in a terminal.
enum class PreviewCharacters {
    Unicode,   // half blocks: one character holds two rows
    Ascii,     // '#' both rows lit, '"' the upper only, '.' the lower only
    Quadrants, // quadrant blocks: one character holds 2 x 2 pixels
};

// Draws a frame for a terminal, a log or an ssh session: 16 lines of 122 characters, each
// character two pixel rows, or with Quadrants 16 lines of 61 characters, each character two
// columns of two rows. Every line ends with a line break.
QString terminalPreview(const Frame &frame, PreviewCharacters characters);
// The same drawing of a frame of any panel, as many characters wide as the panel has pixels (half
// as many with Quadrants) on half as many lines as it has rows.
QString terminalPreview(const PanelProfile &profile, QByteArrayView frame, PreviewCharacters characters);

// How many characters wide terminalPreview() draws a frame.
int previewWidth(PreviewCharacters characters, int width = FrameGeometry::Width);
