#pragma once

#include "frames/frame.h"
#include "frames/panelframe.h"
#include "text/glyphfont.h"

#include <QString>
#include <QStringList>

#include <optional>

// Where text goes on the display: at a pixel (the top-left corner of its first line), or aligned.
struct TextPlacement {
    // Both in the order start, middle, end: their values say where in the free room text goes.
    enum class Align { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };
    std::optional<int> x; // replaces the horizontal alignment
    std::optional<int> y; // replaces the vertical alignment
    Align align = Align::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool invert = false; // lit background, unlit text
    bool clip = false;   // text past the display's edges is cut instead of refused
};

// How laid text fits the display, or why it could not be laid.
struct TextFit {
    QString missing; // the characters the font lacks, each once, in the order met; empty when none
    // How far the text goes past each edge of the display, in pixels; all 0 when it fits.
    int pastLeft = 0, pastRight = 0, pastTop = 0, pastBottom = 0;
    bool fits() const { return pastLeft == 0 && pastRight == 0 && pastTop == 0 && pastBottom == 0; }
};

// Text laid into a frame.
struct TextFrame : TextFit {
    Frame frame;
};

// Text laid into a frame of any panel.
struct PanelTextFrame : TextFit {
    PanelFrame frame;
};

// The width of a line in pixels: every glyph's advance but the last, whose drawn columns end it.
int lineWidth(const GlyphFont &font, const QString &line);

// Lays the lines (one line a string, each a font's rows high, one under the other) into a frame.
// Characters the font lacks draw nothing and are named in missing; text past an edge is cut and
// measured, so that a caller may refuse it unless placement.clip.
TextFrame layText(const GlyphFont &font, const QStringList &lines, const TextPlacement &placement);
// The same into a frame of the panel, whose size the placement and edges are those of.
PanelTextFrame layText(const PanelProfile &profile, const GlyphFont &font, const QStringList &lines,
                       const TextPlacement &placement);
