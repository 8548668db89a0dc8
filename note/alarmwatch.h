#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

class AppState;
class ClockWatch;
class DesktopNotices;
class quillo;

// The alarm watch of every note. It sleeps until the soonest armed alarm, less its
// warning, can fall due, and then gives each note its look, in slot order; with no alarm
// armed it does not wake at all. Whatever moves that moment plans the wake-up again at
// once: an alarm set, edited or taken over from the store (plan()), a note deleted, the
// end of a ring, and the wall clock moving under the timer (the clock set, a resume from
// suspend, another time zone), which the clock watch tells. A look that rang ends its
// round: the next note due rings two seconds after its window was answered. busyChanged
// is called as an alarm window comes up and again when it has gone. Each alarm is also
// told through the desktop's notices, where a notification server runs.
class AlarmWatch : public QObject
{
    Q_OBJECT
public:
    AlarmWatch(AppState &state, QObject *parent, std::function<void()> busyChanged = {});

    // Plans the next wake-up from the notes' alarms and the clock as they are now. Nothing
    // is planned while the notes load or an alarm window is up: the start and the ring's end
    // plan again.
    void plan();
    // The alarm of one note changed: only the note whose alarm was the soonest, or one that
    // now comes sooner, moves the wake-up. A new note without an alarm costs no look at the
    // others.
    void planFor(int slot);

private:
    void planNoSooner(int soonestMs);
    void round();

    AppState &m_state;
    std::function<void()> m_busyChanged;
    QTimer m_timer;
    // The alarm the wake-up is planned for, none while nothing is planned.
    int m_soonestSlot = 0;
    QDateTime m_soonestDue;
    ClockWatch *m_clockWatch;
    DesktopNotices *m_notices;
};

// One look: when the note's alarm is due, shows the note, moves the alarm on (or retires
// a one-time alarm) and rings it in the alarm window, returning true once that has closed.
// While any alarm window is up, every look returns at once. With notices, the alarm is
// also a desktop notice for as long as the alarm window is up; its action shows the note.
bool watchAlarm(AppState &state, quillo &note, const std::function<void()> &busyChanged = {},
                DesktopNotices *notices = nullptr);
