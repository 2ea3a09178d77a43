#pragma once

#include "frames/frame.h"

// A frame in which every byte value appears and no two neighbours are equal, so that a
// misplaced, shifted, dropped or misread byte or bit shows. offset gives other frames of the
// same kind, for files of several frames.
inline Frame patternFrame(int offset = 0)
{
    Frame frame;
    for (int i = 0; i < FrameGeometry::Bytes; ++i)
        frame.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * 37 + 11 + offset) & 0xFF);
    return frame;
}
