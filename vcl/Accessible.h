// What a screen reader is told of the controls, where Qt 6.4 tells it
// otherwise: each workaround says which Qt behaviour it stands in for.
#pragma once

#include <QAccessible>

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
