#pragma once

#include "frames/frame.h"

#include <QByteArray>
#include <QImage>

// A picture whose left half is black and right half white, and the frame that any preparation
// fitting it under a middle threshold must give: the left half of the display lit, worked out
// by hand rather than by the code under test.
namespace Halves {

inline QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

inline QByteArray leftHalfLit()
{
    Frame frame;
    for (int y = 0; y < FrameGeometry::Height; ++y)
        for (int x = 0; x < FrameGeometry::HalfWidth; ++x)
            frame.setLit(x, y, true);
    return frame.toByteArray();
}

} // namespace Halves
