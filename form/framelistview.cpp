#include "form/framelistview.h"

#include <QMouseEvent>

FrameListView::FrameListView(QWidget *parent) : QTreeWidget(parent) {}

// Reported on release, for every button and also where no item lies, so that the converter
// sees a click on the empty part of the list as well as on a frame.
void FrameListView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    emit mouseButtonClicked(int(event->button()), itemAt(pos), pos, columnAt(pos.x()));
    QTreeWidget::mouseReleaseEvent(event);
}
