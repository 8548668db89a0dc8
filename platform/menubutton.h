#pragma once

class QAction;
class QEvent;
class QMenu;
class QToolButton;
class QWidget;

// A tool button that opens a menu, made reachable without a mouse: Tab stops on it, the
// keys that open a drop-down (Space, Return, Enter, Alt+Down, F4, the menu key, Shift+F10)
// open its menu, and a screen reader can press it. The toolkit's own leaves a button that
// opens its menu at once out of the tab order, opens it on Space alone, and gives screen
// readers an action that does nothing.
// The button shows `action`, whose menu it opens.
QToolButton *reachableMenuButton(QAction *action, QWidget *parent);

// The keys that open a window's menu: the menu key (which the window system sends as a
// context menu request from the keyboard) and Shift+F10.
bool asksForMenu(const QEvent *event);

// Opened from the keyboard, the menu starts on its first item, as menus of the desktop do:
// a screen reader then says where the keyboard is. Opened by the mouse, it starts on none.
void startOnFirstItemFromKeyboard(QMenu *menu);
