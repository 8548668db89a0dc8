#pragma once

#include <Qt>

class QWidget;

// Sets or clears a flag of a window that may be on the screen already. QWidget's own
// setWindowFlag would re-create the native window (new id, hidden), so the flag goes to the
// native window directly and the widget is only told about it.
void setLiveWindowFlag(QWidget *window, Qt::WindowType flag, bool on);

// Shows a window and leaves the keyboard where it is: the window manager is asked not to
// give the window the focus as it maps.
void showLeavingFocus(QWidget *window);
