#pragma once

#include <QColor>
#include <QListWidget>

class FrameDocument;

// The frames of the document as a column of thumbnails, each with its number (from 0, as in the
// .bin file and the exported tables) and delay, unlit pixels in the canvas's colour. Choosing
// one shows it on the canvas; dragging one to another place moves it, and Suppr deletes it, as
// undoable changes.
class FrameStrip : public QListWidget {
    Q_OBJECT
public:
    FrameStrip(FrameDocument *document, const QColor &background, QWidget *parent = nullptr);

    // The thumbnail dragged let go at a point of the viewport: moved to the gap there.
    void dropAt(QPoint at);

    // As wide as a thumbnail and the longest label.
    QSize sizeHint() const override;

signals:
    // A frame was dragged from one place to another.
    void moveRequested(int from, int to);
    // Suppr on the list: the frame shown is to go.
    void deleteRequested();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void rebuild();
    // Icons of the panel's size, with a border.
    void fitIcons();
    void refresh(int index);
    QIcon thumbnail(int index) const;
    QString label(int index) const;

    FrameDocument *document;
    QColor background;
    // The row a drag starts from: the one pressed, whatever playback shows meanwhile.
    int pressedRow = -1;
};
