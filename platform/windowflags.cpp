/*
 * Updates the widget's recorded flags, then the native window's; one not yet created takes the
 * recorded flags later.
 */
#include "platform/windowflags.h"

#include <QWidget>
#include <QWindow>

void setLiveWindowFlag(QWidget *window, Qt::WindowType flag, bool on)
{
    window->overrideWindowFlags(on ? window->windowFlags() | flag : window->windowFlags() & ~flag);
    if (QWindow *handle = window->windowHandle())
        handle->setFlag(flag, on);
}
