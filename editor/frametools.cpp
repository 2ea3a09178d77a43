/*
 * Turns the canvas's pointer and keyboard signals, and commands such as paste or rotate, into
 * undoable changes of the document's current frame. A press opens a gesture that keeps the frame
 * as it was and the frame as drawn so far; drags change only what the canvas shows, and the end of
 * the gesture pushes one undo command. A selection is a marked area, or pixels floating over what
 * lies under them, and the document's frame then already holds the composed picture. Commands call
 * cancel first, so that nothing half drawn mixes with their result, then go through commit or
 * changeSelection, which drop changes without effect.
 */
#include "editor/frametools.h"

#include "editor/editcommands.h"
#include "editor/framecanvas.h"
#include "editor/framedocument.h"
#include "editor/selectioncommand.h"

#include <QUndoStack>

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
        // During a gesture the pointer may leave and come back, so only an idle preview is dropped
        // here.
        if (!gesture && preview) {
            preview.reset();
            showFrame();
        }
    });
    // Another frame shown, or this one changed by undo: whatever was under way no longer applies,
    // and pixels floating over the frame stay where they are.
    connect(document, &FrameDocument::currentChanged, this, [this] {
        putDown();
        cancel();
    });
    connect(document, &FrameDocument::framesReordered, this, [this] {
        putDown();
        cancel();
    });
    // A selection of the panel before has no place on another.
    connect(document, &FrameDocument::panelChanged, this, [this] {
        gesture.reset();
        clearSelection();
    });
    connect(document, &FrameDocument::frameChanged, this, [this](int index) {
        if (index != this->document->current())
            return;
        // Floating pixels stay afloat through a delay's change and their own changes, which leave
        // the frame as they show it; any other change puts them down where they show.
        if (chosen.floating && documentFrame() != chosen.floating->composed())
            putDown();
        cancel();
    });
    showFrame();
}

// The gesture is dropped before the tool changes, because gestureFrame and finish interpret it
// according to the current tool. Leaving the selection tool also puts floating pixels down.
void FrameTools::setTool(Tool tool)
{
    cancel();
    current = tool;
    if (tool != Tool::Selection)
        clearSelection();
    // The text shows at once at the canvas's cursor, without waiting for the pointer to move.
    if (tool == Tool::Text)
        hover(canvas->cursorPixel());
}

// The function gives the pixels of the text for a position, or nothing when there is none to
// stamp. It may be empty: press and hover test it before calling.
void FrameTools::setTextMarks(TextMarks marks)
{
    textMarks = std::move(marks);
}

void FrameTools::textChanged()
{
    if (current == Tool::Text)
        hover(canvas->cursorPixel());
}

QRect FrameTools::panelArea() const
{
    return {0, 0, document->panel().width, document->panel().height};
}

const PanelPixels &FrameTools::documentFrame() const
{
    return document->at(document->current()).frame;
}

void FrameTools::showFrame()
{
    // A gesture hides the preview, and either hides the document's frame. Neither is in the
    // document yet, so dropping them and calling this again brings the true frame back.
    canvas->setFrame(gesture ? gesture->drawn : preview ? *preview : documentFrame());
}

// Clipped to the panel: columns -3 to 4 become 0 to 4, and an area wholly outside becomes an empty
// selection. Dropping the floating pixels loses nothing on screen, as the document's frame already
// includes them.
void FrameTools::select(const QRect &area)
{
    restore({area & panelArea(), std::nullopt});
}

// The one place where the selection is set, also handed to SelectionCommand as its callback. It
// does not clip, so floating pixels may stick out of the panel, and it does not redraw the frame.
void FrameTools::restore(const PixelSelection &selection)
{
    chosen = selection;
    canvas->setMarkedArea(chosen.area());
    emit selectionChanged(chosen.area());
}

void FrameTools::putDown()
{
    if (chosen.floating)
        select(chosen.area());
}

// Pixels already afloat are returned with the picture under them unchanged, so that moving them
// again does not dig a hole where they last stood. Without a selection the whole panel is lifted,
// which is how mirror and rotate come to act on the entire frame.
FloatingPixels FrameTools::floatingPixels() const
{
    if (chosen.floating)
        return *chosen.floating;
    return liftedPixels(documentFrame(), chosen.isEmpty() ? panelArea() : chosen.area(), mode);
}

void FrameTools::changeSelection(const PixelSelection &after, const PanelPixels &frameAfter,
                                 const QString &text, bool merges)
{
    gesture.reset();
    preview.reset();
    // Both are compared: moving unlit pixels over an unlit background leaves the frame equal but
    // the selection elsewhere, and that still makes an undo step.
    if (after == chosen && frameAfter == documentFrame()) {
        showFrame();
        return;
    }
    // The stack owns the command and runs it during push, so the frame shown next is the changed
    // one.
    document->undoStack()->push(new SelectionCommand(
        document, document->current(), [this](const PixelSelection &selection) { restore(selection); },
        chosen, after, frameAfter, text, merges));
    showFrame();
}

// Selection and frame are always handed over as a matching pair; the frameChanged handler relies
// on it to tell these changes from others that must put the pixels down.
void FrameTools::changeFloating(const FloatingPixels &after, const QString &text, bool merges)
{
    changeSelection({after.area(), after}, after.composed(), text, merges);
}

// The mode is kept even with nothing afloat, for the next paste or lift. Pixels already afloat are
// composed again over the same background, as an undo step.
void FrameTools::setPasteMode(PasteMode chosenMode)
{
    mode = chosenMode;
    if (!chosen.floating || chosen.floating->mode == mode)
        return;
    cancel();
    FloatingPixels changed = *chosen.floating;
    changed.mode = mode;
    changeFloating(changed, mode == PasteMode::Transparent ? tr("Transparent") : tr("Opaque"), false);
}

void FrameTools::selectAll()
{
    cancel();
    select(panelArea());
}

void FrameTools::clearSelection()
{
    select(QRect());
}

// Commands act on the whole panel when nothing is selected. The intersection matters for floating
// pixels, whose area may reach past the edges.
QRect FrameTools::target() const
{
    return chosen.isEmpty() ? panelArea() : chosen.area() & panelArea();
}

// The selection itself is left alone: an area being marked stays as far as the last drag brought
// it, since select has already recorded it.
void FrameTools::cancel()
{
    gesture.reset();
    preview.reset();
    canvas->setMarkedArea(chosen.area()); // a selection being moved goes back to its place
    showFrame();
}

// Needs a gesture under way. Shift constrains pointer gestures only, because on the keyboard Shift
// with Space already means drawing unlit.
QPoint FrameTools::gestureEnd(QPoint pixel) const
{
    if (gesture->byKeyboard || !(canvas->pointerModifiers() & Qt::ShiftModifier))
        return pixel;
    switch (current) {
    case Tool::Line:
        return constrainedLineEnd(gesture->anchor, pixel);
    case Tool::Rectangle:
    case Tool::FilledRectangle:
    case Tool::Ellipse:
    case Tool::FilledEllipse:
        return constrainedSquareCorner(gesture->anchor, pixel);
    case Tool::Pen:
    case Tool::Fill:
    case Tool::Text:
    case Tool::Selection:
        break;
    }
    return pixel;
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
        // Named after the move, since marking an area makes no undo step and needs no name.
        return tr("Déplacer la sélection");
    case Tool::Ellipse:
        return tr("Ellipse");
    case Tool::FilledEllipse:
        return tr("Ellipse pleine");
    }
    return {};
}

// Leaves the selection as it is. An unchanged frame pushes nothing, so drawing over pixels already
// lit adds no empty undo step.
void FrameTools::commit(const PanelPixels &after, const QString &text)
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
    // The anchor stays for the whole gesture, while last follows the pointer.
    started.anchor = started.last = pixel;
    started.lit = lit;
    return started;
}

// Shapes are redrawn from the starting frame each time: a line from (2,2) dragged to (9,2) and
// back to (5,2) ends at 5. The pen instead adds to what is drawn, so the same movement keeps
// pixels 2 to 9.
PanelPixels FrameTools::gestureFrame(QPoint pixel) const
{
    PanelPixels frame = gesture->start;
    switch (current) {
    case Tool::Pen:
        frame = gesture->drawn;
        // Joining the previous position to this one leaves no gaps when the pointer moves fast; at
        // the press both are the same, which gives a single dot.
        drawLine(frame, gesture->last, pixel, gesture->lit);
        break;
    case Tool::Line:
        drawLine(frame, gesture->anchor, gestureEnd(pixel), gesture->lit);
        break;
    case Tool::Rectangle:
    case Tool::FilledRectangle:
        drawRectangle(frame, gesture->anchor, gestureEnd(pixel), current == Tool::FilledRectangle,
                      gesture->lit);
        break;
    case Tool::Ellipse:
    case Tool::FilledEllipse:
        drawEllipse(frame, gesture->anchor, gestureEnd(pixel), current == Tool::FilledEllipse, gesture->lit);
        break;
    case Tool::Selection:
        if (gesture->movingSelection) {
            FloatingPixels moved = gesture->moved;
            moved.topLeft = pixel - gesture->grab;
            frame = moved.composed();
        }
        break;
    case Tool::Fill:
    case Tool::Text:
        break;
    }
    return frame;
}

void FrameTools::press(QPoint pixel, Qt::MouseButton button)
{
    // Any button but the left one draws unlit pixels, for the fill and text too.
    const bool lit = button == Qt::LeftButton;
    preview.reset();
    switch (current) {
    case Tool::Fill: {
        PanelPixels after = documentFrame();
        floodFill(after, pixel, lit);
        commit(after, toolName());
        return;
    }
    case Tool::Text:
        if (const std::optional<PanelPixels> marks = textMarks ? textMarks(pixel) : std::nullopt) {
            PanelPixels after = documentFrame();
            stampPixels(after, *marks, lit);
            commit(after, toolName());
        }
        return;
    case Tool::Selection:
        if (chosen.area().contains(pixel)) {
            // The selected pixels come away from their place, which is left unlit.
            Gesture moving = startedAt(pixel, true);
            moving.movingSelection = true;
            moving.moved = floatingPixels();
            // Keeps the grabbed pixel under the pointer: with a corner at (10,4) pressed at
            // (12,5), grab is (2,1), and dragging to (20,8) puts the corner at (18,7).
            moving.grab = pixel - moving.moved.topLeft;
            gesture = moving;
            gesture->drawn = gestureFrame(pixel);
        } else {
            gesture = startedAt(pixel, true);
            // Starting a new area outside the old one also puts floating pixels down.
            select(QRect(pixel, pixel));
        }
        showFrame();
        return;
    case Tool::Pen:
    case Tool::Line:
    case Tool::Rectangle:
    case Tool::FilledRectangle:
    case Tool::Ellipse:
    case Tool::FilledEllipse:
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
    // Only the outline on the canvas moves; the selection keeps its former place until finish,
    // which lets cancel restore it.
    if (current == Tool::Selection)
        canvas->setMarkedArea(QRect(pixel - gesture->grab, gesture->moved.pixels.size));
    // Updated after gestureFrame, which needs the previous position for the pen's segment.
    gesture->last = pixel;
    showFrame();
}

// A gesture started from the keyboard ends at the second activation, not when a mouse button is
// let go.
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
    if (current == Tool::Selection) {
        // The pixels float where they were let go; put back where they were, nothing happened.
        FloatingPixels moved = gesture->moved;
        moved.topLeft = pixel - gesture->grab;
        // A plain click inside a selection thus lifts nothing. Pixels already afloat and not moved
        // are caught by the comparison in changeSelection.
        if (!chosen.floating && moved.topLeft == gesture->moved.topLeft)
            cancel();
        else
            changeFloating(moved, toolName(), false);
        return;
    }
    commit(gestureFrame(pixel), toolName());
}

void FrameTools::hover(QPoint pixel)
{
    if (current != Tool::Text || gesture)
        return;
    preview.reset();
    if (const std::optional<PanelPixels> marks = textMarks ? textMarks(pixel) : std::nullopt) {
        preview = documentFrame();
        // Shown lit whichever button will stamp it.
        stampPixels(*preview, *marks, true);
    }
    showFrame();
}

void FrameTools::activate(QPoint pixel, Qt::MouseButton button)
{
    switch (current) {
    case Tool::Pen: {
        // Space turns the pixel under the cursor over; Shift+Space clears it.
        PanelPixels after = documentFrame();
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
    case Tool::Ellipse:
    case Tool::FilledEllipse:
    case Tool::Selection:
        // The first activation sets the anchor, cursor moves drag, and the second activation
        // finishes.
        if (gesture) {
            finish(pixel);
            return;
        }
        press(pixel, button);
        // Set after press, which creates the gesture; without it a mouse release would finish the
        // gesture and Shift would constrain it.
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

// Floating pixels are copied whole, including those beyond the panel's edges.
PixelPatch FrameTools::copy() const
{
    return chosen.floating ? chosen.floating->pixels : copyPixels(documentFrame(), target());
}

// Takes no copy itself, so the pixels must be fetched with copy beforehand.
void FrameTools::cut()
{
    erase(tr("Couper"));
}

void FrameTools::paste(const PixelPatch &patch, std::optional<QPoint> at)
{
    cancel();
    // Pixels afloat until now are part of this frame, so the paste puts them down beneath it.
    const PanelPixels under = documentFrame();
    FloatingPixels pasted{under, patch,
                          at.value_or(chosen.isEmpty() ? QPoint(0, 0) : chosen.area().topLeft()), mode};
    // A paste over its own source would be invisible, so it lands one pixel down and right: copied
    // at (10,4), it appears at (11,5), and pasted again at (12,6). A place asked for explicitly is
    // kept.
    if (!at && pasted.composed() == under)
        pasted.topLeft += QPoint(1, 1);
    changeFloating(pasted, tr("Coller"), false);
}

void FrameTools::invert()
{
    cancel();
    if (chosen.floating) {
        FloatingPixels inverted = *chosen.floating;
        inverted.pixels.lit.flip();
        changeFloating(inverted, tr("Inverser"), false);
        return;
    }
    PanelPixels after = documentFrame();
    invertPixels(after, target());
    commit(after, tr("Inverser"));
}

void FrameTools::clear()
{
    erase(tr("Effacer"));
}

void FrameTools::erase(const QString &text)
{
    cancel();
    if (chosen.floating) {
        // The floating pixels go; what was under them stays.
        changeSelection({chosen.area() & panelArea(), std::nullopt}, chosen.floating->under, text, false);
        return;
    }
    PanelPixels after = documentFrame();
    fillPixels(after, target(), false);
    commit(after, text);
}

// The whole frame shifts, but the selected area stays where it is.
void FrameTools::shift(int dx, int dy)
{
    cancel();
    PanelPixels after = documentFrame();
    shiftFrame(after, dx, dy);
    // Shifts in a row are one step; floating pixels are put down where they show.
    changeSelection({chosen.area() & panelArea(), std::nullopt}, after, tr("Décaler"), true);
}

void FrameTools::moveSelection(int dx, int dy)
{
    // Without this, floatingPixels would lift the whole panel.
    if (chosen.isEmpty())
        return;
    cancel();
    FloatingPixels moved = floatingPixels();
    moved.topLeft += QPoint(dx, dy);
    changeFloating(moved, tr("Déplacer la sélection"), true);
}

void FrameTools::mirror(Qt::Orientation orientation)
{
    cancel();
    FloatingPixels mirrored = floatingPixels();
    mirrored.pixels = mirroredPatch(mirrored.pixels, orientation);
    changeFloating(mirrored, orientation == Qt::Horizontal ? tr("Miroir horizontal") : tr("Miroir vertical"),
                   true);
}

void FrameTools::rotate(bool clockwise)
{
    cancel();
    FloatingPixels turned = floatingPixels();
    // About the same centre: halves rounded towards zero both ways, so that turning back puts the
    // pixels exactly where they were.
    const QSize size = turned.pixels.size;
    // An 8 by 3 patch at (10,10) moves by (2,-2) to (12,8) and becomes 3 by 8; the next turn moves
    // it by (-2,2), back to (10,10). The size must be read before the patch is rotated.
    turned.topLeft += QPoint((size.width() - size.height()) / 2, (size.height() - size.width()) / 2);
    turned.pixels = rotatedPatch(turned.pixels, clockwise);
    changeFloating(turned, clockwise ? tr("Quart de tour à droite") : tr("Quart de tour à gauche"), true);
}
