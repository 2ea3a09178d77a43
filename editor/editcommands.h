#pragma once

#include "editor/framedocument.h"

#include <QUndoCommand>

// The changes of the frame editor, each one undoable. Each one shows the frame it changes.

// New pixels for one frame: a stroke, a line, a text, a paste, an invert...
class ChangePixelsCommand : public QUndoCommand {
public:
    ChangePixelsCommand(FrameDocument *document, int index, const PanelPixels &after, const QString &text);
    void redo() override;
    void undo() override;

private:
    FrameDocument *document;
    int index;
    PanelPixels before;
    PanelPixels after;
};

// Frames put in before index (at the end when index is the count).
class InsertFramesCommand : public QUndoCommand {
public:
    InsertFramesCommand(FrameDocument *document, int index, QList<EditedFrame> frames, const QString &text);
    void redo() override;
    void undo() override;

private:
    FrameDocument *document;
    int index;
    QList<EditedFrame> frames;
};

// One frame taken away; the document keeps at least one.
class RemoveFrameCommand : public QUndoCommand {
public:
    RemoveFrameCommand(FrameDocument *document, int index, const QString &text);
    void redo() override;
    void undo() override;

private:
    FrameDocument *document;
    int index;
    EditedFrame removed;
};

// One frame moved to another place in the sequence.
class MoveFrameCommand : public QUndoCommand {
public:
    MoveFrameCommand(FrameDocument *document, int from, int to, const QString &text);
    void redo() override;
    void undo() override;

private:
    FrameDocument *document;
    int from;
    int to;
};

// How long one frame stays on the display. The values one typing in the delay field goes through
// (1, 10, 100 for 100) make one change: commands of the same typing, for the same frame, merge.
class DelayCommand : public QUndoCommand {
public:
    // typing: the same number for every value of one typing; -1 for a change that stands alone.
    DelayCommand(FrameDocument *document, int index, int delayMs, const QString &text, int typing = -1);
    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    FrameDocument *document;
    int index;
    int before;
    int after;
    int typing;
};

// Every frame brought to another panel, each pixel kept at its place from the top-left corner:
// those past the new panel's edges go, those it adds are unlit. Undo gives the frames back whole.
class ConvertPanelCommand : public QUndoCommand {
public:
    ConvertPanelCommand(FrameDocument *document, const PanelProfile &panel, const QString &text);
    void redo() override;
    void undo() override;

private:
    FrameDocument *document;
    PanelProfile panelBefore;
    PanelProfile panelAfter;
    QList<EditedFrame> before;
    QList<EditedFrame> after;
    int current;
};
