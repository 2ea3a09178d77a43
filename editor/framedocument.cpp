/*
 * Keeps the frames under edit as a plain list and tells the views of edits by signals. Lists that
 * come in are fitted to the panel, in takeFrames or insertFrames. The mutators check no index and
 * record no undo step, which is left to their callers. Listeners read the document back while a
 * signal runs, so the state is complete before it is emitted.
 */
#include "editor/framedocument.h"

#include <QUndoStack>

#include <algorithm>

FrameDocument::FrameDocument(QList<EditedFrame> frames, QObject *parent)
    : FrameDocument(defaultPanel(), std::move(frames), parent)
{
}

FrameDocument::FrameDocument(const PanelProfile &panel, QList<EditedFrame> frames, QObject *parent)
    : QObject(parent), profile(panel), stack(new QUndoStack(this))
{
    takeFrames(std::move(frames));
}

// An empty list becomes one blank frame, which keeps count() - 1 a valid upper bound for the
// clamps in setCurrent and replacePanel.
void FrameDocument::takeFrames(QList<EditedFrame> given)
{
    const PanelPixels blank = blankFrame();
    for (EditedFrame &frame : given)
        if (!frame.frame.sameLayout(blank))
            frame.frame = pixelsOnPanel(frame.frame, profile);
    if (given.isEmpty())
        given.append(EditedFrame{blank, 0});
    frames = std::move(given);
}

void FrameDocument::replacePanel(const PanelProfile &panel, const QList<EditedFrame> &replaced)
{
    // The profile comes first: takeFrames reads it to fit the frames.
    profile = panel;
    takeFrames(replaced);
    shown = std::clamp(shown, 0, count() - 1);
    emit panelChanged();
    emit framesReordered();
    emit currentChanged(shown);
}

bool FrameDocument::hasDelays() const
{
    return std::any_of(frames.cbegin(), frames.cend(), [](const EditedFrame &f) { return f.delayMs > 0; });
}

void FrameDocument::setFileName(const QString &fileName)
{
    if (fileName == path)
        return;
    path = fileName;
    emit fileNameChanged(path);
}

bool FrameDocument::isModified() const
{
    return !stack->isClean();
}

void FrameDocument::markSaved()
{
    stack->setClean();
}

void FrameDocument::setCurrent(int index)
{
    index = std::clamp(index, 0, count() - 1);
    if (index == shown)
        return;
    shown = index;
    emit currentChanged(shown);
}

void FrameDocument::replaceFrame(int index, const PanelPixels &frame)
{
    frames[index].frame = frame;
    emit frameChanged(index);
}

void FrameDocument::insertFrames(int index, const QList<EditedFrame> &inserted)
{
    const PanelPixels blank = blankFrame();
    for (int i = 0; i < inserted.size(); ++i) {
        EditedFrame frame = inserted.at(i);
        if (!frame.frame.sameLayout(blank))
            frame.frame = pixelsOnPanel(frame.frame, profile);
        frames.insert(index + i, frame);
    }
    emit framesReordered();
}

void FrameDocument::removeFrames(int index, int count)
{
    // At least one frame must remain, or shown would become -1. With five frames and index 4
    // shown, removing two from index 3 leaves three, and shown becomes 2.
    frames.remove(index, count);
    // The frame shown stays a valid one before anyone hears of the change.
    const bool shownGone = shown >= this->count();
    if (shownGone)
        shown = this->count() - 1;
    emit framesReordered();
    if (shownGone)
        emit currentChanged(shown);
}

void FrameDocument::moveFrame(int from, int to)
{
    frames.move(from, to);
    emit framesReordered();
}

void FrameDocument::setDelay(int index, int delayMs)
{
    frames[index].delayMs = delayMs;
    emit frameChanged(index);
}
