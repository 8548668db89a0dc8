#pragma once

#include "core/settings.h"
#include "platform/fixeddialog.h"

class AppState;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class SettingsHost;

// The settings dialog. Colours, check boxes, the language and the pickers' choices act on
// the running program at once, the language everywhere; OK settles the caption size,
// Cancel takes back everything the dialog changed. Nothing here writes the store; only
// the start at login, a file of the desktop's, is written on OK.
class frmset : public FixedDialog
{
    Q_OBJECT
public:
    frmset(AppState &state, SettingsHost &host, QWidget *parent = nullptr);

    void done(int result) override;

private:
    void buildColoursAndFont();
    void buildMisc();
    QCheckBox *settingBox(DialogForm &frame, const char *name, const QRectF &place, const UiText &text,
                          void (Settings::*set)(bool));
    void fillColourCombo(QComboBox *combo);
    void nameColours(Language language);
    void showStoredSettings();
    void backColorChosen(int index);
    void foreColorChosen(int index);
    void switchLanguage(int index);
    void captionTyped(const QString &text);
    void chooseFont();
    void chooseWave();
    void showWave(Language language);
    void confirm();
    // Writes or removes the entry that starts the program at login, as the box says.
    void applyLoginStart();
    void cancel();

    AppState &m_state;
    SettingsHost &m_host;

    // What Cancel puts back, as it was when the dialog opened.
    Settings m_saved;

    QComboBox *m_cbobackcolor;
    QComboBox *m_cboforecolor;
    QLineEdit *m_lblfont;
    QComboBox *m_cbolang;
    QLineEdit *m_txtcaption;
    QLineEdit *m_lblwave;
    QPushButton *m_cmdwave;
    QCheckBox *m_chkrwave;
    QCheckBox *m_chkconfirm;
    QCheckBox *m_chkovrview;
    QCheckBox *m_chklogin;
};
