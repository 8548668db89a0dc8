#include "note/alarmring.h"

#include "alarm/alarmmsg.h"
#include "core/alarm.h"
#include "core/appstate.h"
#include "core/clock.h"
#include "note/quillo.h"
#include "platform/desktopnotices.h"

namespace {

// A locked screen or a program in full screen hides the alarm window; the desktop's notice
// reaches the user there. The window plays the sound, so the notice is silent.
int notify(AppState &state, const quillo &note, const AlarmLine &line, DesktopNotices &notices)
{
    AlarmNotice texts = alarmNotice(note.captstr, note.text(), line, state.settings.language());
    return notices.show(
        {std::move(texts.summary), std::move(texts.body), std::move(texts.action), [&state, slot = note.slot] {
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

bool watchAlarm(AppState &state, quillo &note, const std::function<void()> &busyChanged, DesktopNotices *notices)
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
