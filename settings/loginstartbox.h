#pragma once

#include <QCheckBox>

class AppState;
class QDialog;

// The check box that starts Quillos with the desktop session. It shows whether the
// autostart entry is there; OK writes or removes the entry, Cancel leaves it as it was.
class LoginStartBox : public QCheckBox
{
    Q_OBJECT
public:
    // Adds the box as a row of its own below everything else in the dialog, which grows by
    // that row. Its text is the dialog's to give.
    static LoginStartBox *addBelow(QDialog &dialog);

    // Writes or removes the entry if the box was changed; tells the user when that fails.
    void apply(AppState &state);

private:
    explicit LoginStartBox(QWidget *parent);
};
