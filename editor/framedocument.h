#pragma once

#include "frames/frame.h"

#include <QList>
#include <QObject>
#include <QString>

class QUndoStack;

// One frame of an edited animation and how long it stays on the display.
struct EditedFrame {
    Frame frame;
    int delayMs = 0; // 0: no delay of its own
    friend bool operator==(const EditedFrame &, const EditedFrame &) = default;
};

// The frames being edited, where they came from and whether they are saved. Only the undo
// commands of editcommands.h change the frames, so that every change can be undone; the views
// follow the signals.
class FrameDocument : public QObject {
    Q_OBJECT
public:
    explicit FrameDocument(QList<EditedFrame> frames, QObject *parent = nullptr);

    int count() const { return int(frames.size()); }
    const EditedFrame &at(int index) const { return frames.at(index); }
    const QList<EditedFrame> &all() const { return frames; }
    bool hasDelays() const;

    // The .bin file the frames are saved to; empty until they are saved or when they came from
    // something else than a .bin file.
    QString fileName() const { return path; }
    void setFileName(const QString &fileName);

    QUndoStack *undoStack() const { return stack; }
    bool isModified() const;
    // Called once the frames are written: the present state is the saved one.
    void markSaved();

    // The frame shown and edited; always a valid index.
    int current() const { return shown; }
    void setCurrent(int index);

    // Used by the undo commands only.
    void replaceFrame(int index, const Frame &frame);
    void insertFrames(int index, const QList<EditedFrame> &inserted);
    void removeFrames(int index, int count);
    void moveFrame(int from, int to);
    void setDelay(int index, int delayMs);

signals:
    // A frame's pixels or delay changed.
    void frameChanged(int index);
    // Frames were inserted, removed or moved: every index may mean another frame.
    void framesReordered();
    void currentChanged(int index);
    void fileNameChanged(const QString &fileName);

private:
    QList<EditedFrame> frames;
    QString path;
    int shown = 0;
    QUndoStack *stack;
};
