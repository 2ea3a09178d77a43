#pragma once

#include "frames/framedrawing.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class FrameCanvas;
class FrameDocument;

// What the frame editor's tools do with the pointer and the keyboard's pixel cursor on the
// canvas: each finished gesture becomes one undo command on the document. While a gesture goes on
// the canvas shows its result without the document changing; Escape drops it.
// The keyboard does what the mouse does: Space (Shift+Space for the right button) on the pixel
// cursor, and for the tools that take two corners, a first Space for the first corner, the arrows
// to the second, a second Space to finish.
class FrameTools : public QObject {
    Q_OBJECT
public:
    enum class Tool { Pen, Line, Rectangle, FilledRectangle, Fill, Text, Selection };

    FrameTools(FrameDocument *document, FrameCanvas *canvas, QObject *parent = nullptr);

    Tool tool() const { return current; }
    void setTool(Tool tool);

    // The text tool's pixels, laid with their top-left corner at a pixel; nothing while there is
    // no text to lay (no text typed, or a font that could not be read).
    using TextMarks = std::function<std::optional<Frame>(QPoint)>;
    void setTextMarks(TextMarks marks);
    // The text changed: the preview follows.
    void textChanged();

    // The selection, empty when there is none. Copy, cut, invert and clear act on it when there
    // is one, on the whole frame otherwise.
    QRect selection() const { return selected; }
    void selectAll();
    void clearSelection();

    PixelPatch copy() const;
    void cut();
    // Pastes at the selection's corner (the display's, without one) and selects what was pasted.
    void paste(const PixelPatch &patch);
    void invert();
    void clear();
    // Moves the whole frame a pixel (its pixels wrap round the edges).
    void shift(int dx, int dy);
    // Moves the selected pixels, leaving unlit pixels where they were.
    void moveSelection(int dx, int dy);

    // Drops the gesture under way and shows the document's frame again.
    void cancel();

signals:
    void selectionChanged(const QRect &selection);

private:
    void press(QPoint pixel, Qt::MouseButton button);
    void drag(QPoint atEdge);
    // Where a gesture is at, for the pointer's pixel held at the display's edge.
    QPoint gesturePixel(QPoint atEdge) const;
    void release(QPoint pixel);
    void hover(QPoint pixel);
    void activate(QPoint pixel, Qt::MouseButton button);
    void keyboardMove(QPoint pixel);

    // The gesture's frame for the pointer at pixel, from the frame it started on.
    Frame gestureFrame(QPoint pixel) const;
    void finish(QPoint pixel);
    void commit(const Frame &after, const QString &text);
    const Frame &documentFrame() const;
    void showFrame();
    void select(const QRect &area);
    QRect target() const;
    QString toolName() const;

    FrameDocument *document;
    FrameCanvas *canvas;
    Tool current = Tool::Pen;
    TextMarks textMarks;

    // A gesture under way: the frame it started on, what it draws so far, where it began, and
    // whether it lights or clears.
    struct Gesture {
        Frame start;
        Frame drawn;
        QPoint anchor;
        QPoint last;
        bool lit = true;
        bool byKeyboard = false;
        bool movingSelection = false;
        PixelPatch moved;
        QPoint grab; // where in the moved pixels the pointer holds them
    };
    std::optional<Gesture> gesture;
    // A gesture begun at pixel on the frame shown.
    Gesture startedAt(QPoint pixel, bool lit) const;
    std::optional<Frame> preview; // the text tool's preview where the pointer is
    QRect selected;
};
