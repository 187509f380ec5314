/*
 * Draws a line edit's panel through a pixmap cache and sets the caret's width. drawPrimitive asks
 * plainBackgroundUnder for the colour behind the field; a valid colour sends the panel to
 * drawCopy, an invalid one leaves the drawing to the base style, as for other primitives.
 */
#include "FieldStyle.h"

#include "Focus.h"

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QWidget>

namespace {

// The window's background under the field, when a copy drawn over it is
// exactly the drawing: the background is plain, and the field lies on
// whole pixels of the screen. Otherwise none (invalid).
QColor plainBackgroundUnder(const QStyleOptionFrame& frame, const QPainter& painter, const QWidget& field)
{
    const QTransform& toDevice = painter.deviceTransform();
    const QRectF onDevice = toDevice.mapRect(QRectF(frame.rect));
    // Rotation or shear rules a copy out, and so do fractional edges: at scale 1.5 a left edge at
    // 4 lands on 6, but one at 3 lands on 4.5.
    if (toDevice.type() > QTransform::TxScale || QRectF(onDevice.toRect()) != onDevice)
        return {};
    const QWidget* under = field.parentWidget();
    if (!under || !(under->isWindow() || under->autoFillBackground()))
        return {};
    const QBrush brush = under->palette().brush(under->backgroundRole());
    return brush.style() == Qt::SolidPattern && brush.isOpaque() ? brush.color() : QColor();
}

void drawCopy(const QProxyStyle& style, const QStyleOptionFrame& frame, QPainter& painter, const QWidget& field,
              const QColor& background)
{
    const qreal ratio = painter.device()->devicePixelRatio();
    // The position is left out of the key because the panel is drawn at the origin; a new state,
    // size, palette, background or ratio gets its own entry.
    const QString key = QString::asprintf("soinsu-field-%d-%dx%d-%d-%lld-%x-%g", int(frame.state),
                                          frame.rect.width(), frame.rect.height(), frame.lineWidth,
                                          frame.palette.cacheKey(), background.rgba(), ratio);
    QPixmap panel;
    if (!QPixmapCache::find(key, &panel)) {
        // Sized in device pixels: 100 wide at ratio 1.5 gives 150.
        panel = QPixmap(painter.deviceTransform().mapRect(QRectF(frame.rect)).size().toSize());
        panel.setDevicePixelRatio(ratio);
        panel.fill(background);
        QStyleOptionFrame atOrigin = frame;
        atOrigin.rect.moveTopLeft(QPoint(0, 0));
        QPainter drawn(&panel);
        // The qualified call bypasses FieldStyle's override, which would come back here before the
        // panel is cached and recurse without end.
        style.QProxyStyle::drawPrimitive(QStyle::PE_PanelLineEdit, &atOrigin, &drawn, &field);
        drawn.end();
        QPixmapCache::insert(key, panel);
    }
    painter.drawPixmap(frame.rect.topLeft(), panel);
}

} // namespace

FieldStyle::FieldStyle(QObject* owner)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{
    // QWidget::setStyle takes no ownership, so the parent deletes the style.
    setParent(owner);
}

int FieldStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    return metric == PM_TextCursorWidth ? kCaretWidth : QProxyStyle::pixelMetric(metric, option, widget);
}

void FieldStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const QColor background =
        element == PE_PanelLineEdit && frame && widget ? plainBackgroundUnder(*frame, *painter, *widget) : QColor();
    if (background.isValid())
        drawCopy(*this, *frame, *painter, *widget, background);
    else
        QProxyStyle::drawPrimitive(element, option, painter, widget);
}
