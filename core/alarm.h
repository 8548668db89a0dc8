#pragma once

#include "core/datevalue.h"
#include "core/language.h"

#include <QString>

// How an alarm repeats: the note's alarmreoccur.
enum Reoccur : qint16 { OneTime = 0, Daily = 1, Weekly = 2, Monthly = 3, Yearly = 4 };

// A code from outside (the store) as a repetition: an unknown one is none.
inline qint16 knownReoccur(qint16 code)
{
    return code >= OneTime && code <= Yearly ? code : qint16(OneTime);
}

// An alarm whose day has passed is due at once: it was missed (the computer was off, or
// the program was not running), and waiting for its time of day would ring it up to a day
// late. On its day it is due once its time of day less the minutes of warning has come; a
// warning longer than the time of day is met at any hour, and a time value that holds a
// whole day is never met.
bool alarmDue(DateValue alarmdate, DateValue alarmtime, int ringearly, const QDateTime &now);

// The first moment from now on at which alarmDue holds: now for an alarm already due,
// otherwise never sooner than a second from now, so that a watch that wakes for it and
// finds it not due yet (a clock that went back, an hour that came twice) does not spin.
QDateTime alarmFallsDue(DateValue alarmdate, DateValue alarmtime, int ringearly, const QDateTime &now);

// Where a repeating alarm's series goes on once it has rung: its first date on which it is
// not due yet, reached one step at a time. A month or year step that lands beyond the
// month's last day takes that last day, and the series goes on from there. A series that
// rang for a day that had passed rings today too if today's time is still to come. A
// one-time alarm or an unknown code keeps its date.
DateValue nextAlarmDate(DateValue alarmdate, DateValue alarmtime, int ringearly, qint16 reoccur, const QDateTime &now);

// The alarm window's upper line: the day that fell due and the time, marked when the day
// had already passed.
struct AlarmLine {
    QString text;
    bool missed;
};
AlarmLine alarmLine(DateValue alarmdate, DateValue alarmtime, const QDate &today, Language language,
                    const QLocale &locale);

// The desktop's notice of a ringing alarm: the note's caption as its heading, the alarm's
// line above the note's text, and the caption of the action that brings the note up.
struct AlarmNotice {
    QString summary;
    QString body;
    QString action;
};
AlarmNotice alarmNotice(const QString &caption, const QString &text, const AlarmLine &line, Language language);
