#include "editor/selectioncommand.h"

SelectionCommand::SelectionCommand(FrameDocument *document, int index, Restore restore, PixelSelection before,
                                   PixelSelection after, const PanelPixels &frameAfter, const QString &text,
                                   bool merges)
    : QUndoCommand(text), document(document), index(index), restore(std::move(restore)),
      before(std::move(before)), after(std::move(after)), frameBefore(document->at(index).frame),
      frameAfter(frameAfter), merges(merges)
{
}

bool SelectionCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = dynamic_cast<const SelectionCommand *>(other);
    // Only a repeat of the same change, taken up where this one left the selection.
    if (!next || !merges || !next->merges || next->index != index || next->text() != text() ||
        next->before != after)
        return false;
    after = next->after;
    frameAfter = next->frameAfter;
    setObsolete(after == before && frameAfter == frameBefore);
    return true;
}

void SelectionCommand::show(const PanelPixels &frame, const PixelSelection &selection)
{
    // The frame first: its change puts down whatever floated; then the selection as it was.
    document->replaceFrame(index, frame);
    document->setCurrent(index);
    restore(selection);
}

void SelectionCommand::redo()
{
    show(frameAfter, after);
}

void SelectionCommand::undo()
{
    show(frameBefore, before);
}
