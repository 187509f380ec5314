// What a screen reader is told of a surface the controls stand on.
#pragma once

#include <QAccessibleWidget>

// The interface of a surface the controls stand on (a window, or the
// scrolled content of a fitted one): only its shown children are its
// children, so a control the window never shows (the hidden work list,
// Prime No., Button3) is not in a screen reader's tree, where Qt 6.4 lists
// every child, hidden or not.
class SurfaceAccessible : public QAccessibleWidget {
public:
    SurfaceAccessible(QWidget* surface, QAccessible::Role role);
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QWidget*> shownChildren() const;
};
