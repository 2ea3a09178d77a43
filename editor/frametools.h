#pragma once

#include "editor/pixelselection.h"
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
// to the second, a second Space to finish. Shift held with the mouse keeps lines horizontal,
// vertical or diagonal, rectangles square and ellipses round.
class FrameTools : public QObject {
    Q_OBJECT
public:
    enum class Tool { Pen, Line, Rectangle, FilledRectangle, Fill, Text, Selection, Ellipse, FilledEllipse };

    FrameTools(FrameDocument *document, FrameCanvas *canvas, QObject *parent = nullptr);

    Tool tool() const { return current; }
    void setTool(Tool tool);

    // The text tool's pixels, laid with their top-left corner at a pixel; nothing while there is
    // no text to lay (no text typed, or a font that could not be read).
    using TextMarks = std::function<std::optional<PanelPixels>(QPoint)>;
    void setTextMarks(TextMarks marks);
    // The text changed: the preview follows.
    void textChanged();

    // The selection, empty when there is none; floating pixels may reach past the display. Copy,
    // cut, invert, clear, mirror and turn act on it when there is one, on the whole frame
    // otherwise. Moved, pasted, mirrored or turned pixels float over the frame, whole, until
    // something else is done: moving them back brings back what went past an edge.
    QRect selection() const { return chosen.area(); }
    bool isFloating() const { return chosen.floating.has_value(); }
    void selectAll();
    void clearSelection();

    // Whether the unlit pixels of what is moved or pasted cover what is under them (opaque) or
    // let it show (transparent).
    PasteMode pasteMode() const { return mode; }
    void setPasteMode(PasteMode mode);

    PixelPatch copy() const;
    void cut();
    // Pastes floating pixels with their top-left corner at a pixel, by default at the
    // selection's corner (the display's without one); a paste there that would change nothing
    // to be seen, over the pixels it was copied from, lands a pixel right and down instead.
    void paste(const PixelPatch &patch, std::optional<QPoint> at = std::nullopt);
    void invert();
    void clear();
    // Moves the whole frame a pixel (its pixels wrap round the edges); shifts in a row are one
    // undo step.
    void shift(int dx, int dy);
    // Moves the selected pixels, leaving unlit pixels where they were.
    void moveSelection(int dx, int dy);
    // Mirrors the selected pixels left to right (horizontal) or top to bottom (vertical).
    void mirror(Qt::Orientation orientation);
    // Turns the selected pixels a quarter turn about their centre.
    void rotate(bool clockwise);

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
    PanelPixels gestureFrame(QPoint pixel) const;
    void finish(QPoint pixel);
    void commit(const PanelPixels &after, const QString &text);
    const PanelPixels &documentFrame() const;
    // The document's panel's pixels.
    QRect panelArea() const;
    void showFrame();
    void select(const QRect &area);
    // Puts a selection back as it was (undo and redo).
    void restore(const PixelSelection &selection);
    // Floating pixels stay where they are, as part of the frame: the selection is a rectangle again.
    void putDown();
    // The selected pixels floating, lifted out of the frame if they were not yet (the whole
    // frame's without a selection).
    FloatingPixels floatingPixels() const;
    // One undoable change to floating pixels (or to none, with the frame as it is then).
    void changeSelection(const PixelSelection &after, const PanelPixels &frameAfter, const QString &text,
                         bool merges);
    void changeFloating(const FloatingPixels &after, const QString &text, bool merges);
    // Cut and clear: the selected pixels (the frame's without a selection) go.
    void erase(const QString &text);
    // Where the pointer holds a gesture's end: held to a direction or a square with Shift.
    QPoint gestureEnd(QPoint pixel) const;
    QRect target() const;
    QString toolName() const;

    FrameDocument *document;
    FrameCanvas *canvas;
    Tool current = Tool::Pen;
    TextMarks textMarks;

    // A gesture under way: the frame it started on, what it draws so far, where it began, and
    // whether it lights or clears.
    struct Gesture {
        PanelPixels start;
        PanelPixels drawn;
        QPoint anchor;
        QPoint last;
        bool lit = true;
        bool byKeyboard = false;
        bool movingSelection = false;
        FloatingPixels moved;
        QPoint grab; // where in the moved pixels the pointer holds them
    };
    std::optional<Gesture> gesture;
    // A gesture begun at pixel on the frame shown.
    Gesture startedAt(QPoint pixel, bool lit) const;
    std::optional<PanelPixels> preview; // the text tool's preview where the pointer is
    PixelSelection chosen;
    PasteMode mode = PasteMode::Opaque;
};
