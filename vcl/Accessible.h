// What a screen reader is told of the controls, where Qt 6.4 tells it
// otherwise: each workaround says which Qt behaviour it stands in for.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

// Gives every widget of class W the accessible interface Interface (made
// from the W*) in place of Qt's; a call after the first changes nothing.
template <class W, class Interface>
void UseAccessibleInterface()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            if (auto* widget = dynamic_cast<W*>(object))
                return new Interface(widget);
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

// The interfaces of the result list (TMemo), the number field (TEdit) and
// the buttons (TButton), for every such control from now on. The window
// calls it as it is made.
void UseControlsAccessibleInterfaces();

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
