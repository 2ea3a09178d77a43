/*
 * Filters the events of one widget so that both the tool tip request and later mouse moves end in
 * showAt, which asks textAt for the words at that point and shows or hides the tip.
 */
#include "form/pointertip.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

PointerTip::PointerTip(QWidget *area, TextAt textAt, QObject *parent)
    : QObject(parent), area(area), textAt(std::move(textAt))
{
    // Without tracking, moves with no button pressed never arrive and the tip could not follow.
    area->setMouseTracking(true);
    area->installEventFilter(this);
}

bool PointerTip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != area)
        return false;
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        showAt(help->pos(), help->globalPos());
        // Handled here, so the widget does not go on to show a tool tip of its own.
        return true;
    }
    // A move just updates a tip that is already up; opening one is left to the ToolTip event,
    // which comes once the pointer rests.
    if (event->type() == QEvent::MouseMove && QToolTip::isVisible()) {
        const auto *move = static_cast<QMouseEvent *>(event);
        showAt(move->position().toPoint(), move->globalPosition().toPoint());
    }
    return false;
}

void PointerTip::showAt(QPoint point, QPoint globalPoint)
{
    const QString text = textAt(point);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPoint, text, area);
}
