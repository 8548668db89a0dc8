#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

// Modal dialogs block in their own event loop; this looks at the next one of type Dialog
// from inside that loop, then closes it unless the look did. A test that expects no
// dialog gives a scope: the look is given up when the scope goes.
template <typename Dialog>
void whenDialogOpens(const std::function<void(Dialog *)> &look, QObject *scope = nullptr)
{
    auto *poll = new QTimer(scope);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, look] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        look(dialog);
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
    poll->start();
}
