#pragma once

#include "platform/fixeddialog.h"

class AppState;
class QCheckBox;
class QComboBox;

// The font picker: the notes' font from the screen's fonts, any size, bold and italic.
// OK writes the four font settings and tells that the notes' font changed.
class frmfont : public FixedDialog
{
    Q_OBJECT
public:
    explicit frmfont(AppState &state, QWidget *parent = nullptr);

signals:
    void fontChosen();

private:
    void confirm();
    // The font the picker stands at: the one chosen, or the stored one while the list
    // does not hold it.
    QString chosenFont() const;

    AppState &m_state;
    QComboBox *m_cbofonts;
    QComboBox *m_cboftsize;
    QCheckBox *m_chkbold;
    QCheckBox *m_chkitalic;
};
