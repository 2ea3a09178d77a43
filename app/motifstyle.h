#pragma once

#include <QProxyStyle>

class QPainter;
class QPolygon;

// The Motif look: thick raised and sunken 3D bevels on buttons, fields, frames, tabs and the
// slider, diamond radio indicators and square check indicators, on a plain grey. Qt's Windows
// style underneath supplies the geometry and every element not drawn here.
class MotifStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit MotifStyle(bool useHighlightColors = false);

    // When on, checked indicators, focus frames and chosen menu entries take the palette's
    // highlight colour; when off they keep to the button colours.
    void setUseHighlightColors(bool on);
    bool useHighlightColors() const;

    QPalette standardPalette() const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

protected:
    // Thickness of every bevel, in pixels.
    virtual int bevelWidth() const;
    // The two colours of a raised bevel: the lit top-left edge and the shaded bottom-right edge.
    virtual QColor litEdge(const QPalette &palette) const;
    virtual QColor shadedEdge(const QPalette &palette) const;

    // A raised or sunken bevel around rect, filled inside with fill unless it is null.
    void drawBevel(QPainter *painter, const QRect &rect, const QPalette &palette, bool sunken,
                   const QBrush *fill = nullptr) const;
    // The colour that marks a checked indicator.
    QColor checkedFill(const QPalette &palette) const;

private:
    void drawDiamond(QPainter *painter, const QRect &rect, const QPalette &palette, bool sunken,
                     const QColor &fill) const;
    void drawNorthTab(QPainter *painter, const QStyleOption *option, bool selected) const;
    void drawSlider(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const;

    bool highlightColors;
};
