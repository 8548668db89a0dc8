#include "platform/topmost.h"

#include <QWidget>
#include <QWindow>

namespace {

void setTopmost(QWidget *window, bool on)
{
    if (!window)
        return;
    if (!window->isVisible()) {
        const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->show();
        window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    }
    // QWidget::setWindowFlag would re-create the native window (new id, hidden), so the
    // flag goes to the native window directly and the widget is only told about it.
    window->overrideWindowFlags(on ? window->windowFlags() | Qt::WindowStaysOnTopHint
                                   : window->windowFlags() & ~Qt::WindowStaysOnTopHint);
    if (QWindow *handle = window->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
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
