#include "editor/framecanvas.h"

#include "form/layouttips.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Shift and an arrow move the cursor a byte's eight pixels at once: a band of a page panel, a
// byte of a row one.
constexpr int ShiftStep = 8;

// The colour of a pixel lit only in the onion skin: between lit and unlit, nearer unlit; the next
// frame's in a green tint, so that the two skins tell apart.
QRgb faint(const QColor &background, const QColor &lit = Qt::black)
{
    return qRgb((2 * background.red() + lit.red()) / 3, (2 * background.green() + lit.green()) / 3,
                (2 * background.blue() + lit.blue()) / 3);
}

} // namespace

FrameCanvas::FrameCanvas(const QColor &background, QWidget *parent) : QWidget(parent), background(background)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is down, and hovered() would not be
    // emitted.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(tr("Trame"));
    describeCursor();
}

void FrameCanvas::setFrame(const PanelPixels &frame)
{
    if (frame == shown)
        return;
    if (!frame.sameLayout(shown)) {
        // Another panel: another size, and the cursor kept on it.
        shown = frame;
        underlay.reset();
        nextUnderlay.reset();
        cursor = {std::min(cursor.x(), frame.width() - 1), std::min(cursor.y(), frame.height() - 1)};
        describeCursor();
        updateGeometry();
        update();
        return;
    }
    const bool cursorTurned = frame.isLit(cursor.x(), cursor.y()) != shown.isLit(cursor.x(), cursor.y());
    shown = frame;
    // Screen readers hear the pixel's new state, after Space as after any change under the cursor.
    if (cursorTurned)
        describeCursor();
    update();
}

void FrameCanvas::setUnderlay(const std::optional<PanelPixels> &frame)
{
    underlay = frame;
    update();
}

void FrameCanvas::setNextUnderlay(const std::optional<PanelPixels> &frame)
{
    nextUnderlay = frame;
    update();
}

void FrameCanvas::setGridShown(bool shown)
{
    gridShown = shown;
    update();
}

void FrameCanvas::setZoom(int deviceZoom)
{
    fixedZoom = std::clamp(deviceZoom, 0, MaxZoom);
    updateGeometry();
    update();
}

void FrameCanvas::setMarkedArea(const QRect &pixels)
{
    marked = pixels;
    update();
}

void FrameCanvas::setCursorPixel(QPoint pixel)
{
    pixel.setX(std::clamp(pixel.x(), 0, shown.width() - 1));
    pixel.setY(std::clamp(pixel.y(), 0, shown.height() - 1));
    if (pixel == cursor)
        return;
    cursor = pixel;
    describeCursor();
    update();
}

int FrameCanvas::deviceZoom() const
{
    if (fixedZoom > 0)
        return fixedZoom;
    const qreal ratio = devicePixelRatioF();
    const int across = int(std::floor(width() * ratio / shown.width()));
    const int down = int(std::floor(height() * ratio / shown.height()));
    return std::max(1, std::min(across, down));
}

QPoint FrameCanvas::deviceCorner() const
{
    const qreal ratio = devicePixelRatioF();
    const int zoom = deviceZoom();
    // Whole device pixels from the corner, so that every display pixel covers whole device pixels.
    return {(int(std::floor(width() * ratio)) - shown.width() * zoom) / 2,
            (int(std::floor(height() * ratio)) - shown.height() * zoom) / 2};
}

QRectF FrameCanvas::displayArea() const
{
    const qreal ratio = devicePixelRatioF();
    const int zoom = deviceZoom();
    const QSize drawn(shown.width() * zoom, shown.height() * zoom);
    return QRectF(QPointF(deviceCorner()) / ratio, QSizeF(drawn) / ratio);
}

QPoint FrameCanvas::unclampedPixel(QPointF point) const
{
    // Counted in whole device pixels, as the picture is drawn: a device pixel's edge, divided by
    // a ratio such as 1.5 and multiplied back, may fall a hair short of it, and a division of
    // logical coordinates would give the block's first device pixel to the neighbour.
    const qreal ratio = devicePixelRatioF();
    const auto device = [ratio](qreal logical) { return int(std::floor(logical * ratio + 1e-6)); };
    const int zoom = deviceZoom();
    const QPoint corner = deviceCorner();
    const auto pixel = [zoom](int fromCorner) {
        return fromCorner >= 0 ? fromCorner / zoom : -((-fromCorner + zoom - 1) / zoom);
    };
    return {pixel(device(point.x()) - corner.x()), pixel(device(point.y()) - corner.y())};
}

std::optional<QPoint> FrameCanvas::pixelAt(QPointF point) const
{
    const QPoint pixel = unclampedPixel(point);
    if (!shown.contains(pixel))
        return std::nullopt;
    return pixel;
}

QPoint FrameCanvas::clampedPixel(QPointF point) const
{
    const QPoint pixel = unclampedPixel(point);
    return {std::clamp(pixel.x(), 0, shown.width() - 1), std::clamp(pixel.y(), 0, shown.height() - 1)};
}

QSize FrameCanvas::sizeHint() const
{
    return {shown.width() * 6, shown.height() * 6};
}

QSize FrameCanvas::minimumSizeHint() const
{
    if (fixedZoom > 0) {
        // Room for the zoomed display, in the widget's own pixels.
        const qreal ratio = devicePixelRatioF();
        return {int(std::ceil(shown.width() * fixedZoom / ratio)),
                int(std::ceil(shown.height() * fixedZoom / ratio))};
    }
    // A screen pixel a display pixel at the least, so that the window fits a small screen at a
    // large scale factor.
    return {shown.width(), shown.height()};
}

QImage FrameCanvas::zoomedPicture(int zoom) const
{
    // Built a device pixel at a time, grid included, and drawn with one copy: the painter's lines,
    // a translucent span a screen row each, cost far more than the pixels.
    const QRgb lit = qRgb(0, 0, 0);
    const QRgb unlit = background.rgb();
    const QRgb skin = faint(background);
    const QRgb nextSkin = faint(background, QColor(0, 150, 60));
    const auto blend = [](QRgb under, QRgb over, int alpha) {
        const auto mix = [alpha](int a, int b) { return (a * (255 - alpha) + b * alpha) / 255; };
        return qRgb(mix(qRed(under), qRed(over)), mix(qGreen(under), qGreen(over)),
                    mix(qBlue(under), qBlue(over)));
    };
    // A faint line between pixels where there is room for it; the controllers' parts and their
    // bands (pages of 8 rows, or for a panel of rows, bytes of 8 columns), as the controllers see
    // the panel, in blue.
    const bool pixelGrid = gridShown && zoom >= 4;
    const QRgb gridColour = qRgb(128, 128, 128);
    const int gridAlpha = 60;
    const QRgb partColour = qRgb(0, 90, 200);
    const int partAlpha = 170;

    const PanelProfile &panel = shown.profile();
    const int controllerColumns = panel.controllerColumns();
    const bool pageRows = panel.unit == PanelProfile::Unit::Column8;
    // A line left of the first column of each controller but the first, and for a panel of rows
    // left of each byte's first column.
    const auto partLeft = [&](int x) {
        return x > 0 && (x % controllerColumns == 0 || (!pageRows && x % controllerColumns % 8 == 0));
    };
    const int width = shown.width() * zoom;
    QImage picture(width, shown.height() * zoom, QImage::Format_RGB32);
    std::vector<QRgb> row(std::size_t(width), 0);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb colour = shown.isLit(x, y)                           ? lit
                                : underlay && underlay->isLit(x, y)         ? skin
                                : nextUnderlay && nextUnderlay->isLit(x, y) ? nextSkin
                                                                            : unlit;
            QRgb *block = row.data() + x * zoom;
            std::fill(block, block + zoom, colour);
            if (gridShown && partLeft(x))
                block[0] = blend(colour, partColour, partAlpha);
            else if (pixelGrid && x > 0)
                block[0] = blend(colour, gridColour, gridAlpha);
        }
        const bool pageTop = gridShown && y > 0 && pageRows && y % 8 == 0;
        for (int k = 0; k < zoom; ++k) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y * zoom + k));
            if (k == 0 && (pageTop || (pixelGrid && y > 0))) {
                for (int i = 0; i < width; ++i)
                    line[i] = pageTop ? blend(row[std::size_t(i)], partColour, partAlpha)
                                      : blend(row[std::size_t(i)], gridColour, gridAlpha);
            } else {
                std::copy(row.cbegin(), row.cend(), line);
            }
        }
    }
    return picture;
}

void FrameCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const int zoom = deviceZoom();
    // Drawn in device pixels: every display pixel a square of zoom x zoom of them, no smoothing.
    painter.scale(1 / ratio, 1 / ratio);
    const QRect area(deviceCorner(), QSize(shown.width() * zoom, shown.height() * zoom));
    painter.fillRect(QRect(QPoint(0, 0), (QSizeF(size()) * ratio).toSize()), palette().window());
    painter.drawImage(area.topLeft(), zoomedPicture(zoom));
    const auto at = [&](int x, int y) { return area.topLeft() + QPoint(x * zoom, y * zoom); };

    if (!marked.isEmpty()) {
        QPen dashes(QColor(200, 0, 0), std::max(1, zoom / 4), Qt::DashLine);
        painter.setPen(dashes);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(at(marked.left(), marked.top()),
                               at(marked.right() + 1, marked.bottom() + 1) - QPoint(1, 1)));
    }
    if (hasFocus()) {
        painter.setPen(QPen(QColor(230, 120, 0), std::max(1, zoom / 4)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(at(cursor.x(), cursor.y()), QSize(zoom - 1, zoom - 1)));
    }
}

void FrameCanvas::mousePressEvent(QMouseEvent *event)
{
    modifiersHeld = event->modifiers();
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    const std::optional<QPoint> pixel = pixelAt(event->position());
    if (!pixel)
        return;
    lastPointerPixel = pointer = *pixel;
    setCursorPixel(*pixel);
    emit pressed(*pixel, button);
}

void FrameCanvas::mouseMoveEvent(QMouseEvent *event)
{
    modifiersHeld = event->modifiers();
    if (event->buttons() & (Qt::LeftButton | Qt::RightButton)) {
        const QPoint pixel = unclampedPixel(event->position());
        if (pixel == lastPointerPixel)
            return;
        lastPointerPixel = pointer = pixel;
        setCursorPixel(pixel);
        emit dragged(clampedPixel(event->position()));
    } else if (const std::optional<QPoint> pixel = pixelAt(event->position())) {
        if (*pixel != lastPointerPixel) {
            lastPointerPixel = *pixel;
            emit hovered(*pixel);
        }
    }
}

void FrameCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    modifiersHeld = event->modifiers();
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    pointer = unclampedPixel(event->position());
    emit released(clampedPixel(event->position()), button);
}

void FrameCanvas::keyPressEvent(QKeyEvent *event)
{
    // Shift moves a band's height (a page's eight rows) or eight columns at once.
    const int step = event->modifiers() & Qt::ShiftModifier ? ShiftStep : 1;
    QPoint move;
    switch (event->key()) {
    case Qt::Key_Left:
        move = {-step, 0};
        break;
    case Qt::Key_Right:
        move = {step, 0};
        break;
    case Qt::Key_Up:
        move = {0, -step};
        break;
    case Qt::Key_Down:
        move = {0, step};
        break;
    case Qt::Key_Space:
        emit cursorActivated(cursor,
                             event->modifiers() & Qt::ShiftModifier ? Qt::RightButton : Qt::LeftButton);
        return;
    case Qt::Key_Escape:
        emit cancelled();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    setCursorPixel(cursor + move);
    emit cursorMoved(cursor);
}

void FrameCanvas::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The outline of the cursor is painted only with the focus, so gaining or losing it needs a
    // repaint.
    update();
}

void FrameCanvas::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void FrameCanvas::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // No pixel of the display equals this one, so coming back onto the pixel left emits hovered()
    // again.
    lastPointerPixel = {-1, -1};
    emit left();
}

void FrameCanvas::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore(); // the scroll area scrolls
        return;
    }
    event->accept();
    // A step a notch (120 eighths of a degree); finer wheels add up to notches.
    wheelAngle += event->angleDelta().y();
    const int steps = wheelAngle / 120;
    wheelAngle -= steps * 120;
    if (steps != 0)
        emit zoomRequested(steps, event->position());
}

void FrameCanvas::describeCursor()
{
    // Screen readers hear the pixel under the keyboard's cursor as its tool tip would say it.
    setAccessibleDescription(
        LayoutTips::panelPixel(shown.profile(), cursor, shown.isLit(cursor.x(), cursor.y())));
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}
