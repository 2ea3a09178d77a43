/*
 * Chooses whole zooms and scales pictures in device pixels. The view's picture, size or screen can
 * change, and each change leads to place(), which picks the zoom with wholeZoom, sets the label's
 * rectangle from it and hands the label a pixmap drawn for the current ratio.
 */
#include "form/zoomedview.h"

#include <QEvent>
#include <QLabel>

#include <cmath>

namespace {

// Zooms are whole numbers, ratios such as 1.25 or 1.5: a product within this of a whole number is one.
constexpr qreal Tolerance = 1e-6;

bool isWhole(qreal value)
{
    return std::abs(value - std::round(value)) < Tolerance;
}

// Device pixels a picture pixel covers at that zoom: whole, and never fewer than one.
int devicePixelsPerPixel(int zoom, qreal devicePixelRatio)
{
    // The minimum zoom is not tested for wholeness, so the product may be fractional: 5 at a ratio
    // of 1.25 gives 6.25, drawn as 6. The tolerance keeps a product just under a whole number from
    // losing a pixel.
    return std::max(1, int(std::floor(zoom * devicePixelRatio + Tolerance)));
}

} // namespace

int wholeZoom(QSize pictureSize, QSize room, qreal devicePixelRatio, int minimum)
{
    int zoom = minimum;
    // A zoom that fits but is not whole is passed over without ending the search. For 122 x 32 in
    // 1000 x 300 at 1.25 from 4, zooms 5 to 8 fit and only 8 is whole (10), so 8 wins; 9 needs
    // 1098.
    for (int larger = minimum + 1;
         pictureSize.width() * larger <= room.width() && pictureSize.height() * larger <= room.height();
         ++larger)
        if (isWhole(larger * devicePixelRatio))
            zoom = larger;
    return zoom;
}

namespace {

QPixmap scaledInDevicePixels(const QImage &picture, QSize devicePixels, qreal devicePixelRatio)
{
    QPixmap pixmap =
        QPixmap::fromImage(picture.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace

QPixmap zoomedPixmap(const QImage &picture, int zoom, qreal devicePixelRatio)
{
    return scaledInDevicePixels(picture, picture.size() * devicePixelsPerPixel(zoom, devicePixelRatio),
                                devicePixelRatio);
}

QPixmap sharpPixmap(const QImage &picture, QSize size, qreal devicePixelRatio)
{
    return scaledInDevicePixels(picture, (QSizeF(size) * devicePixelRatio).toSize(), devicePixelRatio);
}

ZoomedView::ZoomedView(QLabel *label, QSize pictureSize, int minimumZoom, QWidget *parent)
    : QWidget(parent), label(label), pictureSize(pictureSize), minimumZoom(minimumZoom),
      shownZoom(minimumZoom)
{
    label->setParent(this);
    label->setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    place();
}

void ZoomedView::setPicture(const QImage &shown)
{
    picture = shown;
    place();
}

void ZoomedView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

bool ZoomedView::event(QEvent *event)
{
    // A move to a screen of another ratio needs the picture drawn again in its device pixels.
    if (event->type() == QEvent::ScreenChangeInternal)
        place();
    return QWidget::event(event);
}

void ZoomedView::place()
{
    const qreal ratio = devicePixelRatioF();
    shownZoom = wholeZoom(pictureSize, size(), ratio, minimumZoom);
    QRect shownRect(QPoint(), pictureSize * shownZoom);
    shownRect.moveCenter(rect().center());
    // In a room smaller than the picture at the minimum zoom, centring gives negative corners;
    // pinning them to 0 keeps the picture's top left visible.
    if (shownRect.left() < 0 || shownRect.top() < 0)
        shownRect.moveTopLeft(QPoint(std::max(0, shownRect.left()), std::max(0, shownRect.top())));
    label->setGeometry(shownRect);
    // The constructor places the label before any picture is set.
    if (!picture.isNull())
        label->setPixmap(zoomedPixmap(picture, shownZoom, ratio));
}
