// Shared by the window's suites: the real main window (FormFixture.h), and
// what they look at it with: colour schemes, contrast from pixels, what a
// screen reader is told now, a control by name and holding text.
#pragma once

#include "AtSpiGuard.h"
#include "Dialogs.h"
#include "FieldStyle.h"
#include "Focus.h"
#include "FormFixture.h"
#include "Refusal.h"
#include "WindowPlacement.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QBackingStore>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

// Whether a box shows its text in the window's typeface, at its size.
inline bool inWindowFont(const QFont& font, const QWidget& window)
{
    const QFontInfo shown(font), wanted(window.font());
    return shown.family() == wanted.family() && shown.pixelSize() == wanted.pixelSize()
        && font.families() == window.font().families();
}

// WCAG's contrast ratio of two colours, from their sRGB values.
inline double contrastRatio(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb rgb) {
        const auto linear = [](int c) {
            const double v = c / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The palette of a qt6ct colour scheme in tests/data (its three groups, each
// colour in the order of QPalette's roles, as qt6ct reads them), or the
// style's own for an empty name.
inline QPalette schemePalette(const QString& scheme)
{
    QPalette palette = QApplication::style()->standardPalette();
    if (scheme.isEmpty())
        return palette;
    const QSettings file(QStringLiteral(SOINSU_TEST_DATA "/qt6ct/colors/") + scheme + ".conf", QSettings::IniFormat);
    const std::pair<const char*, QPalette::ColorGroup> groups[] = {
        {"active_colors", QPalette::Active}, {"inactive_colors", QPalette::Inactive}, {"disabled_colors", QPalette::Disabled}};
    for (const auto& [key, group] : groups) {
        const QStringList colours = file.value(QStringLiteral("ColorScheme/") + key).toStringList();
        if (colours.size() < QPalette::PlaceholderText)
            qFatal("no colour scheme %s", qPrintable(scheme));
        for (int role = 0; role < colours.size() && role < QPalette::NColorRoles; ++role)
            palette.setColor(group, QPalette::ColorRole(role), QColor(colours[role].trimmed()));
    }
    return palette;
}

// The palettes the window is measured in: the style's own (named
// "default"), and qt6ct's light high-contrast, dark and dark high-contrast
// schemes (tests/data/qt6ct).
inline const QStringList kSchemes{"", "light-high-contrast", "dark", "high-contrast"};
inline QString schemeName(const QString& scheme)
{
    return scheme.isEmpty() ? QStringLiteral("default") : scheme;
}
// A column "scheme" with a row for each of kSchemes.
inline void addSchemeRows()
{
    QTest::addColumn<QString>("scheme");
    for (const QString& scheme : kSchemes)
        QTest::newRow(qPrintable(schemeName(scheme))) << scheme;
}

// The application in a colour scheme for as long as it lives.
class InScheme {
public:
    explicit InScheme(const QString& scheme) : before_(QApplication::palette())
    {
        QApplication::setPalette(schemePalette(scheme));
    }
    ~InScheme() { QApplication::setPalette(before_); }

private:
    QPalette before_;
};

// What the window tells a screen reader now: the name of the last of its
// notification objects that is shown; empty when none is. (Each text told
// is an object of its own.)
inline QString heardNow(QWidget& form)
{
    QApplication::processEvents();
    QString heard;
    for (QObject* child : form.children()) {
        QAccessibleInterface* object = QAccessible::queryAccessibleInterface(child);
        if (object && object->role() == QAccessible::Notification && !object->state().invisible)
            heard = object->text(QAccessible::Name);
    }
    return heard;
}

// A control of the window by its name.
inline QWidget* control(TForm1& form, const QString& name)
{
    const QMap<QString, QWidget*> controls{{"Edit1", form.Edit1}, {"Memo2", form.Memo2},
                                           {"Button4", form.Button4}, {"Button2", form.Button2}};
    return controls.value(name);
}

// The field or the list (by name) holding text, the caret at its end and
// the focus in it.
inline QWidget* holding(TForm1& form, const QString& name, const QString& text)
{
    QWidget* target = control(form, name);
    if (target == form.Edit1) {
        form.Edit1->setText(text);
        form.Edit1->end(false);
    } else {
        form.Memo2->setPlainText(text);
        form.Memo2->moveCursor(QTextCursor::End);
    }
    target->setFocus();
    QApplication::processEvents();
    return target;
}

// How far a scroll bar's handle, as drawn, stands out from its groove: the
// strongest contrast from the groove, as far from the handle as it goes,
// into the handle.
inline double handleStandsOut(QScrollBar* bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
    const QImage drawn = bar->grab().toImage();
    const qreal ratio = drawn.devicePixelRatio();
    // Along the bar, in its own pixels.
    const bool vertical = bar->orientation() == Qt::Vertical;
    const auto along = [vertical](const QPoint& p) { return vertical ? p.y() : p.x(); };
    const auto point = [&](int position) {
        return vertical ? QPoint(handle.center().x(), position) : QPoint(position, handle.center().y());
    };
    const auto at = [&](int position) { return drawn.pixel((QPointF(point(position)) * ratio).toPoint()); };
    const bool after = along(handle.center()) < along(groove.center());
    const int start = after ? along(groove.bottomRight()) - 2 : along(groove.topLeft()) + 2;
    if (handle.contains(point(start)))
        return 0;
    double most = 0;
    for (int p = start; p != along(handle.center()); p += after ? -1 : 1)
        most = std::max(most, contrastRatio(at(p), at(start)));
    return most;
}

// Whether a window, frame included, sits in the middle of the screen.
inline bool centred(const QRect& frame, const QScreen* screen)
{
    return (frame.center() - screen->availableGeometry().center()).manhattanLength() <= 2;
}
