// How the number field is drawn: in the application's style, with its
// panel drawn once for each look and copied from then on, and a caret
// wide enough to be found.
#pragma once

#include <QProxyStyle>

// The style strokes a field's rounded frame, antialiased, on each repaint,
// and a field repaints all of itself whenever its text or selection
// changes: that stroke was most of what a press cost to paint. The panel,
// frame and all, is drawn once for each look it takes, over the window's
// background, and copied from then on: every pixel comes out the same.
class FieldStyle : public QProxyStyle {
public:
    // A style of the application's kind, owned by owner.
    explicit FieldStyle(QObject* owner);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
};
