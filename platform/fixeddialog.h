#pragma once

#include "platform/dialogform.h"

#include <QDialog>
#include <QPointer>

class QAbstractButton;
class QPushButton;

// The frame every dialog of the program shares: no minimise or maximise box, no task bar
// button, centred on the screen unless placed, shown above other windows while active. Its
// size is the designed one in twips, grown to what its controls need (see TwipsLayout);
// the user cannot change it. It closes only through its own buttons: Enter presses its
// default button, and Escape and the window manager's close button its cancel button, as
// if clicked.
class FixedDialog : public QDialog
{
    Q_OBJECT
public:
    FixedDialog(double widthTwips, double heightTwips, QWidget *parent = nullptr,
                Qt::WindowFlags frame = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    void done(int result) override;
    void setVisible(bool visible) override;

protected:
    // The dialog's inside, to build its controls on.
    DialogForm &form() { return m_form; }
    void setTitle(const UiText &title);
    // Shows every text of the dialog in the language.
    void showTexts(Language language);
    // The buttons Enter and Escape press; a dialog with one button gives it for both.
    void setKeyButtons(QPushButton *ok, QAbstractButton *cancel);

    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pressCancel();

    DialogTexts m_texts;
    DialogForm m_form;
    QPointer<QAbstractButton> m_cancel;
    bool m_closing = false;
};
