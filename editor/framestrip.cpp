#include "editor/framestrip.h"

#include "editor/framedocument.h"
#include "frames/panelframe.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>

namespace {

// Thumbnails at the display's own size, a screen pixel a display pixel at every scale factor.
constexpr int ThumbnailZoom = 1;

} // namespace

FrameStrip::FrameStrip(FrameDocument *document, const QColor &background, QWidget *parent)
    : QListWidget(parent), document(document), background(background)
{
    setAccessibleName(tr("Trames"));
    // The frame and a one-pixel border round it, so that a blank frame shows where it is.
    fitIcons();
    // Thumbnails of another panel take its size.
    connect(document, &FrameDocument::panelChanged, this, &FrameStrip::fitIcons);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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

QSize FrameStrip::sizeHint() const
{
    const int label =
        fontMetrics().horizontalAdvance(tr("%1 (%2 ms)").arg(FrameGeometry::MaxFrames - 1).arg(10000));
    return {iconSize().width() + label + 6 * spacing() + 4 * frameWidth() +
                style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 24,
            QListWidget::sizeHint().height()};
}

void FrameStrip::fitIcons()
{
    const PanelProfile &panel = document->panel();
    setIconSize(QSize(panel.width * ThumbnailZoom + 2, panel.height * ThumbnailZoom + 2));
    updateGeometry();
}

QIcon FrameStrip::thumbnail(int index) const
{
    // Whole device pixels a display pixel, as sharp as the scale factor allows.
    const int scale = std::max(1, int(devicePixelRatioF()));
    QImage picture(iconSize() * scale, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QPainter painter(&picture);
    const PanelPixels &frame = document->at(index).frame;
    const QImage drawn = panelFrameToImage(frame.profile(), frame.bytes(), background);
    painter.drawImage(QPoint(scale, scale), drawn.scaled(drawn.size() * ThumbnailZoom * scale,
                                                         Qt::IgnoreAspectRatio, Qt::FastTransformation));
    painter.end();
    picture.setDevicePixelRatio(scale);
    // The current frame's thumbnail as it is: the style would tint it with the highlight colour.
    QIcon icon;
    const QPixmap pixmap = QPixmap::fromImage(picture);
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

QString FrameStrip::label(int index) const
{
    const int delay = document->at(index).delayMs;
    return delay > 0 ? tr("%1 (%2 ms)").arg(index).arg(delay) : QString::number(index);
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

bool FrameStrip::event(QEvent *event)
{
    // Suppr here is the list's own key, before the window's « Effacer ».
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent *>(event)->keyCombination() == QKeyCombination(Qt::Key_Delete)) {
        event->accept();
        return true;
    }
    return QListWidget::event(event);
}

void FrameStrip::keyPressEvent(QKeyEvent *event)
{
    if (event->keyCombination() == QKeyCombination(Qt::Key_Delete)) {
        emit deleteRequested();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FrameStrip::mousePressEvent(QMouseEvent *event)
{
    pressedRow = indexAt(event->position().toPoint()).row();
    QListWidget::mousePressEvent(event);
}

void FrameStrip::dropEvent(QDropEvent *event)
{
    // The list does not move the item itself: the move is a change of the document, which then
    // rebuilds the list.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    dropAt(event->position().toPoint());
}

void FrameStrip::dropAt(QPoint at)
{
    const int from = pressedRow >= 0 ? pressedRow : currentRow();
    // The gap the frame goes into, counted among the frames as they are: before the thumbnail
    // under the pointer when over its upper half, after it over its lower half, last below them
    // all. A drop on a place lands there whether the frame comes from above or from below.
    int gap = count();
    if (QListWidgetItem *over = itemAt(at))
        gap = row(over) + (at.y() >= visualItemRect(over).center().y() ? 1 : 0);
    const int to = gap > from ? gap - 1 : gap;
    if (from >= 0 && to != from)
        emit moveRequested(from, to);
}
