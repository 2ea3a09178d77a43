#pragma once

#include "frames/frame.h"

#include <QString>

// The characters a frame is drawn with in a terminal.
enum class PreviewCharacters {
    Unicode, // half blocks: one character holds two rows
    Ascii,   // '#' both rows lit, '"' the upper only, '.' the lower only
};

// Draws a frame as 16 lines of 122 characters, each character two pixel rows, for a terminal,
// a log or an ssh session. Every line ends with a line break.
QString terminalPreview(const Frame &frame, PreviewCharacters characters);
