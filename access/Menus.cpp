#include "Menus.h"

#include "Focus.h"
#include "Notice.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace {

// What is said of a menu as it opens and closes. Qt 6.4 tells a screen
// reader of the item the highlight moves to (Orca reads it, shortcut and
// all), but not that a menu opened from the keyboard, nor that it closed:
// the window's notification says those.
const QString kOpened = QStringLiteral("メニューを開きました。上下キーで項目を選び、Enter で実行します");
const QString kClosed = QStringLiteral("メニューを閉じました");

void tellOf(QMenu* menu, const QWidget* control)
{
    QWidget* window = control->window();
    QObject::connect(menu, &QMenu::aboutToHide, window, [window] { AnnounceNowIn(window, kClosed); });
    AnnounceNowIn(window, kOpened);
}

} // namespace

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
    // Its highlighted item as readable as the window's selected text.
    menu->setPalette(WithReadableSelection(menu->palette()));
    tellOf(menu, control);
    menu->popup(at);
}
