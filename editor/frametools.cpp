#include "editor/frametools.h"

#include "editor/editcommands.h"
#include "editor/framecanvas.h"
#include "editor/framedocument.h"

#include <QUndoStack>

namespace {

constexpr QRect display(0, 0, FrameGeometry::Width, FrameGeometry::Height);

} // namespace

FrameTools::FrameTools(FrameDocument *document, FrameCanvas *canvas, QObject *parent)
    : QObject(parent), document(document), canvas(canvas)
{
    connect(canvas, &FrameCanvas::pressed, this, &FrameTools::press);
    connect(canvas, &FrameCanvas::dragged, this, &FrameTools::drag);
    connect(canvas, &FrameCanvas::released, this, [this](QPoint pixel, Qt::MouseButton) { release(pixel); });
    connect(canvas, &FrameCanvas::hovered, this, &FrameTools::hover);
    connect(canvas, &FrameCanvas::cursorActivated, this, &FrameTools::activate);
    connect(canvas, &FrameCanvas::cursorMoved, this, &FrameTools::keyboardMove);
    connect(canvas, &FrameCanvas::cancelled, this, &FrameTools::cancel);
    // The text shown under the pointer goes with it.
    connect(canvas, &FrameCanvas::left, this, [this] {
        if (!gesture && preview) {
            preview.reset();
            showFrame();
        }
    });
    // Another frame shown, or this one changed by undo: whatever was under way no longer applies.
    connect(document, &FrameDocument::currentChanged, this, &FrameTools::cancel);
    connect(document, &FrameDocument::framesReordered, this, &FrameTools::cancel);
    connect(document, &FrameDocument::frameChanged, this, [this](int index) {
        if (index == this->document->current())
            cancel();
    });
    showFrame();
}

void FrameTools::setTool(Tool tool)
{
    cancel();
    current = tool;
    if (tool != Tool::Selection)
        clearSelection();
    if (tool == Tool::Text)
        hover(canvas->cursorPixel());
}

void FrameTools::setTextMarks(TextMarks marks)
{
    textMarks = std::move(marks);
}

void FrameTools::textChanged()
{
    if (current == Tool::Text)
        hover(canvas->cursorPixel());
}

const Frame &FrameTools::documentFrame() const
{
    return document->at(document->current()).frame;
}

void FrameTools::showFrame()
{
    canvas->setFrame(gesture ? gesture->drawn : preview ? *preview : documentFrame());
}

void FrameTools::select(const QRect &area)
{
    selected = area & display;
    canvas->setMarkedArea(selected);
    emit selectionChanged(selected);
}

void FrameTools::selectAll()
{
    cancel();
    select(display);
}

void FrameTools::clearSelection()
{
    select(QRect());
}

QRect FrameTools::target() const
{
    return selected.isEmpty() ? display : selected;
}

void FrameTools::cancel()
{
    gesture.reset();
    preview.reset();
    canvas->setMarkedArea(selected); // a selection being moved goes back to its place
    showFrame();
}

QString FrameTools::toolName() const
{
    switch (current) {
    case Tool::Pen:
        return tr("Crayon");
    case Tool::Line:
        return tr("Ligne");
    case Tool::Rectangle:
        return tr("Rectangle");
    case Tool::FilledRectangle:
        return tr("Rectangle plein");
    case Tool::Fill:
        return tr("Remplissage");
    case Tool::Text:
        return tr("Texte");
    case Tool::Selection:
        return tr("Déplacer la sélection");
    }
    return {};
}

void FrameTools::commit(const Frame &after, const QString &text)
{
    gesture.reset();
    preview.reset();
    const int index = document->current();
    if (after == document->at(index).frame) {
        showFrame();
        return;
    }
    document->undoStack()->push(new ChangePixelsCommand(document, index, after, text));
    showFrame();
}

FrameTools::Gesture FrameTools::startedAt(QPoint pixel, bool lit) const
{
    Gesture started;
    started.start = started.drawn = documentFrame();
    started.anchor = started.last = pixel;
    started.lit = lit;
    return started;
}

Frame FrameTools::gestureFrame(QPoint pixel) const
{
    Frame frame = gesture->start;
    switch (current) {
    case Tool::Pen:
        frame = gesture->drawn;
        drawLine(frame, gesture->last, pixel, gesture->lit);
        break;
    case Tool::Line:
        drawLine(frame, gesture->anchor, pixel, gesture->lit);
        break;
    case Tool::Rectangle:
    case Tool::FilledRectangle:
        drawRectangle(frame, gesture->anchor, pixel, current == Tool::FilledRectangle, gesture->lit);
        break;
    case Tool::Selection:
        if (gesture->movingSelection)
            pastePixels(frame, gesture->moved, pixel - gesture->grab);
        break;
    case Tool::Fill:
    case Tool::Text:
        break;
    }
    return frame;
}

void FrameTools::press(QPoint pixel, Qt::MouseButton button)
{
    const bool lit = button == Qt::LeftButton;
    preview.reset();
    switch (current) {
    case Tool::Fill: {
        Frame after = documentFrame();
        floodFill(after, pixel, lit);
        commit(after, toolName());
        return;
    }
    case Tool::Text:
        if (const std::optional<Frame> marks = textMarks ? textMarks(pixel) : std::nullopt) {
            Frame after = documentFrame();
            stampPixels(after, *marks, lit);
            commit(after, toolName());
        }
        return;
    case Tool::Selection:
        if (selected.contains(pixel)) {
            // The selected pixels come away from their place, which is left unlit.
            Gesture moving = startedAt(pixel, true);
            moving.movingSelection = true;
            moving.moved = copyPixels(documentFrame(), selected);
            moving.grab = pixel - selected.topLeft();
            fillPixels(moving.start, selected, false);
            gesture = moving;
            gesture->drawn = gestureFrame(pixel);
        } else {
            gesture = startedAt(pixel, true);
            select(QRect(pixel, pixel));
        }
        showFrame();
        return;
    case Tool::Pen:
    case Tool::Line:
    case Tool::Rectangle:
    case Tool::FilledRectangle:
        gesture = startedAt(pixel, lit);
        gesture->drawn = gestureFrame(pixel);
        showFrame();
        return;
    }
}

QPoint FrameTools::gesturePixel(QPoint atEdge) const
{
    // A pen stroke that leaves the display draws nothing out there, not along the edge.
    return current == Tool::Pen ? canvas->pointerPixel() : atEdge;
}

void FrameTools::drag(QPoint atEdge)
{
    if (!gesture)
        return;
    const QPoint pixel = gesturePixel(atEdge);
    if (current == Tool::Selection && !gesture->movingSelection) {
        select(pixelsBetween(gesture->anchor, pixel));
        return;
    }
    gesture->drawn = gestureFrame(pixel);
    if (current == Tool::Selection)
        canvas->setMarkedArea(QRect(pixel - gesture->grab, gesture->moved.size));
    gesture->last = pixel;
    showFrame();
}

void FrameTools::release(QPoint pixel)
{
    if (gesture && !gesture->byKeyboard)
        finish(gesturePixel(pixel));
}

void FrameTools::finish(QPoint pixel)
{
    if (current == Tool::Selection && !gesture->movingSelection) {
        select(pixelsBetween(gesture->anchor, pixel));
        gesture.reset();
        showFrame();
        return;
    }
    const Frame after = gestureFrame(pixel);
    if (current == Tool::Selection) {
        // The selection follows its pixels, cut to the display.
        const QRect moved(pixel - gesture->grab, gesture->moved.size);
        commit(after, toolName());
        select(moved);
        return;
    }
    commit(after, toolName());
}

void FrameTools::hover(QPoint pixel)
{
    if (current != Tool::Text || gesture)
        return;
    preview.reset();
    if (const std::optional<Frame> marks = textMarks ? textMarks(pixel) : std::nullopt) {
        preview = documentFrame();
        stampPixels(*preview, *marks, true);
    }
    showFrame();
}

void FrameTools::activate(QPoint pixel, Qt::MouseButton button)
{
    switch (current) {
    case Tool::Pen: {
        // Space turns the pixel under the cursor over; Shift+Space clears it.
        Frame after = documentFrame();
        after.setLit(pixel.x(), pixel.y(),
                     button == Qt::LeftButton ? !after.isLit(pixel.x(), pixel.y()) : false);
        commit(after, toolName());
        return;
    }
    case Tool::Fill:
    case Tool::Text:
        press(pixel, button);
        return;
    case Tool::Line:
    case Tool::Rectangle:
    case Tool::FilledRectangle:
    case Tool::Selection:
        if (gesture) {
            finish(pixel);
            return;
        }
        press(pixel, button);
        if (gesture)
            gesture->byKeyboard = true;
        return;
    }
}

void FrameTools::keyboardMove(QPoint pixel)
{
    if (gesture)
        drag(pixel);
    else
        hover(pixel);
}

PixelPatch FrameTools::copy() const
{
    return copyPixels(documentFrame(), target());
}

void FrameTools::cut()
{
    cancel();
    Frame after = documentFrame();
    fillPixels(after, target(), false);
    commit(after, tr("Couper"));
}

void FrameTools::paste(const PixelPatch &patch)
{
    cancel();
    const QPoint corner = selected.isEmpty() ? QPoint(0, 0) : selected.topLeft();
    Frame after = documentFrame();
    pastePixels(after, patch, corner);
    commit(after, tr("Coller"));
    select(QRect(corner, patch.size));
}

void FrameTools::invert()
{
    cancel();
    Frame after = documentFrame();
    invertPixels(after, target());
    commit(after, tr("Inverser"));
}

void FrameTools::clear()
{
    cancel();
    Frame after = documentFrame();
    fillPixels(after, target(), false);
    commit(after, tr("Effacer"));
}

void FrameTools::shift(int dx, int dy)
{
    cancel();
    Frame after = documentFrame();
    shiftFrame(after, dx, dy);
    commit(after, tr("Décaler"));
}

void FrameTools::moveSelection(int dx, int dy)
{
    if (selected.isEmpty())
        return;
    cancel();
    const PixelPatch moved = copyPixels(documentFrame(), selected);
    const QRect to = selected.translated(dx, dy);
    Frame after = documentFrame();
    fillPixels(after, selected, false);
    pastePixels(after, moved, to.topLeft());
    commit(after, tr("Déplacer la sélection"));
    select(to);
}
