/*
 * Builds the editor window around one FrameDocument and turns menu entries, shortcuts, the frame
 * list and the delay field into undo commands on it. An edit goes from a handler to the undo
 * stack; the document's signals then come back to refresh the delay field, the onion skins and the
 * title, so handlers do not update those themselves. Drawing is left to the tools, which work on
 * the document and the canvas. Playback only moves the current index, by a timer armed again for
 * each frame, and leaves the undo stack alone. Closing asks about unsaved changes first.
 */
#include "editor/frameeditor.h"

#include "app/prompts.h"
#include "editor/delayfield.h"
#include "editor/editcommands.h"
#include "editor/filestamp.h"
#include "editor/framecanvas.h"
#include "editor/framestrip.h"
#include "editor/textoptions.h"
#include "form/pixeltip.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

FrameEditor::FrameEditor(const QList<EditedFrame> &frames, const QString &fileName, const QColor &background,
                         QWidget *parent)
    : FrameEditor(defaultPanel(), frames, fileName, background, parent)
{
}

// Frames beyond MaxFrames are cut off here without a message; later insertions are refused by
// roomFor instead. The widgets and the document are children of the window, while the prompts
// belong to it through the unique_ptr.
FrameEditor::FrameEditor(const PanelProfile &panel, const QList<EditedFrame> &frames, const QString &fileName,
                         const QColor &background, QWidget *parent)
    : QMainWindow(parent, Qt::Window), edited(new FrameDocument(panel, frames.mid(0, MaxFrames), this)),
      player(new QTimer(this)), background(background), prompts(std::make_unique<QtPrompts>())
{
    setObjectName(QStringLiteral("FrameEditor"));
    // An accepted close also deletes the window, so a pointer got from open() must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The file name and the clean state are set before any signal is connected, which is why
    // updateTitle is called by hand at the end.
    edited->setFileName(fileName);
    edited->undoStack()->setClean();
    if (!fileName.isEmpty())
        diskStamp = fileStamp(fileName);

    auto *centre = new QWidget(this);
    auto *row = new QHBoxLayout(centre);
    // This creates the delay field, which updateFramePanel needs later on.
    row->addWidget(buildFramePanel());
    auto *drawingColumn = new QVBoxLayout;
    drawing = new FrameCanvas(background, centre);
    drawing->setObjectName(QStringLiteral("editorCanvas"));
    drawingColumn->addWidget(drawing, 1);
    textOptions = new TextOptions(centre);
    textOptions->setVisible(false);
    drawingColumn->addWidget(textOptions);
    row->addLayout(drawingColumn, 1);
    setCentralWidget(centre);

    toolSet = new FrameTools(edited, drawing, this);
    // The panel is read at each call rather than captured, since replacePanel can change it while
    // the window is open.
    toolSet->setTextMarks([this](QPoint pixel) { return textOptions->marksAt(pixel, edited->panel()); });
    connect(textOptions, &TextOptions::changed, toolSet, &FrameTools::textChanged);
    // Functions are handed over instead of values, so that the tip sees the zoom and the frame the
    // canvas has at the time of the call.
    PixelTip::overPanelIn(
        drawing, [this](QPoint point) { return drawing->pixelAt(point); },
        [this] { return drawing->frame(); });

    // The tool handlers use toolSet and textOptions, and updateUnderlay reads the onion skin
    // entries of the menus, so the order is tools, then menus, then the document's connections.
    buildToolBar();
    buildMenus();

    connect(edited, &FrameDocument::currentChanged, this, [this] {
        updateFramePanel();
        updateUnderlay();
    });
    // With frame 4 current, a change to frame 4 refreshes the delay field and a change to 3 or 5
    // the onion skins. A change to another frame shows in neither.
    connect(edited, &FrameDocument::frameChanged, this, [this](int index) {
        if (index == edited->current())
            updateFramePanel();
        if (index == edited->current() - 1 || index == edited->current() + 1)
            updateUnderlay();
    });
    // After an insertion or a move the current index may be the same number for another frame, and
    // then currentChanged is not emitted. Both parts are refreshed here for that reason.
    connect(edited, &FrameDocument::framesReordered, this, [this] {
        updateFramePanel();
        updateUnderlay();
    });
    connect(edited, &FrameDocument::fileNameChanged, this, &FrameEditor::updateTitle);
    connect(edited, &FrameDocument::panelChanged, this, &FrameEditor::updateTitle);
    connect(edited->undoStack(), &QUndoStack::cleanChanged, this, &FrameEditor::updateTitle);
    // Any change stops the playback, so that what is changed stays in view.
    connect(edited->undoStack(), &QUndoStack::indexChanged, this, [this] { setPlaying(false); });
    connect(player, &QTimer::timeout, this, &FrameEditor::showNextFrame);
    // Each frame has its own delay, so the timer fires once and setPlaying arms it again with the
    // delay of the next frame.
    player->setSingleShot(true);

    buildStatus();
    updateTitle();
    updateFramePanel();
    statusBar()->showMessage(
        tr("Bouton gauche : allume, bouton droit : éteint. Clavier : flèches et Espace."));
    // A panel larger than the window's own gets the room for its thumbnails and for a canvas of
    // as many screen pixels a pixel (4) as the window's own gets in 900 x 480.
    const QSize larger = QSize(panel.width - FrameGeometry::Width, panel.height - FrameGeometry::Height);
    // A panel 32 columns wider and 16 rows higher than the default gives 900 + 160 by 480 + 64,
    // that is 1060 x 544. A smaller panel would give negative additions, which expandedTo turns
    // into 0, so the window never starts below 900 x 480 before it is fitted to the screen.
    resize(QSize(900, 480) + QSize(5 * larger.width(), 4 * larger.height()).expandedTo(QSize(0, 0)));
    fitOnScreen(screen());
    // The arrows and Space act on the canvas from the start, without a click on it first.
    drawing->setFocus();
}

QSize FrameEditor::decorationAllowance() const
{
    // The window manager's frame is not known before the window is shown: room for a usual one.
    const QSize decoration = frameGeometry().size() - size();
    // QSize::isEmpty is true as soon as one side is 0, so a frame that adds only a title bar and
    // no width also gets the usual allowance.
    return decoration.isEmpty() ? QSize(16, 40) : decoration;
}

// Only shrinks the window, and the minimum size has the last word even if it exceeds the screen.
// With 1024 x 768 available and an allowance of 16 x 40, the room is 1008 x 728, and a window of
// 1060 x 544 becomes 1008 x 544.
void FrameEditor::fitOnScreen(const QScreen *on)
{
    if (!on)
        return;
    const QSize room = on->availableGeometry().size() - decorationAllowance();
    resize(size().boundedTo(room).expandedTo(minimumSizeHint()));
}

FrameEditor::~FrameEditor()
{
    // The undo stack tells of its last state as it goes, after this window's own parts: nothing
    // here may hear it then.
    edited->undoStack()->disconnect();
    edited->disconnect();
}

// The editor becomes a child of the parent's top-level window, which is where bringForward looks
// for it. Without a parent it is shown where the window system puts it, and bringForward cannot
// find it.
FrameEditor *FrameEditor::open(const QList<EditedFrame> &frames, const QString &fileName,
                               const QColor &background, QWidget *parent, const PanelProfile &panel)
{
    auto *editor = new FrameEditor(panel, frames, fileName, background, parent ? parent->window() : nullptr);
    if (parent) {
        // The size must be final before the placement below, which centres and clamps with it. The
        // constructor fitted the window to its own screen, which may be another one than the
        // parent's.
        editor->fitOnScreen(parent->screen());
        // In front of the window it was opened from, centred on it, and whole on its screen.
        const QRect over = parent->window()->frameGeometry();
        // The allowance is counted in, so that the title bar and borders stay on the screen too
        // and not just the contents.
        QRect placed(QPoint(), editor->size() + editor->decorationAllowance());
        placed.moveCenter(over.center());
        if (const QScreen *screen = parent->screen()) {
            // On a screen from 0 to 1919, a placed width of 916 lets the left edge go from 0 to
            // 1003. If the window is wider than the room, that upper bound would fall below the
            // lower one, which std::clamp does not allow; std::max then makes both equal and the
            // window sits at the left edge. The vertical axis works alike.
            const QRect room = screen->availableGeometry();
            placed.moveLeft(
                std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() - placed.width())));
            placed.moveTop(
                std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() - placed.height())));
        }
        editor->move(placed.topLeft());
    }
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}

// Returns the editor already showing this file, or null when there is none. An editor with no file
// name is never matched.
FrameEditor *FrameEditor::bringForward(const QString &fileName, QWidget *parent)
{
    if (fileName.isEmpty() || !parent)
        return nullptr;
    // The canonical path resolves symbolic links, so two names of one file compare equal. It is
    // empty for a file that does not exist, and then the absolute paths are compared instead.
    const auto sameFile = [](const QString &a, const QString &b) {
        const QFileInfo first(a), second(b);
        const QString canonical = first.canonicalFilePath();
        return canonical.isEmpty() ? first.absoluteFilePath() == second.absoluteFilePath()
                                   : canonical == second.canonicalFilePath();
    };
    for (FrameEditor *editor : parent->window()->findChildren<FrameEditor *>()) {
        const QString edited = editor->document()->fileName();
        // A closed editor can remain a child until its deferred deletion runs, so only visible
        // ones count. A minimized window still counts as visible.
        if (editor->isVisible() && !edited.isEmpty() && sameFile(edited, fileName)) {
            // Clears only the minimized flag, so a maximized window comes back maximized.
            editor->setWindowState(editor->windowState() & ~Qt::WindowMinimized);
            editor->raise();
            editor->activateWindow();
            return editor;
        }
    }
    return nullptr;
}

void FrameEditor::setPrompts(std::unique_ptr<Prompts> replacement)
{
    prompts = std::move(replacement);
}

// The window is the context of the connection, so run is not called once the window is gone. The
// menu owns the action; the pointer is returned for callers that need to check, enable or decorate
// it.
QAction *FrameEditor::addCommand(QMenu *menu, const QString &text, const QKeySequence &shortcut,
                                 const std::function<void()> &run)
{
    QAction *action = menu->addAction(text, this, run);
    action->setShortcut(shortcut);
    return action;
}

void FrameEditor::buildToolBar()
{
    QToolBar *bar = addToolBar(tr("Outils"));
    bar->setObjectName(QStringLiteral("editorTools"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The group is exclusive by default: checking one tool unchecks the one before.
    auto *group = new QActionGroup(this);
    struct ToolEntry {
        QString text;
        QKeySequence key;
        FrameTools::Tool tool;
        QString tip;
    };
    const ToolEntry entries[] = {
        {tr("&Crayon"), QKeySequence(Qt::Key_P), FrameTools::Tool::Pen,
         tr("Allume (bouton gauche) ou éteint (bouton droit) les pixels ; Espace inverse le pixel du "
            "curseur")},
        {tr("&Ligne"), QKeySequence(Qt::Key_L), FrameTools::Tool::Line,
         tr("Trace une ligne d'un point à l'autre")},
        {tr("&Rectangle"), QKeySequence(Qt::Key_R), FrameTools::Tool::Rectangle,
         tr("Trace le contour d'un rectangle")},
        {tr("Rectangle &plein"), QKeySequence(Qt::SHIFT | Qt::Key_R), FrameTools::Tool::FilledRectangle,
         tr("Remplit un rectangle")},
        {tr("Re&mplissage"), QKeySequence(Qt::Key_F), FrameTools::Tool::Fill,
         tr("Remplit la zone de pixels semblables sous le pointeur")},
        {tr("&Texte"), QKeySequence(Qt::Key_T), FrameTools::Tool::Text,
         tr("Pose un texte, montré sous le pointeur avant d'être posé")},
        {tr("&Sélection"), QKeySequence(Qt::Key_S), FrameTools::Tool::Selection,
         tr("Choisit un rectangle de pixels à déplacer, copier ou coller")},
        {tr("&Ellipse"), QKeySequence(Qt::Key_E), FrameTools::Tool::Ellipse,
         tr("Trace le contour d'une ellipse ; Maj la garde ronde")},
        {tr("Ellipse plei&ne"), QKeySequence(Qt::SHIFT | Qt::Key_E), FrameTools::Tool::FilledEllipse,
         tr("Remplit une ellipse ; Maj la garde ronde")},
    };
    for (const ToolEntry &entry : entries) {
        QAction *action = bar->addAction(entry.text);
        action->setShortcut(entry.key);
        action->setCheckable(true);
        // The ampersand marks the keyboard mnemonic and would show up in a tip, so "Rectangle
        // &plein" is shown as "Rectangle plein" followed by its key.
        action->setToolTip(QStringLiteral("%1 (%2)").arg(QString(entry.text).remove(QLatin1Char('&')),
                                                         entry.key.toString(QKeySequence::NativeText)));
        action->setStatusTip(entry.tip);
        action->setWhatsThis(entry.tip);
        // The name carries the number of the enum value, so reordering FrameTools::Tool renames
        // these actions for whatever looks them up.
        action->setObjectName(QStringLiteral("tool%1").arg(int(entry.tool)));
        group->addAction(action);
        // The entries die with this function, so the handler captures a copy of the tool and not
        // the entry.
        const FrameTools::Tool tool = entry.tool;
        // Listens to triggered, which a user's choice emits, and not to toggled, which would also
        // fire for the tool being unchecked.
        connect(action, &QAction::triggered, this, [this, tool] {
            toolSet->setTool(tool);
            textOptions->setVisible(tool == FrameTools::Tool::Text);
            // The text tool with no text yet waits for the text to be typed.
            if (tool == FrameTools::Tool::Text && textOptions->textEdit()->text().isEmpty())
                textOptions->textEdit()->setFocus();
            else
                drawing->setFocus();
        });
        // setChecked does not emit triggered, so this marks the button without running the handler
        // above.
        if (tool == FrameTools::Tool::Pen)
            action->setChecked(true);
    }
}

QWidget *FrameEditor::buildFramePanel()
{
    auto *panel = new QWidget(this);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(tr("T&rames"), panel);
    frameList = new FrameStrip(edited, background, panel);
    frameList->setObjectName(QStringLiteral("editorFrames"));
    title->setBuddy(frameList);
    column->addWidget(title);
    column->addWidget(frameList, 1);
    // The list only asks for a move or a deletion. The handlers check the request and push a
    // command, so edits from the list can be undone like those from the menu.
    connect(frameList, &FrameStrip::moveRequested, this, &FrameEditor::moveFrame);
    connect(frameList, &FrameStrip::deleteRequested, this, &FrameEditor::deleteFrame);

    auto *delayRow = new QHBoxLayout;
    auto *delayLabel = new QLabel(tr("&Délai :"), panel);
    delay = new DelayField(panel);
    delay->setObjectName(QStringLiteral("editorDelay"));
    delayLabel->setBuddy(delay);
    delayRow->addWidget(delayLabel);
    delayRow->addWidget(delay, 1);
    column->addLayout(delayRow);
    connect(delay, &DelayField::delayTyped, this, &FrameEditor::typeDelay);
    return panel;
}

// A value equal to the stored one pushes nothing, which avoids an empty undo step and a false
// modified mark. The typing number is passed on to the command unread.
void FrameEditor::typeDelay(int delayMs, int typing)
{
    const int index = edited->current();
    if (delayMs != edited->at(index).delayMs)
        edited->undoStack()->push(new DelayCommand(edited, index, delayMs, tr("Délai"), typing));
}

void FrameEditor::buildMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&Fichier"));
    addDocumentCommands(file);
    addCommand(file, tr("&Enregistrer"), QKeySequence::Save, [this] { save(); });
    addCommand(file, tr("Enregistrer &sous…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
               [this] { saveAs(); });
    addCommand(file, tr("E&xporter…"), QKeySequence(Qt::CTRL | Qt::Key_E), [this] { exportClick(); });
    addCommand(file, tr("&Convertir vers un autre écran…"), QKeySequence(), [this] {
        convertClick();
    })->setStatusTip(tr("Porte les trames sur un autre afficheur, chaque pixel à sa place"));
    file->addSeparator();
    addCommand(file, tr("&Fermer"), QKeySequence(Qt::CTRL | Qt::Key_W), [this] { close(); });

    QMenu *edit = menuBar()->addMenu(tr("&Édition"));
    // Qt keeps this action enabled or disabled with the stack and adds the text of the next
    // command after the prefix. The texts given to the commands in this file are therefore seen by
    // the user.
    QAction *undo = edited->undoStack()->createUndoAction(this, tr("&Annuler"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = edited->undoStack()->createRedoAction(this, tr("&Rétablir"));
    // Both usual keys, whatever the desktop's own choice is.
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    // The copy comes first, while the selected pixels are still in the frame.
    addCommand(edit, tr("Co&uper"), QKeySequence::Cut, [this] {
        copySelection();
        toolSet->cut();
    });
    addCommand(edit, tr("&Copier"), QKeySequence::Copy, [this] { copySelection(); });
    pasteAction = addCommand(edit, tr("C&oller"), QKeySequence::Paste, [this] { pasteClipboard(); });
    addCommand(edit, tr("&Tout sélectionner"), QKeySequence::SelectAll, [this] { toolSet->selectAll(); });
    deselectAction = addCommand(edit, tr("&Désélectionner"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A),
                                [this] { toolSet->clearSelection(); });
    edit->addSeparator();
    addCommand(edit, tr("&Inverser"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I),
               [this] { toolSet->invert(); });
    addCommand(edit, tr("&Effacer"), QKeySequence::Delete, [this] { toolSet->clear(); });
    // Alt and an arrow: Ctrl+Alt and an arrow switches workspaces on most desktops, Shift+Alt and
    // an arrow sends the window to another one (Openbox), Super and an arrow tiles it.
    QMenu *shift = edit->addMenu(tr("Déca&ler la trame"));
    // The arguments are columns then rows, with rows counted downwards: (-1, 0) is left and (0,
    // -1) is up.
    addCommand(shift, tr("À &gauche"), QKeySequence(Qt::ALT | Qt::Key_Left),
               [this] { toolSet->shift(-1, 0); });
    addCommand(shift, tr("À &droite"), QKeySequence(Qt::ALT | Qt::Key_Right),
               [this] { toolSet->shift(1, 0); });
    addCommand(shift, tr("En &haut"), QKeySequence(Qt::ALT | Qt::Key_Up), [this] { toolSet->shift(0, -1); });
    addCommand(shift, tr("En &bas"), QKeySequence(Qt::ALT | Qt::Key_Down), [this] { toolSet->shift(0, 1); });
    QMenu *move = edit->addMenu(tr("Dé&placer la sélection"));
    selectionMoves = move;
    addCommand(move, tr("À &gauche"), QKeySequence(Qt::CTRL | Qt::Key_Left),
               [this] { toolSet->moveSelection(-1, 0); });
    addCommand(move, tr("À &droite"), QKeySequence(Qt::CTRL | Qt::Key_Right),
               [this] { toolSet->moveSelection(1, 0); });
    addCommand(move, tr("En &haut"), QKeySequence(Qt::CTRL | Qt::Key_Up),
               [this] { toolSet->moveSelection(0, -1); });
    addCommand(move, tr("En &bas"), QKeySequence(Qt::CTRL | Qt::Key_Down),
               [this] { toolSet->moveSelection(0, 1); });

    QMenu *frames = menuBar()->addMenu(tr("&Trames"));
    framesMenu = frames;
    newFrameAction = addCommand(frames, tr("&Nouvelle trame"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
                                [this] { newFrame(); });
    duplicateAction = addCommand(frames, tr("D&upliquer la trame"), QKeySequence(Qt::CTRL | Qt::Key_D),
                                 [this] { duplicateFrame(); });
    deleteFrameAction = addCommand(frames, tr("&Supprimer la trame"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                   [this] { deleteFrame(); });
    // On the first frame this asks for index -1, and moving down from the last asks for count().
    // moveFrame ignores both, so no check is needed here.
    moveUpAction =
        addCommand(frames, tr("&Monter la trame"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp),
                   [this] { moveFrame(edited->current(), edited->current() - 1); });
    moveDownAction =
        addCommand(frames, tr("D&escendre la trame"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown),
                   [this] { moveFrame(edited->current(), edited->current() + 1); });
    insertAction = addCommand(frames, tr("&Insérer des images…"), QKeySequence(Qt::CTRL | Qt::Key_I),
                              [this] { insertClick(); });
    frames->addSeparator();
    // setCurrent clamps the index, so going back from the first frame or on from the last does
    // nothing. Unlike playback, these do not wrap around.
    previousAction = addCommand(frames, tr("Trame &précédente"), QKeySequence(Qt::Key_PageUp),
                                [this] { edited->setCurrent(edited->current() - 1); });
    nextAction = addCommand(frames, tr("Trame sui&vante"), QKeySequence(Qt::Key_PageDown),
                            [this] { edited->setCurrent(edited->current() + 1); });
    // Checkable: the entry is already turned over when it runs.
    playAction = addCommand(frames, tr("&Lire"), QKeySequence(Qt::Key_F5),
                            [this] { setPlaying(playAction->isChecked()); });
    playAction->setCheckable(true);
    // The handler needs no argument, as updateUnderlay reads the state of the entry itself.
    onionAction = addCommand(frames, tr("Pelure d'&oignon"), QKeySequence(Qt::CTRL | Qt::Key_K),
                             [this] { updateUnderlay(); });
    onionAction->setCheckable(true);
    onionAction->setStatusTip(tr("Montre en pâle la trame précédente sous la trame modifiée"));
    buildToolsMenus();
}

// Qt replaces [*] by the modified mark when setWindowModified is on, so both titles must keep it.
// The two values go into one arg call, so that a "%2" inside a file name is not taken for a
// placeholder.
void FrameEditor::updateTitle()
{
    const QString name =
        edited->fileName().isEmpty() ? tr("sans nom") : QFileInfo(edited->fileName()).fileName();
    // The window's own panel goes unsaid, as it always did; another is named.
    setWindowTitle(edited->panel().sameLayout(defaultPanel())
                       ? tr("Éditeur de trames – %1[*]").arg(name)
                       : tr("Éditeur de trames – %1 (%2)[*]").arg(name, describePanel(edited->panel())));
    setWindowModified(edited->isModified());
}

// Shows the stored delay. If the field were to report that same value back, typeDelay would drop
// it.
void FrameEditor::updateFramePanel()
{
    delay->showDelay(edited->at(edited->current()).delayMs);
}

// The first frame has no frame before it and the last none after it. Passing nullopt also removes
// a skin drawn earlier, so this must run whenever the index, a neighbour or one of the entries
// changes.
void FrameEditor::updateUnderlay()
{
    const int index = edited->current();
    drawing->setUnderlay(onionAction->isChecked() && index > 0 ? std::optional(edited->at(index - 1).frame)
                                                               : std::nullopt);
    drawing->setNextUnderlay(nextOnionAction->isChecked() && index + 1 < edited->count()
                                 ? std::optional(edited->at(index + 1).frame)
                                 : std::nullopt);
}

// The checked state of the menu entry is the only record of playback, so setPlaying must keep it
// in step with the timer.
bool FrameEditor::isPlaying() const
{
    return playAction->isChecked();
}

// Safe to call again in the same state: stopping a stopped timer does nothing, and starting a
// running one restarts its delay. setChecked does not emit triggered, so the entry's handler is
// not run from here.
void FrameEditor::setPlaying(bool playing)
{
    playAction->setChecked(playing);
    playAction->setText(playing ? tr("&Arrêter") : tr("&Lire"));
    if (!playing) {
        player->stop();
        return;
    }
    // A delay of 0 means the frame has none of its own, and would make the timer fire at once.
    const int shown = edited->at(edited->current()).delayMs;
    player->start(shown > 0 ? shown : DefaultDelayMs);
}

// With five frames, index 4 is followed by (4 + 1) % 5 = 0, so playback loops. With a single frame
// the index stays put and the timer is just armed again. The step starts from the current index,
// so playback goes on from a frame the user picks meanwhile.
void FrameEditor::showNextFrame()
{
    edited->setCurrent((edited->current() + 1) % edited->count());
    setPlaying(true);
}

// Reaching MaxFrames exactly is allowed. This warns the user itself, so callers only need to give
// up when it returns false.
bool FrameEditor::roomFor(int more)
{
    if (edited->count() + more <= MaxFrames)
        return true;
    warn(tr("Une animation tient en %1 trames au plus : %2 trames et %3 de plus n'y entrent pas.\n"
            "Rien n'a été ajouté.")
             .arg(MaxFrames)
             .arg(edited->count())
             .arg(more));
    return false;
}

// All the frames go in as one undo step, or none do. False means that nothing was pushed, either
// because the list was empty or because there was no room.
bool FrameEditor::insertFrames(int index, const QList<EditedFrame> &frames, const QString &text)
{
    if (frames.isEmpty() || !roomFor(int(frames.size())))
        return false;
    edited->undoStack()->push(new InsertFramesCommand(edited, index, frames, text));
    return true;
}

void FrameEditor::newFrame()
{
    insertFrames(edited->current() + 1, {EditedFrame{edited->blankFrame(), 0}}, tr("Nouvelle trame"));
}

// The list holds a copy of the frame, pixels and delay, made before the command changes the
// document.
void FrameEditor::duplicateFrame()
{
    insertFrames(edited->current() + 1, {edited->at(edited->current())}, tr("Dupliquer la trame"));
}

void FrameEditor::deleteFrame()
{
    // The document needs one frame for its current index to be valid.
    if (edited->count() == 1) {
        showStatus(tr("La dernière trame ne se supprime pas : effacez-la."));
        return;
    }
    edited->undoStack()->push(new RemoveFrameCommand(edited, edited->current(), tr("Supprimer la trame")));
}

// Menu entries and the frame list may ask for a move onto the same place or past either end. These
// are dropped here, before the command, because FrameDocument::moveFrame checks nothing.
void FrameEditor::moveFrame(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= edited->count() || to >= edited->count())
        return;
    edited->undoStack()->push(new MoveFrameCommand(edited, from, to, tr("Déplacer la trame")));
}

void FrameEditor::warn(const QString &message)
{
    prompts->warn(this, tr("Éditeur de trames"), message);
}

void FrameEditor::showStatus(const QString &message)
{
    // Shown for 5000 ms, unlike the help text set at the start, which has no time limit.
    statusBar()->showMessage(message, 5000);
}

void FrameEditor::closeEvent(QCloseEvent *event)
{
    // Playback stops before the question, so that the frames do not go on changing behind it. It
    // stays stopped if the user cancels.
    setPlaying(false);
    if (edited->isModified()) {
        switch (
            prompts->askUnsavedChanges(this, tr("Éditeur de trames"),
                                       tr("Les trames ont été modifiées.\nEnregistrer les changements ?"))) {
        case Prompts::UnsavedChanges::Save:
            // A save that fails or is given up keeps the window open, since closing would delete
            // it together with the unsaved frames.
            if (!save()) {
                event->ignore();
                return;
            }
            break;
        case Prompts::UnsavedChanges::Discard:
            break;
        case Prompts::UnsavedChanges::Cancel:
            event->ignore();
            return;
        }
    }
    // Reached when nothing was modified, when the save succeeded or when the changes were
    // discarded. The window is then deleted.
    event->accept();
}
