// The context menus of the field and the list: opened by Shift+F10 as by
// the Menu key, and shown in the window's font.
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
// the menu is deleted once closed.
void PopUp(QMenu* menu, const QWidget* control, const QPoint& at);
