#include "form/dumpbyteoutline.h"

#include "form/layouttips.h"
#include "form/pointertip.h"
#include "frames/frame.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolTip>

DumpByteOutline::DumpByteOutline(QPlainTextEdit *dump, QLabel *preview)
    : QObject(dump), dump(dump), preview(preview)
{
    // A read-only view lets the mouse place the cursor but not the keyboard; the arrow keys must
    // reach every byte too.
    dump->setTextInteractionFlags(dump->textInteractionFlags() | Qt::TextSelectableByKeyboard);
    new PointerTip(
        dump->viewport(),
        [this](QPoint point) {
            const std::optional<HexDumpEntry> entry = entryUnderPointer(point);
            return entry ? LayoutTips::dumpEntry(*entry) : QString();
        },
        this);
    dump->installEventFilter(this);
    dump->viewport()->installEventFilter(this);
    preview->installEventFilter(this);
    connect(dump, &QPlainTextEdit::cursorPositionChanged, this, &DumpByteOutline::refresh);
}

std::optional<HexDumpEntry> DumpByteOutline::entryUnderPointer(QPoint viewportPoint) const
{
    // The cursor lands on the character boundary nearest the pointer: the character under the
    // pointer is the one after it, or the one before when the pointer is left of the boundary.
    const QTextCursor nearest = dump->cursorForPosition(viewportPoint);
    const QRect caret = dump->cursorRect(nearest);
    if (viewportPoint.y() < caret.top() || viewportPoint.y() > caret.bottom())
        return std::nullopt;
    const int before = viewportPoint.x() < caret.x() ? 1 : 0;
    return hexDumpEntryAt(dump->toPlainText(), nearest.position() - before);
}

std::optional<HexDumpEntry> DumpByteOutline::entryAtCursor() const
{
    // The cursor is on a byte before either digit and right after the second one, so that each
    // step of the arrow keys along a line stays on a byte until it reaches the next.
    const QString text = dump->toPlainText();
    const int position = dump->textCursor().position();
    if (const std::optional<HexDumpEntry> after = hexDumpEntryAt(text, position))
        return after;
    return hexDumpEntryAt(text, position - 1);
}

void DumpByteOutline::refresh()
{
    const std::optional<HexDumpEntry> atCursor = dump->hasFocus() ? entryAtCursor() : std::nullopt;
    // Screen readers learn the byte under the cursor, as the tool tip tells it; they are told only
    // of a change, not of every move of the pointer.
    const QString description = atCursor ? LayoutTips::dumpEntry(*atCursor) : QString();
    if (description != dump->accessibleDescription())
        dump->setAccessibleDescription(description);
    const std::optional<int> byte = hovered    ? hovered
                                    : atCursor ? std::optional(atCursor->byte)
                                               : std::nullopt;
    if (byte == outlined)
        return;
    outlined = byte;
    preview->update();
}

bool DumpByteOutline::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == preview) {
        if (event->type() != QEvent::Paint || !outlined)
            return false;
        // The label draws its picture first; the outline goes over it.
        static_cast<QObject *>(preview)->event(event);
        paintOutline();
        return true;
    }
    switch (event->type()) {
    case QEvent::MouseMove:
        if (watched == dump->viewport()) {
            const std::optional<HexDumpEntry> entry =
                entryUnderPointer(static_cast<QMouseEvent *>(event)->position().toPoint());
            hovered = entry ? std::optional(entry->byte) : std::nullopt;
            refresh();
        }
        break;
    case QEvent::Leave:
        if (watched == dump->viewport()) {
            hovered.reset();
            refresh();
        }
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (watched == dump)
            refresh();
        break;
    case QEvent::KeyRelease:
        // After the key that moved the cursor is released, since the tip closes on key events.
        if (watched == dump)
            showCursorTip();
        break;
    default:
        break;
    }
    return false;
}

void DumpByteOutline::paintOutline()
{
    const BytePlace place = bytePlace(*outlined);
    const QRect area = preview->contentsRect();
    const QRect column = shownRect(area, QRect(place.x, place.firstRow, 1, FrameGeometry::PageRows));
    // A ring one pixel outside the column leaves the column's own pixels visible; at the edges of
    // the picture it falls on the column instead of vanishing.
    const QRect ring = column.adjusted(-1, -1, 1, 1) & area;
    QPainter painter(preview);
    painter.setPen(QPen(Qt::red, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(ring.adjusted(0, 0, -1, -1));
}

void DumpByteOutline::showCursorTip()
{
    const std::optional<HexDumpEntry> entry = dump->hasFocus() ? entryAtCursor() : std::nullopt;
    if (!entry)
        return;
    // Below the caret, where a tip shown for the pointer would be.
    const QRect caret = dump->cursorRect();
    QToolTip::showText(dump->viewport()->mapToGlobal(caret.topLeft()), LayoutTips::dumpEntry(*entry),
                       dump->viewport());
}
