// The converter's ways into the frame editor: the context menus of its pictures, a shortcut, and
// files named on the command line. The editor works on a copy; the frame store changes only when
// the user loads a file the editor saved.
#include "app/prompts.h"
#include "editor/frameeditor.h"
#include "editor/preparedframes.h"
#include "frames/maindialogimpl.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QLCDNumber>
#include <QLabel>

void maindialogImpl::addEditorActions()
{
    // No specified entry uses this shortcut.
    editAction = new QAction(tr("Modifier les trames…"), this);
    editAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(editAction, &QAction::triggered, this, &maindialogImpl::editFramesClick);
    addAction(editAction);
    for (QLabel *preview : {PixmapBin, PixmapBinMini}) {
        preview->addAction(editAction);
        preview->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    auto *editBitmap = new QAction(tr("Modifier comme trame…"), this);
    connect(editBitmap, &QAction::triggered, this, &maindialogImpl::editBitmapClick);
    PixmapBmp->addAction(editBitmap);
}

FrameEditor *maindialogImpl::openEditor(const QList<EditedFrame> &frames, const QString &fileName,
                                        int current, const PanelProfile &panel)
{
    // One file, one editor: a second one over it would let two saves replace each other's work.
    if (FrameEditor *opened = FrameEditor::bringForward(fileName, this))
        return opened;
    FrameEditor *editor = FrameEditor::open(frames, fileName, backgroundColor, this, panel);
    editor->document()->setCurrent(current);
    if (frames.size() > FrameEditor::MaxFrames)
        prompts->warn(editor, tr("Éditeur de trames"), keptFramesMessage(frames.size()));
    return editor;
}

void maindialogImpl::editFramesClick()
{
    QList<EditedFrame> frames;
    for (int i = 0; i < frameCount; ++i)
        frames.append({storedFrame(i), 0});
    openEditor(frames, frameCount > 0 ? loadedBinName : QString(), frameCount > 0 ? LCDindex->intValue() : 0);
}

void maindialogImpl::editBitmapClick()
{
    // The bitmap as the binary save would store it; a blank frame before any bitmap is loaded.
    openEditor({{bitmapPicture.isNull() ? Frame() : imageToFrame(bitmapPicture), 0}}, QString(), 0);
}

bool maindialogImpl::editFile(const QString &fileName, const std::optional<PanelProfile> &panel)
{
    // A .bin file not made yet: a new animation, saved there.
    if (!QFileInfo::exists(fileName) &&
        QFileInfo(fileName).suffix().compare(QLatin1String("bin"), Qt::CaseInsensitive) == 0) {
        openEditor({}, fileName, 0, panel.value_or(defaultPanel()));
        return true;
    }
    const FileFrames read = framesFromFile(fileName, backgroundColor, this, *prompts, panel);
    if (!read.error.isEmpty())
        warn(read.error);
    if (read.frames.isEmpty())
        return false;
    openEditor(read.frames, read.fromFrameFile ? fileName : QString(), 0, read.panel);
    return true;
}
