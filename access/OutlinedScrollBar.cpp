/*
 * Lets the style paint the bar first, then strokes the handle's edge over it where the handle
 * fades.
 */
#include "OutlinedScrollBar.h"

#include "Focus.h"

#include <QPainter>
#include <QStyleOptionSlider>

void OutlinedScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    const QColor outline = ScrollHandleOutline(*this, palette());
    if (!outline.isValid())
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    QPainter painter(this);
    painter.setPen(QPen(outline, 2));
    // The 2-pixel pen straddles the rectangle's edge, so insetting by 1 keeps the stroke within
    // the handle.
    painter.drawRect(handle.adjusted(1, 1, -1, -1));
}
