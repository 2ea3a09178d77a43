/*
 * Turns each edit of the frame sequence into a pair of opposite calls on one shared FrameDocument,
 * each followed by the choice of the frame to show. The constructors only record what both
 * directions need; the first redo(), which QUndoStack runs on push, makes the change. Frames are
 * known by their index alone, so commands must be undone in the reverse of the order they were
 * done, and the document must outlive them.
 */
#include "editor/editcommands.h"

// The old pixels are read here, so index must be valid and the document still unchanged at
// construction.
ChangePixelsCommand::ChangePixelsCommand(FrameDocument *document, int index, const Frame &after,
                                         const QString &text)
    : QUndoCommand(text), document(document), index(index), before(document->at(index).frame), after(after)
{
}

void ChangePixelsCommand::redo()
{
    document->replaceFrame(index, after);
    document->setCurrent(index);
}

void ChangePixelsCommand::undo()
{
    document->replaceFrame(index, before);
    document->setCurrent(index);
}

InsertFramesCommand::InsertFramesCommand(FrameDocument *document, int index, QList<EditedFrame> frames,
                                         const QString &text)
    : QUndoCommand(text), document(document), index(index), frames(std::move(frames))
{
}

void InsertFramesCommand::redo()
{
    document->insertFrames(index, frames);
    document->setCurrent(index);
}

void InsertFramesCommand::undo()
{
    document->removeFrames(index, int(frames.size()));
    // Shows the frame before the gap: undoing an insertion at 3 shows 2, and one at 0 shows 0.
    document->setCurrent(index > 0 ? index - 1 : 0);
}

// Keeps the whole EditedFrame, so that undo brings back the delay with the pixels.
RemoveFrameCommand::RemoveFrameCommand(FrameDocument *document, int index, const QString &text)
    : QUndoCommand(text), document(document), index(index), removed(document->at(index))
{
}

void RemoveFrameCommand::redo()
{
    document->removeFrames(index, 1);
    document->setCurrent(index);
}

void RemoveFrameCommand::undo()
{
    document->insertFrames(index, {removed});
    document->setCurrent(index);
}

MoveFrameCommand::MoveFrameCommand(FrameDocument *document, int from, int to, const QString &text)
    : QUndoCommand(text), document(document), from(from), to(to)
{
}

void MoveFrameCommand::redo()
{
    document->moveFrame(from, to);
    document->setCurrent(to);
}

void MoveFrameCommand::undo()
{
    document->moveFrame(to, from);
    document->setCurrent(from);
}

DelayCommand::DelayCommand(FrameDocument *document, int index, int delayMs, const QString &text)
    : QUndoCommand(text), document(document), index(index), before(document->at(index).delayMs),
      after(delayMs)
{
}

void DelayCommand::redo()
{
    document->setDelay(index, after);
    document->setCurrent(index);
}

void DelayCommand::undo()
{
    document->setDelay(index, before);
    document->setCurrent(index);
}
