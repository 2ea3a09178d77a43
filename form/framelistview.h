#pragma once

#include <QTreeWidget>

// The frame list: a tree widget that reports every mouse click with the button, the item
// under the pointer (or none), the pointer position and the column, as the converter needs.
class FrameListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit FrameListView(QWidget *parent = nullptr);

signals:
    // button: 1 left, 2 right, 4 middle (Qt::MouseButton values); item may be null.
    void mouseButtonClicked(int button, QTreeWidgetItem *item, const QPoint &pos, int column);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
