#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

class AppState;

// The alarm watch of every note. It sleeps until the soonest armed alarm of the note table,
// less its warning, can fall due, and then gives each note its look, in slot order; with no
// alarm armed it does not wake at all. Whatever moves that moment plans the wake-up again at
// once: an alarm set, edited or taken over from the store (planFor()), a note deleted, the
// end of a ring, and the wall clock moving under the timer (the clock set, a resume from
// suspend, another time zone), which whoever watches the clock tells through plan(). A look
// that rang ends its round: the next note due rings two seconds after its window was
// answered.
class AlarmWatch : public QObject
{
public:
    // The look at one note: rings its alarm when it is due, and says whether it rang.
    using Look = std::function<bool(int slot)>;
    AlarmWatch(AppState &state, QObject *parent, Look look);

    // Plans the next wake-up from the notes' alarms and the clock as they are now. Nothing
    // is planned while the notes load or an alarm window is up: the start and the ring's end
    // plan again.
    void plan();
    // The alarm of one note changed: only the note whose alarm was the soonest, or one that
    // now comes sooner, moves the wake-up. A new note without an alarm costs no look at the
    // others.
    void planFor(int slot);
    // Whether someone tells of the wall clock moving; without that, the watch looks again
    // after as long as an alarm may be late.
    void setClockWatched(bool watched) { m_clockWatched = watched; }

private:
    void planNoSooner(int soonestMs);
    void round();

    AppState &m_state;
    Look m_look;
    QTimer m_timer;
    bool m_clockWatched = false;
    // The alarm the wake-up is planned for, none while nothing is planned.
    int m_soonestSlot = 0;
    QDateTime m_soonestDue;
};
