/*
 * The inherited drawing must run first, since the tick added here goes over the box it has filled.
 */
#include "app/cdestyle.h"

#include "app/themes.h"

#include <QPainter>
#include <QStyleOption>

CdeStyle::CdeStyle() : MotifStyle(true) {}

QPalette CdeStyle::standardPalette() const
{
    return Themes::cdePalette();
}

void CdeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    MotifStyle::drawPrimitive(element, option, painter, widget);
    // A partly checked box carries State_NoChange, not State_On, so it keeps the plain fill.
    if (element != PE_IndicatorCheckBox || !(option->state & State_On))
        return;
    const QRect r = option->rect.adjusted(3, 3, -3, -3);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(option->palette.color(QPalette::HighlightedText), 2));
    // A 13-pixel box at the origin gives r from 3 to 9: the tick runs (3,6), (5,9), (9,3).
    painter->drawPolyline(
        QPolygon({QPoint(r.left(), r.center().y()), QPoint(r.left() + r.width() / 3, r.bottom()),
                  QPoint(r.right(), r.top())}));
    painter->restore();
}
