#include "platform/windowflags.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

void setLiveWindowFlag(QWidget *window, Qt::WindowType flag, bool on)
{
    window->overrideWindowFlags(on ? window->windowFlags() | flag : window->windowFlags() & ~flag);
    if (QWindow *handle = window->windowHandle())
        handle->setFlag(flag, on);
}

namespace {

// Lets a window shown refusing the focus take it again once it is on the screen, or gone
// again before that: by then the window manager has given or not given it the focus that
// comes with a mapping.
class FocusAfterMapping : public QObject
{
public:
    explicit FocusAfterMapping(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *handle = static_cast<QWindow *>(watched);
        if ((event->type() == QEvent::Expose && handle->isExposed()) || event->type() == QEvent::Hide) {
            setLiveWindowFlag(m_window, Qt::WindowDoesNotAcceptFocus, false);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

// The window asks not to be activated, which not every window manager heeds, and refuses
// the focus until it is mapped, which every one does.
void showLeavingFocus(QWidget *window)
{
    if (window->isVisible())
        return;
    const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    const bool refusing = window->windowFlags() & Qt::WindowDoesNotAcceptFocus;
    if (!refusing)
        setLiveWindowFlag(window, Qt::WindowDoesNotAcceptFocus, true);
    window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    if (!refusing)
        new FocusAfterMapping(window);
}
