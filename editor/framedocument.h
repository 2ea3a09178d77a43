#pragma once

#include "frames/panelpixels.h"

#include <QList>
#include <QObject>
#include <QString>

class QUndoStack;

// One frame of an edited animation and how long it stays on the display.
struct EditedFrame {
    PanelPixels frame;
    int delayMs = 0; // 0: no delay of its own
    friend bool operator==(const EditedFrame &, const EditedFrame &) = default;
};

// The frames being edited, the panel they are laid out for, where they came from and whether they
// are saved. Only the undo commands of editcommands.h change the frames, so that every change can
// be undone; the views follow the signals.
class FrameDocument : public QObject {
    Q_OBJECT
public:
    // Frames of the default panel.
    explicit FrameDocument(QList<EditedFrame> frames, QObject *parent = nullptr);
    // Frames of the panel; one laid out for another panel is brought to it, picture kept.
    FrameDocument(const PanelProfile &panel, QList<EditedFrame> frames, QObject *parent = nullptr);

    const PanelProfile &panel() const { return profile; }
    // A frame of the panel with no pixel lit.
    PanelPixels blankFrame() const { return PanelPixels(profile); }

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
    void replaceFrame(int index, const PanelPixels &frame);
    void insertFrames(int index, const QList<EditedFrame> &inserted);
    void removeFrames(int index, int count);
    void moveFrame(int from, int to);
    void setDelay(int index, int delayMs);
    // Every frame at once, for another panel.
    void replacePanel(const PanelProfile &panel, const QList<EditedFrame> &frames);

signals:
    // A frame's pixels or delay changed.
    void frameChanged(int index);
    // Frames were inserted, removed or moved: every index may mean another frame.
    void framesReordered();
    void currentChanged(int index);
    void fileNameChanged(const QString &fileName);
    // The frames are now of another panel (framesReordered follows).
    void panelChanged();

private:
    // The frames brought to the panel.
    void takeFrames(QList<EditedFrame> given);

    PanelProfile profile;
    QList<EditedFrame> frames;
    QString path;
    int shown = 0;
    QUndoStack *stack;
};
