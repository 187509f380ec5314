/*
 * Count, lookup by index and reverse lookup share one filtered list, rebuilt on each call, so
 * their indexes agree while the surface's children stay as they are.
 */
#include "Surface.h"

#include <QWidget>

SurfaceAccessible::SurfaceAccessible(QWidget* surface, QAccessible::Role role)
    : QAccessibleWidget(surface, role)
{
}

QList<QWidget*> SurfaceAccessible::shownChildren() const
{
    QList<QWidget*> shown;
    for (QObject* object : widget()->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // A child stays listed when only its parent is hidden; isVisible() would drop it.
        if (child && !child->isWindow() && !child->isHidden())
            shown << child;
    }
    return shown;
}

int SurfaceAccessible::childCount() const
{
    return int(shownChildren().size());
}

QAccessibleInterface* SurfaceAccessible::child(int index) const
{
    const QList<QWidget*> shown = shownChildren();
    return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
}

int SurfaceAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // A non-widget casts to null, which the list never holds: -1.
    return child ? int(shownChildren().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
}
