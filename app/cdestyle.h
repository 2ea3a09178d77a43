#pragma once

#include "app/motifstyle.h"

// The CDE look: the Motif shapes drawn with highlight colours, so that checked indicators and
// the focus frame stand out in the CDE palette's highlight, and with a check mark in checked
// boxes.
class CdeStyle : public MotifStyle {
    Q_OBJECT
public:
    CdeStyle();

    QPalette standardPalette() const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};
