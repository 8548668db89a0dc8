#pragma once

#include "alarm/alarmholder.h"
#include "platform/fixeddialog.h"

class AppState;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The alarm editor of one note: its date (picked in the calendar), time of day, minutes of
// warning and repetition. OK arms the alarm when something was changed, Clear disarms it,
// Cancel keeps it as it was.
class frmalarm : public FixedDialog
{
    Q_OBJECT
public:
    // The editor, filled with the note's alarm.
    frmalarm(AppState &state, AlarmHolder &note, QWidget *parent = nullptr);

    // Opens the editor for a note and returns when it has closed.
    static void edit(AppState &state, AlarmHolder &note);

    // The repetition chosen.
    qint16 reoccur = 0;
    // The calendar was opened.
    bool datechanged = false;

    // Twips below the editor's top edge, as designed: the row of buttons, where the
    // calendar opens too.
    static constexpr double buttonsTop = 2040;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void fill();
    void clearChangedMarks();
    void ringChanged();
    void dateClicked();
    void okClicked();
    void clearClicked();
    void refuse(QLineEdit *box);

    AppState &m_state;
    // The editor stays with the note it was opened for, whatever note becomes active meanwhile.
    AlarmHolder &m_note;
    QPlainTextEdit *m_txtquillo;
    QLineEdit *m_txtdate;
    QLineEdit *m_txttime;
    QLineEdit *m_txtring;
    QComboBox *m_cboreoccur;
    QPushButton *m_cmdok;
    QPushButton *m_cmdclear;
    bool m_timeChanged = false;
    bool m_ringChanged = false;
    bool m_reoccurChanged = false;
};
