#pragma once

#include "frames/panelpixels.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <optional>

// The frame being edited, drawn at a whole number of screen pixels a display pixel so that it is
// sharp at every scale factor, as large as the widget allows. A grid marks the panel's
// controllers and their bands. It only draws what it is given and reports, in display pixels, where the
// pointer or the keyboard's pixel cursor acts; the tools decide what that does.
class FrameCanvas : public QWidget {
    Q_OBJECT
public:
    explicit FrameCanvas(const QColor &background, QWidget *parent = nullptr);

    void setFrame(const PanelPixels &frame);
    const PanelPixels &frame() const { return shown; }
    // The frame drawn faintly under the edited one (the onion skin); none to draw nothing.
    void setUnderlay(const std::optional<PanelPixels> &frame);
    // The next frame, drawn faintly in another tint beside the one before.
    void setNextUnderlay(const std::optional<PanelPixels> &frame);
    // The faint lines between pixels and those of the panel's controllers and bands, or none.
    void setGridShown(bool shown);
    bool isGridShown() const { return gridShown; }

    // Screen pixels a display pixel takes when zoomed (the canvas then asks for room for it, to be
    // scrolled), or 0: as large as the widget allows.
    void setZoom(int deviceZoom);
    int zoom() const { return fixedZoom; }
    // The canvas is repainted whole: at 48 a pen move takes 36 ms to show, at 32 5 ms.
    static constexpr int MaxZoom = 32;
    // A rectangle drawn dashed over the frame (the selection); empty to draw none.
    void setMarkedArea(const QRect &pixels);

    QPoint cursorPixel() const { return cursor; }
    // The keys held with the last mouse button or move on the canvas (Shift holds shapes).
    Qt::KeyboardModifiers pointerModifiers() const { return modifiersHeld; }
    void setCursorPixel(QPoint pixel);

    // Screen pixels (device pixels) a display pixel takes at the widget's present size.
    int deviceZoom() const;
    // The area in the widget's coordinates where the display is drawn.
    QRectF displayArea() const;
    // The display pixel under a point of the widget, if any. Every device pixel of a display
    // pixel's block is that pixel's, at every scale factor.
    std::optional<QPoint> pixelAt(QPointF point) const;
    // Where the pointer was last with a button held, in display pixels, off the display too: a
    // pen follows it there and draws nothing, where the other tools hold their end at the edge.
    QPoint pointerPixel() const { return pointer; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Ctrl and the wheel: steps up (positive) or down, the pointer at a point of the canvas.
    void zoomRequested(int steps, QPointF at);
    // A button went down on a pixel, the pointer moved to another pixel with a button down, or
    // the button went up. Positions are clamped to the display while a button is held.
    void pressed(QPoint pixel, Qt::MouseButton button);
    void dragged(QPoint pixel);
    void released(QPoint pixel, Qt::MouseButton button);
    // The pointer is over a pixel with no button down (tools show what they would do there).
    void hovered(QPoint pixel);
    // The keyboard's pixel cursor moved (arrows), or Space was pressed on it: with Shift, as the
    // right button (clear), without, as the left one (light).
    void cursorMoved(QPoint pixel);
    void cursorActivated(QPoint pixel, Qt::MouseButton button);
    // Escape: the tool drops what it was doing.
    void cancelled();
    // The pointer went off the canvas.
    void left();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // The display pixel a point falls in, off the display too.
    QPoint unclampedPixel(QPointF point) const;
    QPoint clampedPixel(QPointF point) const;
    // The display's top-left corner, in device pixels from the widget's.
    QPoint deviceCorner() const;
    // The frame as drawn: zoom device pixels a display pixel, with the grid.
    QImage zoomedPicture(int zoom) const;
    void describeCursor();

    PanelPixels shown;
    std::optional<PanelPixels> underlay;
    std::optional<PanelPixels> nextUnderlay;
    bool gridShown = true;
    int fixedZoom = 0;
    int wheelAngle = 0; // eighths of a degree not yet turned into a zoom step
    QRect marked;
    QPoint cursor{0, 0};
    QPoint lastPointerPixel{-1, -1};
    Qt::KeyboardModifiers modifiersHeld;
    QPoint pointer{0, 0};
    QColor background;
};
