#pragma once

#include "core/appstate.h"
#include "platform/fixeddialog.h"

class QLabel;
class QPushButton;
class QTimer;
struct AlarmLine;

// The window that tells that a note's alarm is due: the alarm's day and time, the note's
// caption, a blinking bell and a flashing caption, and the alarm sound until OK.
class alarmmsg : public FixedDialog
{
    Q_OBJECT
public:
    explicit alarmmsg(AppState &state, QWidget *parent = nullptr);

    // What to play: a wave file's path, or "none".
    QString wavetoplay;
    // Play it over and over until OK; without a sound device, beep at every flash.
    bool repeatwave = false;

    void setDateLine(const AlarmLine &line);
    void setCaptionLine(const QString &caption);

    // Whether the caption shows its flashed look at the moment.
    bool flashed() const { return m_flashed; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ring();
    void hold(bool holding);
    void tick();
    void acknowledge();

    AppState &m_state;
    AppState::AlarmWindowUp m_up;
    QLabel *m_image1;
    QLabel *m_label1;
    QLabel *m_label2;
    QPushButton *m_cmdok;
    QTimer *m_timer1;
    bool m_rung = false;
    bool m_holding = false;
    bool m_pressedWhileHeld = false;
    bool m_flashed = false;
};
