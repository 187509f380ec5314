#include "Focus.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// WCAG's relative luminance.
double luminance(const QColor& colour)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

constexpr double kLeastContrast = 3.0;

// The colour made lighter on a dark window, darker on a light one, until it
// stands 3:1 apart from both the window and the base; else the window's text.
QColor standingOut(QColor colour, const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor base = palette.color(QPalette::Base);
    const auto enough = [&](const QColor& c) {
        return ContrastRatio(c, window) >= kLeastContrast && ContrastRatio(c, base) >= kLeastContrast;
    };
    const bool dark = IsDarkPalette(palette);
    for (int step = 0; step < 16 && !enough(colour); ++step)
        colour = dark ? colour.lighter(120) : colour.darker(120);
    return enough(colour) ? colour : palette.color(QPalette::WindowText);
}

// The pixels from+1 to `to` away from a control, in the form's coordinates:
// its ring is 2 pixels wide, a pixel away from it (the layout leaves at least
// 4 pixels between controls); its boundary is the pixel next to it.
QRegion around(const QRect& control, int from, int to)
{
    return QRegion(control.adjusted(-to, -to, to, to)) - QRegion(control.adjusted(-from, -from, from, from));
}
QRect inWindow(const QWidget* control)
{
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}
QRegion ringRegion(const QWidget* control) { return around(inWindow(control), 1, 3); }
QRegion boundaryRegion(const QWidget* control) { return around(inWindow(control), 0, 1); }

// Whether the control has a ring drawn round it when it has the focus: the
// result list always, every control on a dark window.
bool ringed(const QWidget* control)
{
    return control && control->isVisible() && !control->isWindow()
           && (qobject_cast<const QAbstractScrollArea*>(control) || IsDarkPalette(control->palette()));
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDarkPalette(const QPalette& palette)
{
    return luminance(palette.color(QPalette::Window)) < luminance(palette.color(QPalette::WindowText));
}

QColor FocusColour(const QPalette& palette)
{
    return standingOut(palette.color(QPalette::Highlight), palette);
}

QColor BoundaryColour(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    const QColor between((window.red() + text.red()) / 2, (window.green() + text.green()) / 2,
                         (window.blue() + text.blue()) / 2);
    return standingOut(between, palette);
}

void FollowFocus(QWidget& window)
{
    // Only the rings of the controls the focus left and reached are drawn again.
    QObject::connect(qApp, &QApplication::focusChanged, &window, [&window](QWidget* from, QWidget* to) {
        for (const QWidget* control : {from, to}) {
            if (control && control != &window && control->window() == &window)
                window.update(ringRegion(control));
        }
    });
}

void DrawFocusAndBoundaries(QWidget& window)
{
    const QPalette& palette = window.palette();
    const bool dark = IsDarkPalette(palette);
    QWidget* focused = QApplication::focusWidget();
    const bool ring = focused && focused->window() == &window && ringed(focused);
    if (!dark && !ring)
        return;
    QPainter painter(&window);
    if (dark) {
        const QColor boundary = BoundaryColour(palette);
        for (const QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->isVisible()
                && (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QAbstractScrollArea*>(control))) {
                painter.setClipRegion(boundaryRegion(control));
                painter.fillRect(window.rect(), boundary);
            }
        }
    }
    if (ring) {
        painter.setClipRegion(ringRegion(focused));
        painter.fillRect(window.rect(), FocusColour(palette));
    }
}
