#include "platform/fixeddialog.h"

#include "platform/screen.h"
#include "platform/topmost.h"
#include "platform/windowstates.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

FixedDialog::FixedDialog(double widthTwips, double heightTwips, QWidget *parent, Qt::WindowFlags frame)
    : QDialog(parent, Qt::Dialog | frame)
    , m_form(this, new TwipsLayout(this, widthTwips, heightTwips), m_texts)
{
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    skipTaskbarAndPager(this);
}

void FixedDialog::setVisible(bool visible)
{
    // Centred at the size its texts gave it, unless whoever opens it placed it.
    if (visible && !isVisible() && !testAttribute(Qt::WA_Moved)) {
        layout()->activate();
        centreOnScreen(this);
        placeAgainOnceShown(this, [this] { return centreOnScreen(this); });
    }
    QDialog::setVisible(visible);
}

void FixedDialog::setTitle(const UiText &title)
{
    m_texts.add(this, title);
}

void FixedDialog::showTexts(Language language)
{
    m_texts.show(language);
}

void FixedDialog::setKeyButtons(QPushButton *ok, QAbstractButton *cancel)
{
    if (ok)
        ok->setDefault(true);
    m_cancel = cancel;
}

void FixedDialog::done(int result)
{
    m_closing = true;
    MakeNotTopmost(this);
    QDialog::done(result);
}

void FixedDialog::changeEvent(QEvent *event)
{
    // A modal dialog minimised would hold every window of the program with nothing to show
    // for it; where the window manager offers it all the same, the dialog comes straight back.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !m_closing)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    // The window system may report the activation only after the dialog has closed;
    // putting it on top then would show it again, and a modal dialog shown again holds
    // every other window of the program.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && !m_closing)
        MakeTopmost(this);
    QDialog::changeEvent(event);
}

void FixedDialog::closeEvent(QCloseEvent *event)
{
    // The window manager's close button is the cancel button, as Escape is; a dialog
    // closes only through its own buttons.
    if (!m_closing) {
        event->ignore();
        pressCancel();
        return;
    }
    QDialog::closeEvent(event);
}

void FixedDialog::pressCancel()
{
    if (m_cancel && m_cancel->isVisible() && m_cancel->isEnabled())
        m_cancel->click();
}

void FixedDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape is the cancel button's key; it never closes the dialog past its buttons.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        pressCancel();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
