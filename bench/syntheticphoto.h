#pragma once

#include <QImage>

#include <algorithm>
#include <cmath>

// A made-up photograph, computed pixel by pixel so that it needs no sample file: a sky that
// darkens upwards, a sun with a soft glow, two rows of hills, a lit ball in the foreground and a
// fine grain, i.e. smooth gradients, soft and hard edges and texture, what dithering is judged on.
inline QImage syntheticPhoto(int width, int height)
{
    QImage photo(width, height, QImage::Format_RGB32);
    const double sunX = 0.72 * width, sunY = 0.28 * height, sunRadius = 0.07 * height;
    const double ballX = 0.3 * width, ballY = 0.5 * height, ballRadius = 0.3 * height;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            double red = 90 + 140 * v, green = 120 + 120 * v, blue = 190 + 50 * v; // sky
            const double sun = std::hypot(x - sunX, y - sunY) / sunRadius;
            const double glow = sun < 1 ? 1.0 : std::exp(-(sun - 1) * 0.8);
            red += 120 * glow, green += 100 * glow, blue += 40 * glow;
            if (v > 0.55 + 0.12 * std::sin(u * 7.0) + 0.05 * std::sin(u * 23.0)) { // far hills
                const double shade = 0.55 + 0.25 * std::sin(u * 11.0 + v * 4.0);
                red = 70 * shade + 40, green = 110 * shade + 40, blue = 90 * shade + 50;
            }
            if (v > 0.72 + 0.08 * std::sin(u * 4.0 + 1.0)) { // near hills, darker towards the foot
                const double depth = std::clamp((v - 0.72) * 3.0, 0.0, 1.0);
                red = 60 - 40 * depth, green = 90 - 50 * depth, blue = 40 - 25 * depth;
            }
            const double dx = (x - ballX) / ballRadius, dy = (y - ballY) / ballRadius;
            if (dx * dx + dy * dy < 1) { // lit from the top left
                const double dz = std::sqrt(1 - dx * dx - dy * dy);
                const double light = std::max(0.0, (-dx - dy + dz) / std::sqrt(3.0));
                red = 40 + 210 * light, green = 30 + 160 * light, blue = 30 + 120 * light;
            }
            const double grain = double((x * 7919 + y * 104729) % 17) - 8;
            auto channel = [&](double value) { return std::clamp(int(value + grain), 0, 255); };
            line[x] = qRgb(channel(red), channel(green), channel(blue));
        }
    }
    return photo;
}
