#pragma once

#include "core/settings.h"
#include "platform/fixeddialog.h"

class AppState;
class QComboBox;
class SettingsHost;
class QLineEdit;
class QPushButton;

// The settings dialog. Colours, check boxes, the language and the pickers' choices act on
// the running program at once; OK settles the caption size and relabels the tray menu,
// Cancel takes back everything the dialog changed. Nothing here writes the store.
class frmset : public FixedDialog
{
    Q_OBJECT
public:
    frmset(AppState &state, SettingsHost &host, QWidget *parent = nullptr);

    void done(int result) override;

private:
    void buildColoursAndFont();
    void buildMisc();
    void fillColourCombo(QComboBox *combo);
    void showStoredSettings();
    void backColorChosen(int index);
    void foreColorChosen(int index);
    void switchLanguage(int index);
    void captionTyped(const QString &text);
    void chooseFont();
    void chooseWave();
    void confirm();
    void cancel();

    AppState &m_state;
    SettingsHost &m_host;

    // What Cancel puts back, as it was when the dialog opened.
    struct Saved {
        Settings settings;
        QString setontoptext;
        QString notontoptext;
    } m_saved;

    QComboBox *m_cbobackcolor;
    QComboBox *m_cboforecolor;
    QLineEdit *m_lblfont;
    QComboBox *m_cbolang;
    QLineEdit *m_txtcaption;
    QLineEdit *m_lblwave;
    QPushButton *m_cmdwave;
    class LoginStartBox *m_chklogin;
};
