#pragma once

#include <QDialog>

// The frame every dialog of the program shares: a fixed size given in twips, no
// minimise, maximise or close box, no task bar button, centred on the screen, shown
// above other windows while active. It closes only through its own buttons.
class FixedDialog : public QDialog
{
    Q_OBJECT
public:
    FixedDialog(double widthTwips, double heightTwips, QWidget *parent = nullptr,
                Qt::WindowFlags frame = Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    void done(int result) override;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_closing = false;
};
