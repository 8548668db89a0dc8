#pragma once

#include "core/datevalue.h"

#include <QString>

// How an alarm repeats: the note's alarmreoccur.
enum Reoccur : qint16 { OneTime = 0, Daily = 1, Weekly = 2, Monthly = 3, Yearly = 4 };

// A code from outside (the store) as a repetition: an unknown one is none.
inline qint16 knownReoccur(qint16 code)
{
    return code >= OneTime && code <= Yearly ? code : qint16(OneTime);
}

// An alarm is due once its day has come and, on whatever day it is, its time of day less
// the minutes of warning has come. Day and time of day are compared apart: an alarm whose
// day has passed still waits for its time of day, and a warning longer than the time of
// day is met at any hour. A time value that holds a whole day is never met.
bool alarmDue(DateValue alarmdate, DateValue alarmtime, int ringearly, const QDateTime &now);

// The first date of a repeating alarm's series after today, reached one step at a time:
// a month or year step that lands beyond the month's last day takes that last day, and
// the series goes on from there. A one-time alarm or an unknown code keeps its date.
DateValue nextAlarmDate(DateValue alarmdate, qint16 reoccur, const QDate &today);

// The alarm window's upper line: the day that fell due and the time, marked when the day
// had already passed.
struct AlarmLine {
    QString text;
    bool missed;
};
AlarmLine alarmLine(DateValue alarmdate, DateValue alarmtime, const QDate &today, qint16 language);
