#include "frames/toneadjustment.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

constexpr float White = 255.0f;
constexpr float MiddleGrey = 128.0f;

// The greys at the lightest of the darkest 1 % and at the darkest of the lightest 1 %.
std::pair<float, float> levelBounds(std::span<const float> greys)
{
    std::vector<float> ordered(greys.begin(), greys.end());
    const std::size_t tail = ordered.size() / 100;
    const auto low = ordered.begin() + std::ptrdiff_t(tail);
    const auto high = ordered.end() - 1 - std::ptrdiff_t(tail);
    std::nth_element(ordered.begin(), low, ordered.end());
    if (high > low) // the greys after low, low itself kept
        std::nth_element(low + 1, high, ordered.end());
    return {*low, *high};
}

float clampedGrey(float grey)
{
    return std::clamp(grey, 0.0f, White);
}

} // namespace

void adjustTone(std::span<float> greys, const ToneAdjustment &tone)
{
    if (greys.empty() || tone.isNeutral())
        return;
    float low = 0.0f;
    float high = White;
    // Greys spread over less than one level are one grey, whose rounding noise is not worth
    // stretching: they are left as they are.
    if (tone.autoLevels) {
        const auto bounds = levelBounds(greys);
        if (bounds.second - bounds.first >= 1.0f)
            std::tie(low, high) = bounds;
    }
    const float levelScale = White / (high - low);
    const float shift = float(tone.brightness) * (White / 100.0f);
    // (100 + c) / (100 - c) grows without end as c reaches 100: there only the side of the middle
    // grey counts.
    const bool hardContrast = tone.contrast >= ToneAdjustment::MaxStrength;
    const float slope = hardContrast ? 0.0f : float(100 + tone.contrast) / float(100 - tone.contrast);
    const double exponent = 1.0 / tone.gamma;

    for (float &grey : greys) {
        float value = clampedGrey((grey - low) * levelScale);
        value = clampedGrey(value + shift);
        value = hardContrast ? (value < MiddleGrey ? 0.0f : White)
                             : clampedGrey(MiddleGrey + (value - MiddleGrey) * slope);
        if (tone.gamma != 1.0)
            value = float(White * std::pow(double(value) / White, exponent));
        grey = value;
    }
}
