/*
 * Holds the list of edited frames, the index of the one shown and the undo stack whose clean state
 * tells whether they are saved. Each change is made first and announced after, so that receivers
 * read the new state. The list methods trust their indexes; only setCurrent() clamps.
 */
#include "editor/framedocument.h"

#include <QUndoStack>

#include <algorithm>

FrameDocument::FrameDocument(QList<EditedFrame> frames, QObject *parent)
    : QObject(parent), frames(std::move(frames)), stack(new QUndoStack(this))
{
    // The parameter hides the member and has been moved from. One blank frame replaces an empty
    // list, since current() needs a frame.
    if (this->frames.isEmpty())
        this->frames.append(EditedFrame{});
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

void FrameDocument::replaceFrame(int index, const Frame &frame)
{
    frames[index].frame = frame;
    emit frameChanged(index);
}

void FrameDocument::insertFrames(int index, const QList<EditedFrame> &inserted)
{
    for (int i = 0; i < inserted.size(); ++i)
        frames.insert(index + i, inserted.at(i));
    emit framesReordered();
}

void FrameDocument::removeFrames(int index, int count)
{
    // At least one frame has to remain, or shown becomes -1.
    frames.remove(index, count);
    // The frame shown stays a valid one before anyone hears of the change.
    const bool shownGone = shown >= this->count();
    if (shownGone)
        shown = this->count() - 1;
    emit framesReordered();
    // Removing an earlier frame can leave the index valid but on another frame: only
    // framesReordered() tells of that.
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
