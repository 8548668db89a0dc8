#include "platform/fixeddialog.h"

#include "platform/screen.h"
#include "platform/taskbar.h"
#include "platform/topmost.h"

#include <QCloseEvent>
#include <QKeyEvent>

FixedDialog::FixedDialog(double widthTwips, double heightTwips, QWidget *parent, Qt::WindowFlags frame)
    : QDialog(parent, Qt::Dialog | frame)
{
    setFixedSize(twipsToPixelsX(widthTwips), twipsToPixelsY(heightTwips));
    centreOnScreen(this);
    skipTaskbar(this);
}

void FixedDialog::done(int result)
{
    m_closing = true;
    MakeNotTopmost(this);
    QDialog::done(result);
}

void FixedDialog::changeEvent(QEvent *event)
{
    // The window system may report the activation only after the dialog has closed;
    // putting it on top then would show it again, and a modal dialog shown again holds
    // every other window of the program.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && !m_closing)
        MakeTopmost(this);
    QDialog::changeEvent(event);
}

void FixedDialog::closeEvent(QCloseEvent *event)
{
    // The window manager's close request has no button of ours behind it.
    if (!m_closing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void FixedDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape would close the dialog without any of its buttons.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
