#include "Menus.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

bool OpenedMenuByKey(QKeyEvent* event, QWidget* area, const QRect& caret)
{
    if (event->key() != Qt::Key_F10 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
        return false;
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, caret.center(), area->mapToGlobal(caret.center()));
    QCoreApplication::sendEvent(area, &menu);
    event->accept();
    return true;
}

void PopUp(QMenu* menu, const QWidget* control, const QPoint& at)
{
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(control->window()->font());
    menu->popup(at);
}
