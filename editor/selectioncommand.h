#pragma once

#include "editor/framedocument.h"
#include "editor/pixelselection.h"

#include <QUndoCommand>

#include <functional>

// A change of the selection and of the frame with it: pixels lifted and moved, pasted, mirrored,
// turned, put down or taken away, or the whole frame shifted under a selection. Undo gives back both the
// frame and the selection as they were, so that the selection follows its pixels. Changes that repeat (a
// piece moved pixel by pixel, turned again and again) merge into one step.
class SelectionCommand : public QUndoCommand {
public:
    // restore: puts a selection back (the editor's tools).
    using Restore = std::function<void(const PixelSelection &)>;
    SelectionCommand(FrameDocument *document, int index, Restore restore, PixelSelection before,
                     PixelSelection after, const PanelPixels &frameAfter, const QString &text, bool merges);

    // Unlike any other command's of the editor (a delay's merge as 1): the undo stack offers a
    // command to merge only to one of the same id.
    int id() const override { return 2; }
    bool mergeWith(const QUndoCommand *other) override;
    void redo() override;
    void undo() override;

private:
    void show(const PanelPixels &frame, const PixelSelection &selection);

    FrameDocument *document;
    int index;
    Restore restore;
    PixelSelection before;
    PixelSelection after;
    PanelPixels frameBefore;
    PanelPixels frameAfter;
    bool merges;
};
