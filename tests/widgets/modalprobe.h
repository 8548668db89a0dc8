#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>
#include <functional>

// Modal dialogs block in their own event loop; this looks at the next one of type Dialog
// from inside that loop, then closes it unless the look did. The look is given up when the
// scope goes (a test that expects no dialog gives one), and after ten seconds in any case,
// so a dialog that never comes fails the test instead of hanging it.
template <typename Dialog> void whenDialogOpens(const std::function<void(Dialog *)> &look, QObject *scope = nullptr)
{
    auto *poll = new QTimer(scope);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, look, deadline = QDeadlineTimer(10000)] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        const bool open = dialog && dialog->isVisible();
        if (!open && !deadline.hasExpired())
            return;
        poll->stop();
        poll->deleteLater();
        if (!open)
            return;
        look(dialog);
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
    poll->start();
}
