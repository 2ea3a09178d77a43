/*
 * Each command stores what it needs to run its change both ways, then makes that change through
 * the FrameDocument it points to but does not own. Qt's undo stack calls redo() as soon as a
 * command is pushed, so a constructor only records state and the first redo() applies it. Each
 * redo() and undo() ends by setting the current frame.
 */
#include "editor/editcommands.h"

// The old pixels are read here, so the command must be built while the document still holds them.
ChangePixelsCommand::ChangePixelsCommand(FrameDocument *document, int index, const PanelPixels &after,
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
    // Selects the frame before the removed run: inserted at 3, undo selects 2; inserted at 0, it
    // stays at 0.
    document->setCurrent(index > 0 ? index - 1 : 0);
}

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
    // The indices swap: a frame moved from 1 to 3 is taken from 3 back to 1.
    document->moveFrame(to, from);
    document->setCurrent(from);
}

DelayCommand::DelayCommand(FrameDocument *document, int index, int delayMs, const QString &text, int typing)
    : QUndoCommand(text), document(document), index(index), before(document->at(index).delayMs),
      after(delayMs), typing(typing)
{
}

int DelayCommand::id() const
{
    // Only a typing's commands merge; the stack never merges commands of id -1.
    return typing >= 0 ? 1 : -1;
}

bool DelayCommand::mergeWith(const QUndoCommand *other)
{
    // The stack offers only commands with an equal id(), which makes the cast valid here.
    const auto *next = static_cast<const DelayCommand *>(other);
    if (next->typing != typing || next->index != index)
        return false;
    // Only the end value moves on: from 0, typing 1, 10, 100 leaves before at 0 and after at 100,
    // so one undo returns to 0.
    after = next->after;
    // Typed back to where it was: no change left to undo.
    setObsolete(after == before);
    return true;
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

ConvertPanelCommand::ConvertPanelCommand(FrameDocument *document, const PanelProfile &panel,
                                         const QString &text)
    : QUndoCommand(text), document(document), panelBefore(document->panel()), panelAfter(panel),
      before(document->all()), after(document->all()), current(document->current())
{
    // Only the pixels change; delays stay as copied.
    for (EditedFrame &frame : after)
        frame.frame = pixelsOnPanel(frame.frame, panel);
}

void ConvertPanelCommand::redo()
{
    document->replacePanel(panelAfter, after);
    document->setCurrent(current);
}

void ConvertPanelCommand::undo()
{
    // Restored from the full copy, since converting back could not recover cropped pixels.
    document->replacePanel(panelBefore, before);
    document->setCurrent(current);
}
