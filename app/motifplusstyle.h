#pragma once

#include "app/motifstyle.h"

// The Motif+ look: the Motif shapes with flatter, lighter bevels, one pixel thick and shaded in
// mid grey instead of dark grey. Buttons do not light up under the mouse.
class MotifPlusStyle : public MotifStyle {
    Q_OBJECT
public:
    MotifPlusStyle() = default;

protected:
    int bevelWidth() const override;
    QColor shadedEdge(const QPalette &palette) const override;
};
