/*
 * Draws the controls mostly from one bevel routine: the overridden style functions choose a
 * rectangle, a fill and raised or sunken, and drawBevel paints the edges. Thickness and edge
 * colours come from virtual functions, which the diamond and tab routines use too, so a subclass
 * can change the look without touching the drawing. What is not handled here goes on to the
 * Windows style through QProxyStyle. The highlight flag is the only state of its own, and it is
 * read at each paint.
 */
#include "app/motifstyle.h"

#include "app/themes.h"

#include <QPainter>
#include <QPolygon>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>

// QProxyStyle takes ownership of the style created here.
MotifStyle::MotifStyle(bool useHighlightColors)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))), highlightColors(useHighlightColors)
{
}

// Sets the flag and asks for no repaint, so widgets on screen follow when they are next painted.
void MotifStyle::setUseHighlightColors(bool on)
{
    highlightColors = on;
}

bool MotifStyle::useHighlightColors() const
{
    return highlightColors;
}

QPalette MotifStyle::standardPalette() const
{
    return Themes::greyPalette();
}

// pixelMetric reports this as the frame width too, so an override changes layout as well as
// drawing.
int MotifStyle::bevelWidth() const
{
    return 2;
}

QColor MotifStyle::litEdge(const QPalette &palette) const
{
    return palette.color(QPalette::Light);
}

QColor MotifStyle::shadedEdge(const QPalette &palette) const
{
    return palette.color(QPalette::Dark);
}

QColor MotifStyle::checkedFill(const QPalette &palette) const
{
    return palette.color(highlightColors ? QPalette::Highlight : QPalette::Mid);
}

void MotifStyle::drawBevel(QPainter *painter, const QRect &rect, const QPalette &palette, bool sunken,
                           const QBrush *fill) const
{
    // Half the shorter side is the limit, so that opposite edges cannot overlap: a 10 by 3
    // rectangle with a bevel of 2 gets 1, and one a single pixel high gets no edge at all.
    const int width = qMin(bevelWidth(), qMin(rect.width(), rect.height()) / 2);
    const QColor upperLeft = sunken ? shadedEdge(palette) : litEdge(palette);
    const QColor lowerRight = sunken ? litEdge(palette) : shadedEdge(palette);
    // Without a fill, whatever is already painted inside stays visible, which the frames rely on.
    if (fill)
        painter->fillRect(rect.adjusted(width, width, -width, -width), *fill);
    QRect ring = rect;
    for (int i = 0; i < width; ++i) {
        painter->fillRect(QRect(ring.left(), ring.top(), ring.width(), 1), upperLeft);
        painter->fillRect(QRect(ring.left(), ring.top(), 1, ring.height()), upperLeft);
        // Starting one pixel in leaves the bottom-left and top-right corner pixels in the
        // upper-left colour; repeated on each inner ring, this steps the join diagonally.
        painter->fillRect(QRect(ring.left() + 1, ring.bottom(), ring.width() - 1, 1), lowerRight);
        painter->fillRect(QRect(ring.right(), ring.top() + 1, 1, ring.height() - 1), lowerRight);
        ring.adjust(1, 1, -1, -1);
    }
}

void MotifStyle::drawDiamond(QPainter *painter, const QRect &rect, const QPalette &palette, bool sunken,
                             const QColor &fill) const
{
    // An odd side keeps the four corners on whole pixels.
    const int half = (qMin(rect.width(), rect.height()) - 1) / 2;
    // A 15-pixel square gives half 7 and centre 7, so the corners lie at 0 and 14. At 16 pixels
    // half is still 7 and the centre is 8, so they lie at 1 and 15, still inside.
    const QPoint c(rect.left() + rect.width() / 2, rect.top() + rect.height() / 2);
    painter->save();
    // Smoothing would blend the one-pixel diagonals into the fill and blur the two edge colours.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawPolygon(QPolygon({QPoint(c.x(), c.y() - half), QPoint(c.x() + half, c.y()),
                                   QPoint(c.x(), c.y() + half), QPoint(c.x() - half, c.y())}));
    const QColor upper = sunken ? shadedEdge(palette) : litEdge(palette);
    const QColor lower = sunken ? litEdge(palette) : shadedEdge(palette);
    for (int i = 0; i < bevelWidth(); ++i) {
        const int h = half - i;
        const QPoint top(c.x(), c.y() - h), right(c.x() + h, c.y());
        const QPoint bottom(c.x(), c.y() + h), left(c.x() - h, c.y());
        painter->setPen(upper);
        painter->drawLine(left, top);
        painter->drawLine(top, right);
        // Drawn second, the lower lines take the left and right corner pixels that both halves
        // share.
        painter->setPen(lower);
        painter->drawLine(left, bottom);
        painter->drawLine(bottom, right);
    }
    painter->restore();
}

int MotifStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_DefaultFrameWidth:
    case PM_MenuPanelWidth:
        // Tied to the bevel so that contents are laid out clear of the painted edges.
        return bevelWidth();
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return 15; // a diamond needs more room than a circle to look as large
    case PM_SliderLength:
        return 30;
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        // No shift: a pressed button's label stays still and only its bevel turns over.
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void MotifStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    const QPalette &palette = option->palette;
    switch (element) {
    case PE_PanelButtonCommand:
    case PE_PanelButtonBevel: {
        const QBrush face = palette.button();
        // A button toggled on stays sunken, just like one being held down.
        drawBevel(painter, option->rect, palette, option->state & (State_Sunken | State_On), &face);
        return;
    }
    case PE_FrameDefaultButton:
        drawBevel(painter, option->rect, palette, true);
        return;
    case PE_IndicatorRadioButton: {
        // State_Sunken is not looked at, so a radio button held down keeps its look until it is
        // on.
        const bool on = option->state & State_On;
        drawDiamond(painter, option->rect, palette, on,
                    on ? checkedFill(palette) : palette.color(QPalette::Button));
        return;
    }
    case PE_IndicatorCheckBox: {
        // The partly checked state is drawn here exactly like the checked one.
        const bool on = option->state & (State_On | State_NoChange);
        const QBrush fill = on ? QBrush(checkedFill(palette)) : palette.button();
        drawBevel(painter, option->rect, palette, on, &fill);
        return;
    }
    case PE_FrameLineEdit:
        drawBevel(painter, option->rect, palette, true);
        return;
    case PE_Frame:
        // A frame with neither the raised nor the sunken flag is drawn sunken.
        drawBevel(painter, option->rect, palette, !(option->state & State_Raised));
        return;
    case PE_FrameTabWidget:
    case PE_FrameMenu:
        drawBevel(painter, option->rect, palette, false);
        return;
    case PE_FrameGroupBox: {
        // Etched in: a sunken bevel with a raised one just inside it.
        const int width = bevelWidth();
        drawBevel(painter, option->rect, palette, true);
        // With a bevel of 2, the sunken ring takes pixels 0 and 1 and the raised one 2 and 3, so
        // this frame is twice bevelWidth() thick.
        drawBevel(painter, option->rect.adjusted(width, width, -width, -width), palette, false);
        return;
    }
    case PE_FrameFocusRect:
        painter->save();
        painter->setPen(palette.color(highlightColors ? QPalette::Highlight : QPalette::WindowText));
        painter->setBrush(Qt::NoBrush);
        // An outline drawn by drawRect reaches one pixel beyond the given width and height; taking
        // 1 off keeps it inside the option's rectangle.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void MotifStyle::drawNorthTab(QPainter *painter, const QStyleOption *option, bool selected) const
{
    const QPalette &palette = option->palette;
    const int width = bevelWidth();
    const QColor lit = litEdge(palette);
    const QColor shaded = shadedEdge(palette);
    // Tabs behind the chosen one sit lower and stand on the page's lit top edge; the chosen
    // tab stays open at the bottom so that it joins its page.
    const QRect tab = selected ? option->rect : option->rect.adjusted(0, 2, 0, 0);
    painter->fillRect(tab, palette.button());
    for (int i = 0; i < width; ++i) {
        painter->fillRect(QRect(tab.left() + i, tab.top() + i, tab.width() - 2 * i, 1), lit);
        // The side lines run down to the last row: for a tab 20 pixels high, the second one starts
        // at row 1 and is 19 long.
        painter->fillRect(QRect(tab.left() + i, tab.top() + i, 1, tab.height() - i), lit);
        // Painted after the top line, so the top-right corner is shaded, unlike in drawBevel.
        painter->fillRect(QRect(tab.right() - i, tab.top() + i, 1, tab.height() - i), shaded);
    }
    // The strip covers the feet of the side lines. In a tab whose last row is 19, a width of 2
    // fills rows 18 and 19.
    if (!selected)
        painter->fillRect(QRect(tab.left(), tab.bottom() - width + 1, tab.width(), width), lit);
}

void MotifStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    if (element == CE_TabBarTabShape) {
        const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option);
        // Tabs on the other three sides fall through to the Windows style.
        if (tab && (tab->shape == QTabBar::RoundedNorth || tab->shape == QTabBar::TriangularNorth)) {
            drawNorthTab(painter, tab, tab->state & State_Selected);
            return;
        }
    }
    if (element == CE_MenuItem && !highlightColors && (option->state & State_Selected)) {
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            // Without highlight colours the chosen entry is raised in the button colours.
            QStyleOptionMenuItem raised(*item);
            // The Windows style paints a chosen entry with this pair of colours, so replacing them
            // in a copy recolours the entry while the caller's option stays as it was.
            raised.palette.setColor(QPalette::Highlight, item->palette.color(QPalette::Button));
            raised.palette.setColor(QPalette::HighlightedText, item->palette.color(QPalette::ButtonText));
            QProxyStyle::drawControl(element, &raised, painter, widget);
            // The bevel has to come last, or the entry's background would cover it.
            drawBevel(painter, item->rect, item->palette, false);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void MotifStyle::drawSlider(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    // The result is not tested here: drawComplexControl makes the same cast first and calls this
    // only when it succeeds.
    const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
    const QPalette &palette = slider->palette;
    const int width = bevelWidth();
    if (slider->subControls & SC_SliderTickmarks) {
        QStyleOptionSlider ticks(*slider);
        // With the other flags left in, the base style would draw its own groove and handle too.
        ticks.subControls = SC_SliderTickmarks;
        QProxyStyle::drawComplexControl(CC_Slider, &ticks, painter, widget);
    }
    if (slider->subControls & SC_SliderGroove) {
        // Asking proxy() lets a style wrapped around this one decide the geometry.
        const QRect groove = proxy()->subControlRect(CC_Slider, slider, SC_SliderGroove, widget);
        const QBrush trough = palette.mid();
        drawBevel(painter, groove, palette, true, &trough);
    }
    if (slider->subControls & SC_SliderHandle) {
        const bool horizontal = slider->orientation == Qt::Horizontal;
        QRect handle = proxy()->subControlRect(CC_Slider, slider, SC_SliderHandle, widget);
        // Trimmed by one bevel on each side, across the direction of travel only; the length along
        // the groove stays as given.
        handle = horizontal ? handle.adjusted(0, width, 0, -width) : handle.adjusted(width, 0, -width, 0);
        const QBrush face = palette.button();
        drawBevel(painter, handle, palette, false, &face);
        // A sunken notch across the middle of the handle.
        const QPoint c = handle.center();
        const int inset = width + 1;
        // For a handle 30 by 16 and a bevel of 2, inset is 3 and the notch is 2 by 10. drawBevel
        // then limits its edge to 1 pixel, so a shaded column stands beside a lit one.
        const QRect notch = horizontal
                                ? QRect(c.x() - 1, handle.top() + inset, 2, handle.height() - 2 * inset)
                                : QRect(handle.left() + inset, c.y() - 1, handle.width() - 2 * inset, 2);
        drawBevel(painter, notch, palette, true);
    }
    if (slider->state & State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies the part common to all style options, such as state and palette; the rectangle is
        // replaced next.
        focus.QStyleOption::operator=(*slider);
        focus.rect = proxy()->subElementRect(SE_SliderFocusRect, slider, widget);
        // Goes back through drawPrimitive so that the focus colour is chosen in one place.
        proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
}

void MotifStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                    QPainter *painter, const QWidget *widget) const
{
    if (control == CC_Slider && qstyleoption_cast<const QStyleOptionSlider *>(option)) {
        drawSlider(option, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}
