// The context menus of the field and the list: opened by Shift+F10 as by
// the Menu key, shown in the window's font, and told to a screen reader as
// they open and close.
#pragma once

class QKeyEvent;
class QMenu;
class QPoint;
class QRect;
class QWidget;

// Shift+F10, the context-menu key of other desktops, opens a control's
// menu at its caret as the Menu key does: sent to the area that shows the
// text (caret in its coordinates). True when the key was Shift+F10.
bool OpenedMenuByKey(QKeyEvent* event, QWidget* area, const QRect& caret);

// Shows a control's own right-click menu at a point of the screen, in the
// control's window's font, which a platform theme's font cannot override;
// the menu is deleted once closed. A screen reader hears the item the
// highlight moves to from Qt; the window's notification (TForm::Alert)
// says that the menu opened, and that it closed, which Qt 6.4 does not.
void PopUp(QMenu* menu, const QWidget* control, const QPoint& at);
