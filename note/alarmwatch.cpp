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

void startAlarmWatch(AppState &state, quillo &note)
{
    auto *timer = new QTimer(&note);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(watchMs);
    QObject::connect(timer, &QTimer::timeout, &note, [&state, &note] { watchAlarm(state, note); });
    timer->start();
}

void watchAlarm(AppState &state, quillo &note)
{
    // Most notes have no alarm armed: their look must cost next to nothing, not even a
    // reading of the clock (which asks the system for the time zone every time).
    if (state.alarmbusy || note.hasrung || note.deletedflag || note.slot <= 0 || !state.running())
        return;
    const QDateTime now = state.clock.now();
    if (!alarmDue(note.alarmdate, note.alarmtime, note.ringearly, now))
        return;

    note.setShown(true);
    alarmmsg window(state);
    window.setDateLine(alarmLine(note.alarmdate, note.alarmtime, now.date(), state.settings.language));
    if (note.alarmreoccur == OneTime)
        note.hasrung = true;
    else
        note.alarmdate = nextAlarmDate(note.alarmdate, note.alarmreoccur, now.date());
    state.changed();
    state.alarmbusy = true;
    window.wavetoplay = state.settings.wave;
    window.repeatwave = textToBoolean(state.settings.repeatwave).value_or(false);
    window.setCaptionLine(note.captstr);
    window.exec();
    state.alarmbusy = false;
}
