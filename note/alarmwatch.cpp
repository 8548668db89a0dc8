#include "note/alarmwatch.h"

#include "alarm/alarmmsg.h"
#include "core/alarm.h"
#include "core/appstate.h"
#include "core/clock.h"
#include "core/convert.h"
#include "note/quillo.h"

#include <QTimer>

namespace {
constexpr int watchMs = 20000;
}

// One timer for all notes: a thousand notes with a timer each woke the program fifty times
// a second, for looks that almost always find nothing to do.
void startAlarmWatch(AppState &state, QObject &owner, const std::function<void()> &busyChanged)
{
    auto *timer = new QTimer(&owner);
    timer->setObjectName(QStringLiteral("alarmwatch"));
    timer->setInterval(watchMs);
    QObject::connect(timer, &QTimer::timeout, &owner, [&state, busyChanged] {
        // The table may grow while an alarm window is up; it never shrinks.
        for (int slot = 1; slot <= state.total; ++slot) {
            if (quillo *note = quillo::at(state, slot); note && watchAlarm(state, *note, busyChanged))
                return;
        }
    });
    timer->start();
}

bool watchAlarm(AppState &state, quillo &note, const std::function<void()> &busyChanged)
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
    window.setDateLine(alarmLine(note.alarmdate, note.alarmtime, now.date(), state.settings.language));
    if (note.alarmreoccur == OneTime)
        note.hasrung = true;
    else
        note.alarmdate = nextAlarmDate(note.alarmdate, note.alarmtime, note.ringearly, note.alarmreoccur, now);
    state.changed();
    state.alarmbusy = true;
    window.wavetoplay = state.settings.wave;
    window.repeatwave = textToBoolean(state.settings.repeatwave).value_or(false);
    window.setCaptionLine(note.captstr);
    if (busyChanged)
        busyChanged();
    window.exec();
    state.alarmbusy = false;
    if (busyChanged)
        busyChanged();
    return true;
}
