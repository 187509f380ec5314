// How the program gives a class of widgets an accessible interface of its
// own, in place of the one Qt 6.4 would make.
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
