#include "platform/topmost.h"

#include "platform/windowflags.h"

#include <QWidget>

namespace {

void setTopmost(QWidget *window, bool on)
{
    if (!window)
        return;
    showLeavingFocus(window);
    setLiveWindowFlag(window, Qt::WindowStaysOnTopHint, on);
    // The state alone lifts the window above the others. It is not raised besides: the
    // window manager may have moved the focus on meanwhile, and takes a raise of a window
    // without it for a plea for attention, shown in the task bar even by a note.
}

} // namespace

void MakeTopmost(QWidget *window)
{
    setTopmost(window, true);
}

void MakeNotTopmost(QWidget *window)
{
    setTopmost(window, false);
}
