// The frame editor's own document commands (« Nouveau », « Ouvrir »), its « Outils » and
// « Affichage » menus, the thumbnails' context menu, the status bar's pointer place and frame
// counter, and which entries can act.
#include "app/prompts.h"
#include "editor/editcommands.h"
#include "editor/framecanvas.h"
#include "editor/frameeditor.h"
#include "editor/framestrip.h"
#include "editor/preparedframes.h"
#include "form/layouttips.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

// A checkable entry that calls run with its new state.
QAction *addToggle(QMenu *menu, const QString &text, const QKeySequence &shortcut, bool checked,
                   const std::function<void(bool)> &run)
{
    // The menu owns the entry and is also the connection's context, so run is no longer called
    // once the menu is gone.
    QAction *action = menu->addAction(text);
    action->setShortcut(shortcut);
    action->setCheckable(true);
    action->setChecked(checked);
    // Connected after setChecked, so the starting state does not reach run: an entry that starts
    // checked, like the grid's, relies on its target already being in that state.
    QObject::connect(action, &QAction::toggled, menu, run);
    return action;
}

} // namespace

void FrameEditor::addDocumentCommands(QMenu *file)
{
    addCommand(file, tr("&Nouveau"), QKeySequence::New, [this] { newDocument(); });
    addCommand(file, tr("&Ouvrir…"), QKeySequence::Open, [this] { openDocument(); });
    file->addSeparator();
}

namespace {

// Where the built-in panel of this layout is in the list, or 0 (the default) for another.
int builtinIndex(const PanelProfile &panel)
{
    const QList<PanelProfile> &panels = builtinPanels();
    // Layout and name must both match: a panel with a built-in's layout under another name falls
    // back to 0.
    const auto found = std::find_if(panels.cbegin(), panels.cend(), [&](const PanelProfile &builtin) {
        return builtin.sameLayout(panel) && builtin.name == panel.name;
    });
    return found == panels.cend() ? 0 : int(found - panels.cbegin());
}

} // namespace

void FrameEditor::newDocument()
{
    // This editor's panel chosen to begin with.
    const std::optional<PanelProfile> panel =
        askPanel(*prompts, this, tr("Nouveau"), tr("&Afficheur des nouvelles trames :"), builtinPanels(),
                 builtinIndex(edited->panel()));
    // The new editor starts with no frames and no file name; this one's document is left as it is.
    if (panel)
        openBeside(*panel, {}, QString());
}

void FrameEditor::convertClick()
{
    const std::optional<PanelProfile> panel =
        askPanel(*prompts, this, tr("Convertir vers un autre écran"),
                 tr("Chaque pixel garde sa place depuis le coin en haut à gauche ; ce qui dépasse du "
                    "nouvel écran est perdu, ce qu'il ajoute est éteint.\n&Afficheur :"),
                 builtinPanels(), builtinIndex(edited->panel()));
    if (panel)
        convertTo(*panel);
}

void FrameEditor::convertTo(const PanelProfile &panel)
{
    // The panel already in use would give an undo step that changes nothing. A panel of the same
    // layout under another name still goes through.
    if (panel.sameLayout(edited->panel()) && panel.name == edited->panel().name)
        return;
    // The stack takes ownership of the command and runs its redo at once, so the conversion is
    // done before the message below announces it.
    edited->undoStack()->push(
        new ConvertPanelCommand(edited, panel, tr("Convertir vers %1").arg(describePanel(panel))));
    showStatus(tr("Trames converties pour l'afficheur %1 (%2 x %3, %4 octets par trame)")
                   .arg(describePanel(panel))
                   .arg(panel.width)
                   .arg(panel.height)
                   .arg(panel.frameBytes()));
}

void FrameEditor::openDocument()
{
    // An empty name opens nothing, and neither does a file for which bringForward returns true.
    const QString fileName =
        prompts->openFileName(this, tr("Trames et images (*.bin *.bmp *.png *.jpg *.jpeg *.gif)"));
    // One file, one editor.
    if (fileName.isEmpty() || bringForward(fileName, parentWidget()))
        return;
    const FileFrames read = framesFromFile(fileName, background, this, *prompts);
    // An error does not end the opening by itself: frames read in spite of it are still shown
    // after the warning.
    if (!read.error.isEmpty())
        warn(read.error);
    if (read.frames.isEmpty())
        return;
    // The file name goes along when the frames come from a frame file; for an image it is left
    // empty, so the editor is not tied to the picture.
    openBeside(read.panel, read.frames, read.fromFrameFile ? fileName : QString());
    // Tested on the number read, and told once the new editor is up.
    if (read.frames.size() > MaxFrames)
        warn(keptFramesMessage(read.frames.size()));
}

FrameEditor *FrameEditor::openBeside(const PanelProfile &panel, const QList<EditedFrame> &frames,
                                     const QString &fileName)
{
    // A window of its own, a little down and right of this one, whose frames stay as they are;
    // it belongs to the window this one belongs to, which asks both before it closes.
    auto *editor = new FrameEditor(panel, frames, fileName, background, parentWidget());
    editor->move(pos() + QPoint(32, 32));
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}

// Adds the two menus, puts the canvas in a scroll area and makes the connections that keep the
// entries up to date. The tool bar named editorTools must exist by then, and the canvas must still
// be in the central widget's layout, since both are looked up here and used directly.
void FrameEditor::buildToolsMenus()
{
    QMenu *tools = menuBar()->addMenu(tr("&Outils"));
    // The tool bar's entries, with their letters.
    tools->addActions(findChild<QToolBar *>(QStringLiteral("editorTools"))->actions());
    tools->addSeparator();
    QAction *transparent = addToggle(
        tools, tr("Déplacer et coller en transp&arence"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T),
        false, [this](bool on) { toolSet->setPasteMode(on ? PasteMode::Transparent : PasteMode::Opaque); });
    transparent->setObjectName(QStringLiteral("editorTransparent"));
    transparent->setStatusTip(
        tr("Les pixels éteints de ce qui est déplacé ou collé laissent voir ce qui est dessous"));
    tools->addSeparator();
    addCommand(tools, tr("Miroir &horizontal"), QKeySequence(Qt::SHIFT | Qt::Key_H), [this] {
        toolSet->mirror(Qt::Horizontal);
    })->setStatusTip(tr("Retourne la sélection (la trame sans sélection) de gauche à droite"));
    addCommand(tools, tr("Miroir &vertical"), QKeySequence(Qt::SHIFT | Qt::Key_V), [this] {
        toolSet->mirror(Qt::Vertical);
    })->setStatusTip(tr("Retourne la sélection (la trame sans sélection) de haut en bas"));
    addCommand(tools, tr("Quart de tour à &droite"), QKeySequence(Qt::CTRL | Qt::Key_R), [this] {
        toolSet->rotate(true);
    })->setStatusTip(tr("Tourne la sélection (la trame sans sélection) d'un quart de tour, sens horaire"));
    addCommand(tools, tr("Quart de tour à &gauche"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
               [this] { toolSet->rotate(false); })
        ->setStatusTip(
            tr("Tourne la sélection (la trame sans sélection) d'un quart de tour, sens antihoraire"));

    QMenu *view = menuBar()->addMenu(tr("Affic&hage"));
    QAction *zoomIn = addCommand(view, tr("Zoom &avant"), QKeySequence::ZoomIn, [this] { zoomBy(1); });
    // setShortcuts replaces the whole list, so the standard key is given again beside Ctrl+=,
    // which spares Shift on keyboards where + is typed as Shift and =.
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    addCommand(view, tr("Zoom a&rrière"), QKeySequence::ZoomOut, [this] { zoomBy(-1); });
    addCommand(view, tr("Taille de la &fenêtre"), QKeySequence(Qt::CTRL | Qt::Key_0), [this] {
        // Zoom 0 stands for fitting: the canvas then works out the largest whole zoom that its
        // size allows, never below 1.
        drawing->setZoom(0);
    })->setStatusTip(tr("La trame aussi grande que la fenêtre le permet"));
    view->addSeparator();
    addToggle(view, tr("&Grille"), QKeySequence(Qt::CTRL | Qt::Key_G), true, [this](bool on) {
        drawing->setGridShown(on);
    })->setStatusTip(tr("Montre les lignes entre les pixels, les moitiés et les pages de l'afficheur"));
    nextOnionAction =
        addToggle(view, tr("Pelure d'oignon : trame &suivante"),
                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), false, [this](bool) { updateUnderlay(); });
    nextOnionAction->setStatusTip(tr("Montre en vert pâle la trame suivante sous la trame modifiée"));

    // The canvas scrolls when zoomed past the window.
    auto *scroller = new QScrollArea(centralWidget());
    scroller->setObjectName(QStringLiteral("editorScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    // The scroll area stays out of the focus order, so that the keyboard goes to the canvas, whose
    // arrows move the cursor.
    scroller->setFocusPolicy(Qt::NoFocus);
    // The canvas fills the viewport until its minimum size exceeds it, and then the bars appear.
    // At a device ratio of 1, a panel 128 pixels wide at zoom 10 asks for 1280, so it scrolls in a
    // viewport of 800.
    scroller->setWidgetResizable(true);
    scroller->setAlignment(Qt::AlignCenter);
    // Must come before setWidget, which moves the canvas to another parent and so out of this
    // layout, leaving nothing to replace. What is deleted is the layout item handed back, not the
    // canvas.
    delete centralWidget()->layout()->replaceWidget(drawing, scroller);
    scroller->setWidget(drawing);
    connect(drawing, &FrameCanvas::zoomRequested, this, [this](int steps, QPointF at) { zoomBy(steps, at); });

    // The thumbnails' menu: the frame's entries, for the frame under the pointer.
    frameList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The frame clicked becomes current before the menu opens, so that the entries act on it.
    // Beside the thumbnails the current frame stays and the menu opens all the same. The position
    // is in the viewport's coordinates, hence the mapping from there.
    connect(frameList, &FrameStrip::customContextMenuRequested, this, [this](QPoint at) {
        if (const QListWidgetItem *item = frameList->itemAt(at))
            edited->setCurrent(frameList->row(item));
        framesMenu->popup(frameList->viewport()->mapToGlobal(at));
    });

    connect(edited, &FrameDocument::currentChanged, this, &FrameEditor::updateCommands);
    connect(edited, &FrameDocument::framesReordered, this, &FrameEditor::updateCommands);
    connect(toolSet, &FrameTools::selectionChanged, this, &FrameEditor::updateCommands);
    // The clipboard also changes from other programs, and the paste entry has to follow.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &FrameEditor::updateCommands);
}

// Keeps the pixel under the point still while the zoom changes: it notes the point's share of the
// drawn display, zooms, then scrolls that share back to the same place in the viewport. For
// example, with the display's left edge at 0, x 500 of a width of 1000 is 0.5; if it was 200 into
// the viewport and the width grows to 1100, it lands at 550 and the bar goes to 350.
void FrameEditor::zoomBy(int steps, std::optional<QPointF> at)
{
    auto *scroller = findChild<QScrollArea *>(QStringLiteral("editorScroller"));
    QWidget *viewport = scroller->viewport();
    // Without a point, as from the menu, the middle of the visible part stays in place.
    const QPointF point = at.value_or(drawing->mapFrom(viewport, QPointF(viewport->rect().center())));
    // Where the point is on the display, in display pixels, and where it is in the window.
    const QRectF before = drawing->displayArea();
    // Held as a share of the drawn width and height, 0 to 1 inside the display, so that it still
    // applies to the area of the new zoom.
    const QPointF onDisplay((point.x() - before.left()) / before.width(),
                            (point.y() - before.top()) / before.height());
    // Taken before the zoom, because the canvas moves and grows under the viewport afterwards.
    const QPointF inViewport = drawing->mapTo(viewport, point);

    // From the fitted size, steps count from the zoom it currently gives: fitted at 6, one step
    // forward fixes 7. The lower bound of 1 keeps a step back from reaching 0, which would mean
    // fitting again.
    const int now = drawing->zoom() > 0 ? drawing->zoom() : drawing->deviceZoom();
    drawing->setZoom(std::clamp(now + steps, 1, int(FrameCanvas::MaxZoom)));
    // The scroll area takes the canvas's new size now, so that it can be scrolled to the point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRectF after = drawing->displayArea();
    const QPointF moved(after.left() + onDisplay.x() * after.width(),
                        after.top() + onDisplay.y() * after.height());
    // The bars clamp to their range, so near an edge, or when the whole display fits, the point
    // may shift.
    scroller->horizontalScrollBar()->setValue(int(std::lround(moved.x() - inViewport.x())));
    scroller->verticalScrollBar()->setValue(int(std::lround(moved.y() - inViewport.y())));
    showStatus(tr("Zoom : %1 pixels d'écran par pixel").arg(drawing->zoom()));
}

// Needs the canvas, the document and the actions to exist, since it ends with updateCommands. That
// method writes to the counter made here, so it must not run earlier.
void FrameEditor::buildStatus()
{
    pointerPlace = new QLabel(statusBar());
    pointerPlace->setObjectName(QStringLiteral("editorPointer"));
    frameCounter = new QLabel(statusBar());
    frameCounter->setObjectName(QStringLiteral("editorFrameCounter"));
    // Permanent widgets are not covered by the passing messages of the status bar.
    statusBar()->addPermanentWidget(pointerPlace);
    statusBar()->addPermanentWidget(frameCounter);
    // These three signals share one signature, so one list can hold them; pressed also carries a
    // button and is connected apart.
    for (const auto signal : {&FrameCanvas::hovered, &FrameCanvas::dragged, &FrameCanvas::cursorMoved})
        connect(drawing, signal, this, [this](QPoint pixel) { showPointer(pixel); });
    connect(drawing, &FrameCanvas::pressed, this, [this](QPoint pixel) { showPointer(pixel); });
    connect(drawing, &FrameCanvas::left, this, [this] { showPointer(std::nullopt); });
    // What is under the pointer changes with the frame.
    connect(edited, &FrameDocument::frameChanged, this, [this] { showPointer(pointed); });
    connect(edited, &FrameDocument::currentChanged, this, [this] { showPointer(pointed); });
    updateCommands();
}

void FrameEditor::showPointer(std::optional<QPoint> pixel)
{
    // Kept even when empty, as the frame's changes call this again with it.
    pointed = pixel;
    if (!pixel) {
        pointerPlace->clear();
        return;
    }
    const PanelPixels &shown = drawing->frame();
    const PixelAddress address = pixelAddress(shown.profile(), pixel->x(), pixel->y());
    const QString state = shown.isLit(pixel->x(), pixel->y()) ? tr("allumé") : tr("éteint");
    // Through uint8_t because char may be signed: 0xF0 would otherwise come out as -16.
    const int value = std::uint8_t(shown.bytes().at(address.byte));
    if (shown.profile().sameLayout(defaultPanel())) {
        pointerPlace->setText(tr("x %1, y %2 — octet %3 = 0x%4, bit %5 : %6")
                                  .arg(pixel->x())
                                  .arg(pixel->y())
                                  .arg(address.byte)
                                  .arg(value, 2, 16, QLatin1Char('0'))
                                  .arg(address.bit())
                                  .arg(state));
        return;
    }
    // Another panel in its own words: where its firmware sends the byte.
    pointerPlace->setText(tr("x %1, y %2 — %3 — octet %4 = 0x%5, bit %6 : %7")
                              .arg(pixel->x())
                              .arg(pixel->y())
                              .arg(LayoutTips::panelPlace(shown.profile(), address.byte))
                              .arg(address.byte)
                              .arg(value, 2, 16, QLatin1Char('0'))
                              .arg(address.bit())
                              .arg(state));
}

// Works out every state afresh from the document, the selection and the clipboard, so it can be
// called after any change, in any order.
void FrameEditor::updateCommands()
{
    const int count = edited->count();
    const int index = edited->current();
    // Frames are numbered as in the thumbnails; then the place among them, counted from one.
    frameCounter->setText(tr("Trame %1 (%2 / %3)").arg(index).arg(index + 1).arg(count));
    const bool room = count < MaxFrames;
    newFrameAction->setEnabled(room);
    duplicateAction->setEnabled(room);
    insertAction->setEnabled(room);
    // The last frame left cannot be deleted, so a document keeps at least one.
    deleteFrameAction->setEnabled(count > 1);
    moveUpAction->setEnabled(index > 0);
    previousAction->setEnabled(index > 0);
    moveDownAction->setEnabled(index + 1 < count);
    nextAction->setEnabled(index + 1 < count);
    // One frame has nothing to play; any change stops the playback before it comes to that.
    playAction->setEnabled(count > 1 || isPlaying());
    const bool selected = !toolSet->selection().isEmpty();
    deselectAction->setEnabled(selected);
    selectionMoves->menuAction()->setEnabled(selected);
    // Disabling the submenu's own entry leaves its actions enabled, and their shortcuts with them,
    // so each is set too.
    for (QAction *move : selectionMoves->actions())
        move->setEnabled(selected);
    const QMimeData *clipboard = QApplication::clipboard()->mimeData();
    // The clipboard may give no data at all; content without an image leaves pasting off.
    pasteAction->setEnabled(clipboard && clipboard->hasImage());
}
