#pragma once

#include <QListWidget>

class FrameDocument;

// The frames of the document as a column of thumbnails, each with its number and delay. Choosing
// one shows it on the canvas; dragging one to another place moves it, as an undoable change.
class FrameStrip : public QListWidget {
    Q_OBJECT
public:
    explicit FrameStrip(FrameDocument *document, QWidget *parent = nullptr);

    // As wide as a thumbnail and the longest label.
    QSize sizeHint() const override;

signals:
    // A frame was dragged from one place to another.
    void moveRequested(int from, int to);

protected:
    void dropEvent(QDropEvent *event) override;

private:
    void rebuild();
    void refresh(int index);
    QIcon thumbnail(int index) const;
    QString label(int index) const;

    FrameDocument *document;
};
