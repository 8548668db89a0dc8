#pragma once

#include "core/settings.h"
#include "core/settingstexts.h"
#include "platform/fixeddialog.h"

class AppState;
class frmmain;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The settings dialog. Colours, check boxes, the language and the pickers' choices act on
// the running program at once; OK settles the caption size and relabels the tray menu,
// Cancel takes back everything the dialog changed. Nothing here writes the store.
class frmset : public FixedDialog
{
    Q_OBJECT
public:
    frmset(AppState &state, frmmain &main, QWidget *parent = nullptr);

    void done(int result) override;

private:
    void buildColoursAndFont();
    void buildMisc();
    QCheckBox *settingBox(DialogForm &frame, const char *name, const QRectF &place, const UiText &text,
                          QString &setting);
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

    // The overview window's share of the dialog: its caption and tool tips follow the
    // language, and the items of notes without text follow the untitled caption.
    OverviewTexts overviewTexts() const;
    void relabelOverview(const OverviewTexts &texts);
    void setOverviewItemText(int slot, const QString &text);

    AppState &m_state;
    frmmain &m_main;

    // What Cancel puts back, as it was when the dialog opened.
    struct Saved {
        Settings settings;
        OverviewTexts overview;
        QString overviewItem;
        QString saveAsItem;
        QString setontoptext;
        QString notontoptext;
    } m_saved;

    // The hide-all item's captions in the language picked here, for OK.
    QString m_showalltext;
    QString m_hidealltext;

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
};
