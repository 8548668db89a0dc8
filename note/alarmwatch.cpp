#include "note/alarmwatch.h"

#include "alarm/alarmmsg.h"
#include "core/alarm.h"
#include "core/appstate.h"
#include "core/clock.h"
#include "core/convert.h"
#include "note/quillo.h"
#include "platform/desktopnotices.h"

#include <QTimer>

namespace {

constexpr int watchMs = 20000;

// A locked screen or a program in full screen hides the alarm window; the desktop's notice
// reaches the user there. The window plays the sound, so the notice is silent.
int notify(AppState &state, const quillo &note, const AlarmLine &line, DesktopNotices &notices)
{
    AlarmNotice texts = alarmNotice(note.captstr, note.text(), line, state.settings.language);
    return notices.show({std::move(texts.summary), std::move(texts.body), std::move(texts.action),
                         [&state, slot = note.slot] {
                             if (quillo *shown = quillo::live(state, slot))
                                 shown->setShown(true);
                         }});
}

} // namespace

// One timer for all notes: a thousand notes with a timer each woke the program fifty times
// a second, for looks that almost always find nothing to do.
void startAlarmWatch(AppState &state, QObject &owner, const std::function<void()> &busyChanged)
{
    auto *timer = new QTimer(&owner);
    timer->setObjectName(QStringLiteral("alarmwatch"));
    timer->setInterval(watchMs);
    auto *notices = new DesktopNotices(&owner);
    QObject::connect(timer, &QTimer::timeout, &owner, [&state, busyChanged, notices] {
        // The table may grow while an alarm window is up; it never shrinks.
        for (int slot = 1; slot <= state.total; ++slot) {
            if (quillo *note = quillo::at(state, slot); note && watchAlarm(state, *note, busyChanged, notices))
                return;
        }
    });
    timer->start();
}

bool watchAlarm(AppState &state, quillo &note, const std::function<void()> &busyChanged,
                DesktopNotices *notices)
{
    // Most notes have no alarm armed: their look must cost next to nothing, not even a
    // reading of the clock (which asks the system for the time zone every time).
    if (state.alarmbusy || note.hasrung || note.deletedflag || note.slot <= 0 || !state.running())
        return false;
    const QDateTime now = state.clock.now();
    if (!alarmDue(note.alarmdate, note.alarmtime, note.ringearly, now))
        return false;

    note.setShown(true);
    alarmmsg window(state);
    const AlarmLine line = alarmLine(note.alarmdate, note.alarmtime, now.date(), state.settings.language);
    window.setDateLine(line);
    if (note.alarmreoccur == OneTime)
        note.hasrung = true;
    else
        note.alarmdate = nextAlarmDate(note.alarmdate, note.alarmtime, note.ringearly, note.alarmreoccur, now);
    state.changed();
    state.alarmbusy = true;
    window.wavetoplay = state.settings.wave;
    window.repeatwave = textToBoolean(state.settings.repeatwave).value_or(false);
    window.setCaptionLine(note.captstr);
    const int notice = notices ? notify(state, note, line, *notices) : 0;
    if (busyChanged)
        busyChanged();
    window.exec();
    if (notices)
        notices->withdraw(notice);
    state.alarmbusy = false;
    if (busyChanged)
        busyChanged();
    return true;
}
