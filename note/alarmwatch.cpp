#include "note/alarmwatch.h"

#include "alarm/alarmmsg.h"
#include "core/alarm.h"
#include "core/appstate.h"
#include "core/clock.h"
#include "note/quillo.h"
#include "platform/clockwatch.h"
#include "platform/desktopnotices.h"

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

QDateTime dueOf(const NoteAlarm &alarm, const QDateTime &now)
{
    return alarmFallsDue(alarm.alarmdate, alarm.alarmtime, alarm.ringearly, now);
}

// A locked screen or a program in full screen hides the alarm window; the desktop's notice
// reaches the user there. The window plays the sound, so the notice is silent.
int notify(AppState &state, const quillo &note, const AlarmLine &line, DesktopNotices &notices)
{
    AlarmNotice texts = alarmNotice(note.captstr, note.text(), line, state.settings.language());
    return notices.show({std::move(texts.summary), std::move(texts.body), std::move(texts.action),
                         [&state, slot = note.slot] {
                             if (quillo *shown = quillo::live(state, slot))
                                 shown->setShown(true);
                         }});
}

// Rings a due alarm in the alarm window until it is answered. The alarm moves on (or a
// one-time alarm retires) before the window waits: meanwhile the note is no longer due, and
// a save keeps it so.
void ring(AppState &state, quillo &note, const QDateTime &now, const std::function<void()> &busyChanged,
          DesktopNotices *notices)
{
    alarmmsg window(state);
    NoteAlarm alarm = note.alarm();
    const AlarmLine line =
        alarmLine(alarm.alarmdate, alarm.alarmtime, now.date(), state.settings.language(), QLocale());
    window.setDateLine(line);
    if (alarm.alarmreoccur == OneTime)
        alarm.hasrung = true;
    else
        alarm.alarmdate = nextAlarmDate(alarm.alarmdate, alarm.alarmtime, alarm.ringearly, alarm.alarmreoccur, now);
    note.setAlarm(alarm);
    state.changed();
    window.wavetoplay = state.settings.wave();
    window.repeatwave = state.settings.repeatWave();
    window.setCaptionLine(note.captstr);
    const int notice = notices ? notify(state, note, line, *notices) : 0;
    if (busyChanged)
        busyChanged();
    window.exec();
    if (notices)
        notices->withdraw(notice);
}

} // namespace

AlarmWatch::AlarmWatch(AppState &state, QObject *parent, std::function<void()> busyChanged)
    : QObject(parent)
    , m_state(state)
    , m_busyChanged(std::move(busyChanged))
    , m_clockWatch(new ClockWatch(this))
    , m_notices(new DesktopNotices(this))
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
    connect(m_clockWatch, &ClockWatch::changed, this, &AlarmWatch::plan);
    plan();
}

void AlarmWatch::plan()
{
    planNoSooner(0);
}

void AlarmWatch::planFor(int slot)
{
    const quillo *note = quillo::live(m_state, slot);
    if (slot == m_soonestSlot
        || (note && !note->alarm().hasrung
            && (!m_soonestDue.isValid() || dueOf(note->alarm(), m_state.clock.now()) < m_soonestDue)))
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
        const quillo *note = quillo::at(m_state, slot);
        if (!note || note->deletedflag || note->alarm().hasrung)
            continue;
        if (!now)
            now = m_state.clock.now();
        const QDateTime due = dueOf(note->alarm(), *now);
        if (!m_soonestSlot || due < m_soonestDue) {
            m_soonestSlot = slot;
            m_soonestDue = due;
        }
    }
    if (!m_soonestSlot)
        return;
    const qint64 longest = m_clockWatch->seesClockChanges() ? longestMs : unwatchedMs;
    m_timer.start(static_cast<int>(std::clamp<qint64>(now->msecsTo(m_soonestDue), soonestMs, longest)));
}

void AlarmWatch::round()
{
    // The table may grow while an alarm window is up; it never shrinks.
    for (int slot = 1; slot <= m_state.notes.total(); ++slot) {
        if (quillo *note = quillo::at(m_state, slot); note && watchAlarm(m_state, *note, m_busyChanged, m_notices)) {
            planNoSooner(betweenRingsMs);
            return;
        }
    }
    plan();
}

bool watchAlarm(AppState &state, quillo &note, const std::function<void()> &busyChanged,
                DesktopNotices *notices)
{
    // Most notes have no alarm armed: their look must cost next to nothing, not even a
    // reading of the clock (which asks the system for the time zone every time).
    const NoteAlarm alarm = note.alarm();
    if (state.alarmbusy() || alarm.hasrung || note.deletedflag || note.slot <= 0 || !state.running())
        return false;
    const QDateTime now = state.clock.now();
    if (!alarmDue(alarm.alarmdate, alarm.alarmtime, alarm.ringearly, now))
        return false;

    note.setShown(true);
    ring(state, note, now, busyChanged, notices);
    // The window has gone, and with it the busy state.
    if (busyChanged)
        busyChanged();
    return true;
}
