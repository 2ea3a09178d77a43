#pragma once

#include <span>

// Changes to a picture's grey levels made before they become lit and unlit pixels, applied in
// this order: levels, brightness, contrast, gamma. The default changes nothing.
struct ToneAdjustment {
    static constexpr int MinStrength = -100; // the range of brightness and contrast
    static constexpr int MaxStrength = 100;
    static constexpr double MinGamma = 0.2;
    static constexpr double MaxGamma = 5.0;

    // The grey levels stretched so that the darkest 1 % of the pixels reach black and the lightest
    // 1 % reach white.
    bool autoLevels = false;
    // Adds brightness % of the grey scale: -100 makes everything black, 100 everything white.
    int brightness = 0;
    // Spreads the greys away from the middle grey (positive) or draws them to it (negative): 50
    // triples the distance, -50 divides it by three, 100 leaves only black and white, -100 only
    // the middle grey.
    int contrast = 0;
    // Grey g becomes 255 (g / 255)^(1 / gamma): above 1 lightens the mid-greys, below 1 darkens
    // them; black and white stay.
    double gamma = 1.0;

    bool isNeutral() const { return *this == ToneAdjustment(); }
    friend bool operator==(const ToneAdjustment &, const ToneAdjustment &) = default;
};

// Adjusts grey levels from 0 (black) to 255 (white) in place; the results stay in that range.
// The levels are judged on these greys alone.
void adjustTone(std::span<float> greys, const ToneAdjustment &tone);
