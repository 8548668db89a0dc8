#include "core/alarmwatch.h"

#include "core/alarm.h"
#include "core/appstate.h"
#include "core/clock.h"

#include <algorithm>
#include <optional>

namespace {
// The longest sleep: a timer counts only the time the computer is awake, so where nobody
// says that the clock moved, the watch looks again after as long as an alarm may be late.
constexpr int unwatchedMs = 20000;
constexpr int longestMs = 24 * 3600 * 1000;
// Between two alarm windows: the one answered is seen to go, and its sound to stop,
// before the next comes.
constexpr int betweenRingsMs = 2000;

// The note's alarm is armed: it has a time to fall due at.
const NoteRecord *armed(const AppState &state, int slot)
{
    const NoteEntry *note = state.notes.live(slot);
    return note && !note->record.hasrung ? &note->record : nullptr;
}

QDateTime dueOf(const NoteRecord &note, const QDateTime &now)
{
    return alarmFallsDue(note.date, note.time, note.ringearly, now);
}

} // namespace

AlarmWatch::AlarmWatch(AppState &state, QObject *parent, Look look)
    : QObject(parent)
    , m_state(state)
    , m_look(std::move(look))
{
    setObjectName(QStringLiteral("alarmwatcher"));
    // One timer for all notes: a thousand notes with a timer each woke the program fifty
    // times a second, for looks that almost always find nothing to do.
    m_timer.setObjectName(QStringLiteral("alarmwatch"));
    m_timer.setParent(this);
    m_timer.setSingleShot(true);
    // A coarse timer may be late by a twentieth of its wait: an hour for a day.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AlarmWatch::round);
    plan();
}

void AlarmWatch::plan()
{
    planNoSooner(0);
}

void AlarmWatch::planFor(int slot)
{
    const NoteRecord *note = armed(m_state, slot);
    if (slot == m_soonestSlot
        || (note && (!m_soonestDue.isValid() || dueOf(*note, m_state.clock.now()) < m_soonestDue)))
        plan();
}

void AlarmWatch::planNoSooner(int soonestMs)
{
    m_timer.stop();
    m_soonestSlot = 0;
    m_soonestDue = QDateTime();
    if (!m_state.running() || m_state.alarmbusy())
        return;
    // The clock is read once: reading it asks the system for the time zone every time.
    std::optional<QDateTime> now;
    for (int slot = 1; slot <= m_state.notes.total(); ++slot) {
        const NoteRecord *note = armed(m_state, slot);
        if (!note)
            continue;
        if (!now)
            now = m_state.clock.now();
        const QDateTime due = dueOf(*note, *now);
        if (!m_soonestSlot || due < m_soonestDue) {
            m_soonestSlot = slot;
            m_soonestDue = due;
        }
    }
    if (!m_soonestSlot)
        return;
    const qint64 longest = m_clockWatched ? longestMs : unwatchedMs;
    m_timer.start(static_cast<int>(std::clamp<qint64>(now->msecsTo(m_soonestDue), soonestMs, longest)));
}

void AlarmWatch::round()
{
    // The table may grow while an alarm window is up; it never shrinks.
    for (int slot = 1; slot <= m_state.notes.total(); ++slot) {
        if (armed(m_state, slot) && m_look(slot)) {
            planNoSooner(betweenRingsMs);
            return;
        }
    }
    plan();
}
