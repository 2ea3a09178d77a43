#include "editor/framestrip.h"

#include "editor/framedocument.h"

#include <QDropEvent>
#include <QPainter>
#include <QSignalBlocker>

namespace {

// Thumbnails at twice the display's size, drawn sharp.
constexpr int ThumbnailZoom = 2;

} // namespace

FrameStrip::FrameStrip(FrameDocument *document, QWidget *parent) : QListWidget(parent), document(document)
{
    setAccessibleName(tr("Trames"));
    setIconSize(QSize(FrameGeometry::Width * ThumbnailZoom, FrameGeometry::Height * ThumbnailZoom));
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    rebuild();
    connect(document, &FrameDocument::framesReordered, this, &FrameStrip::rebuild);
    connect(document, &FrameDocument::frameChanged, this, &FrameStrip::refresh);
    connect(document, &FrameDocument::currentChanged, this, [this](int index) {
        const QSignalBlocker quiet(this);
        setCurrentRow(index);
    });
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            this->document->setCurrent(row);
    });
}

QIcon FrameStrip::thumbnail(int index) const
{
    const qreal ratio = devicePixelRatioF();
    const QSize size = iconSize() * ratio;
    QImage picture = frameToImage(document->at(index).frame, Qt::white)
                         .scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    picture.setDevicePixelRatio(ratio);
    return QIcon(QPixmap::fromImage(picture));
}

QString FrameStrip::label(int index) const
{
    const int delay = document->at(index).delayMs;
    return delay > 0 ? tr("%1 (%2 ms)").arg(index + 1).arg(delay) : QString::number(index + 1);
}

void FrameStrip::rebuild()
{
    const QSignalBlocker quiet(this);
    clear();
    for (int i = 0; i < document->count(); ++i)
        addItem(new QListWidgetItem(thumbnail(i), label(i)));
    setCurrentRow(document->current());
}

void FrameStrip::refresh(int index)
{
    if (QListWidgetItem *entry = item(index)) {
        entry->setIcon(thumbnail(index));
        entry->setText(label(index));
    }
}

void FrameStrip::dropEvent(QDropEvent *event)
{
    // The list does not move the item itself: the move is a change of the document, which then
    // rebuilds the list.
    const int from = currentRow();
    QListWidgetItem *over = itemAt(event->position().toPoint());
    int to = over ? row(over) : count() - 1;
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (from >= 0 && to != from)
        emit moveRequested(from, to);
}
