#include "Focus.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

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
// stands 3:1 apart from the window, the base and any other colour given;
// else the window's text.
QColor standingOut(QColor colour, const QPalette& palette, const QColor& also = {})
{
    const QColor window = palette.color(QPalette::Window);
    const QColor base = palette.color(QPalette::Base);
    const auto enough = [&](const QColor& c) {
        return ContrastRatio(c, window) >= kLeastContrast && ContrastRatio(c, base) >= kLeastContrast
               && (!also.isValid() || ContrastRatio(c, also) >= kLeastContrast);
    };
    const bool dark = IsDarkPalette(palette);
    for (int step = 0; step < 16 && !enough(colour); ++step)
        colour = dark ? colour.lighter(120) : colour.darker(120);
    return enough(colour) ? colour : palette.color(QPalette::WindowText);
}

// The pixels from+1 to `to` away from a control, in the coordinates of the
// surface it is drawn on: its ring (kRingReach), or its boundary, the pixel
// next to it.
QRegion around(const QRect& control, int from, int to)
{
    return QRegion(control.adjusted(-to, -to, to, to)) - QRegion(control.adjusted(-from, -from, from, from));
}
QRect on(const QWidget& surface, const QWidget* control)
{
    return QRect(control->mapTo(&surface, QPoint(0, 0)), control->size());
}
QRegion ringRegion(const QWidget& surface, const QWidget* control) { return around(on(surface, control), 1, kRingReach); }
QRegion boundaryRegion(const QWidget& surface, const QWidget* control)
{
    return around(on(surface, control), 0, 1);
}

// What a measure of the style's drawing holds for: a palette (its cache
// key), a style, and a kind of control. Looked up at every paint.
using Measured = std::tuple<qint64, const QStyle*, int>;

// Whether the style's own boundary of a field, a list or a button stands
// 3:1 from the window, as the style draws it in the control's palette,
// unfocused: drawn once for each palette and kind of control, and the
// pixels of its edges measured.
bool styleBoundaryStandsOut(const QWidget& control)
{
    const QPalette& palette = control.palette();
    const auto* field = qobject_cast<const QLineEdit*>(&control);
    const auto* button = qobject_cast<const QAbstractButton*>(&control);
    const Measured key{palette.cacheKey(), control.style(), field ? 1 : button ? 4 : 2};
    static std::map<Measured, bool> measured;
    if (const auto known = measured.find(key); known != measured.end())
        return known->second;
    const QColor window = palette.color(QPalette::Window);
    QImage drawn(QSize(48, 48), QImage::Format_ARGB32);
    drawn.fill(window);
    QPainter painter(&drawn);
    QStyleOptionFrame option;
    option.initFrom(&control);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.rect = drawn.rect();
    if (button) {
        QStyleOptionButton face;
        face.initFrom(&control);
        face.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        face.rect = drawn.rect();
        control.style()->drawControl(QStyle::CE_PushButtonBevel, &face, &painter, &control);
    } else if (field) {
        option.lineWidth = control.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &control);
        control.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &control);
    } else if (const auto* frame = qobject_cast<const QFrame*>(&control)) {
        option.frameShape = frame->frameShape();
        option.state |= QStyle::State_Sunken;
        option.lineWidth = frame->lineWidth();
        option.midLineWidth = frame->midLineWidth();
        control.style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, &control);
    }
    painter.end();
    // Each side at its middle, its two outer pixels: the weakest side counts.
    const int middle = drawn.width() / 2;
    const int last = drawn.width() - 1;
    const QPoint sides[][2] = {{{middle, 0}, {middle, 1}}, {{middle, last}, {middle, last - 1}},
                               {{0, middle}, {1, middle}}, {{last, middle}, {last - 1, middle}}};
    double weakest = 21;
    for (const auto& side : sides) {
        double strongest = 1;
        for (const QPoint& at : side)
            strongest = std::max(strongest, ContrastRatio(drawn.pixelColor(at), window));
        weakest = std::min(weakest, strongest);
    }
    return measured[key] = weakest >= kLeastContrast;
}

} // namespace

QColor ScrollHandleOutline(const QWidget& bar, const QPalette& palette)
{
    const Measured key{palette.cacheKey(), bar.style(), 3};
    static std::map<Measured, QColor> measured;
    if (const auto known = measured.find(key); known != measured.end())
        return known->second;
    // A bar with its handle at the top, as the style draws it.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.palette = palette;
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.orientation = Qt::Vertical;
    option.minimum = 0;
    option.maximum = 100;
    option.pageStep = 20;
    option.sliderPosition = option.sliderValue = 0;
    option.subControls = QStyle::SC_All;
    option.rect = QRect(0, 0, bar.style()->pixelMetric(QStyle::PM_ScrollBarExtent, &option, &bar), 160);
    QImage drawn(option.rect.size(), QImage::Format_ARGB32);
    drawn.fill(palette.color(QPalette::Window));
    QPainter painter(&drawn);
    bar.style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
    painter.end();
    const QRect handle = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
    const QRect groove = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, &bar);
    // From the groove below the handle up into it: its edge stands out.
    const QPoint inGroove(handle.center().x(), groove.bottom() - 2);
    double strongest = 1;
    for (int y = inGroove.y(); y >= handle.center().y(); --y)
        strongest = std::max(strongest, ContrastRatio(drawn.pixelColor(inGroove.x(), y), drawn.pixelColor(inGroove)));
    const QColor outline = strongest >= kLeastContrast
                               ? QColor()
                               : standingOut(BoundaryColour(palette), palette, drawn.pixelColor(inGroove));
    return measured[key] = outline;
}

namespace {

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

QPalette WithReadableSelection(QPalette palette)
{
    constexpr double kTextContrast = 4.5;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = palette.color(group, QPalette::HighlightedText);
        QColor highlight = palette.color(group, QPalette::Highlight);
        const bool lightText = luminance(text) > luminance(highlight);
        for (int step = 0; step < 24 && ContrastRatio(text, highlight) < kTextContrast; ++step)
            highlight = lightText ? highlight.darker(110) : highlight.lighter(110);
        if (highlight != palette.color(group, QPalette::Highlight))
            palette.setColor(group, QPalette::Highlight, highlight);
    }
    return palette;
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

void FollowFocus(QWidget& surface)
{
    // Only the rings of the controls the focus left and reached are drawn again.
    QObject::connect(qApp, &QApplication::focusChanged, &surface, [&surface](QWidget* from, QWidget* to) {
        for (const QWidget* control : {from, to}) {
            if (control && surface.isAncestorOf(control))
                surface.update(ringRegion(surface, control));
        }
    });
}

void DrawFocusAndBoundaries(QWidget& surface)
{
    const QPalette& palette = surface.palette();
    QWidget* focused = QApplication::focusWidget();
    const bool ring = focused && surface.isAncestorOf(focused) && ringed(focused);
    QPainter painter(&surface);
    // A boundary round each field, list and button whose own the style lets
    // fade.
    for (const QWidget* control : surface.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isVisible()
            && (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QAbstractScrollArea*>(control)
                || qobject_cast<const QAbstractButton*>(control))
            && !styleBoundaryStandsOut(*control)) {
            painter.setClipRegion(boundaryRegion(surface, control));
            painter.fillRect(surface.rect(), BoundaryColour(palette));
        }
    }
    if (ring) {
        painter.setClipRegion(ringRegion(surface, focused));
        painter.fillRect(surface.rect(), FocusColour(palette));
    }
}
