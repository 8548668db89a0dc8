/*
 * Works out whether an alarm is due, when it will be, where a repeating series goes on, and the
 * texts that announce it. alarmDue() holds the rule: alarmFallsDue() asks it first and otherwise
 * computes when it turns true, and nextAlarmDate() steps the date until it fails. Nothing is kept
 * between calls.
 */
#include "core/alarm.h"

#include "core/texts.h"
#include "core/uitext.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 msPerDay = 86400000;
constexpr qint64 msPerMinute = 60000;

DateValue stepped(DateValue value, qint16 reoccur)
{
    const QDate day = datePart(value);
    QDate next;
    switch (reoccur) {
    case Daily:
        next = day.addDays(1);
        break;
    case Weekly:
        next = day.addDays(7);
        break;
    case Monthly:
        next = day.addMonths(1);
        break;
    default:
        next = day.addYears(1);
        break;
    }
    // UTC has no gaps, so every time of day exists on every day.
    return dateTimeValue(QDateTime(next, timePart(value), Qt::UTC));
}

} // namespace

bool alarmDue(DateValue alarmdate, DateValue alarmtime, int ringearly, const QDateTime &now)
{
    const DateValue today = dateValue(now.date());
    if (alarmdate < today)
        return true;
    // In whole milliseconds, so a warning that ends exactly now counts as come.
    const auto alarmMs = static_cast<qint64>(std::llround(alarmtime * msPerDay));
    // A time of 0.5 is 43200000 ms; with 5 minutes of warning the alarm is due from 42900000 ms,
    // at 11:55.
    return alarmdate <= today && alarmMs - ringearly * msPerMinute <= now.time().msecsSinceStartOfDay();
}

QDateTime alarmFallsDue(DateValue alarmdate, DateValue alarmtime, int ringearly, const QDateTime &now)
{
    if (alarmDue(alarmdate, alarmtime, ringearly, now))
        return now;
    // The alarm's day: the first whole day not before its date value.
    const QDate day = datePart(std::ceil(alarmdate));
    // A date value of 100.5 has passed only once day 101 begins, so that midnight is the moment.
    const bool wholeDay = dateValue(day) == alarmdate;
    // From the next day on it is due as missed, whatever the time.
    QDateTime due(wholeDay ? day.addDays(1) : day, QTime(0, 0));
    const qint64 fromMs = std::llround(alarmtime * msPerDay) - ringearly * msPerMinute;
    // A warning reaching back past midnight makes fromMs negative; it is held at 0, since
    // alarmDue() waits for the day itself.
    if (wholeDay && fromMs < msPerDay)
        due = QDateTime(day, QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::max<qint64>(fromMs, 0))));
    return std::max(due, now.addSecs(1));
}

DateValue nextAlarmDate(DateValue alarmdate, DateValue alarmtime, int ringearly, qint16 reoccur, const QDateTime &now)
{
    // Without this, stepped() would move a one-time alarm or an unknown code by a year.
    if (reoccur < Daily || reoccur > Yearly)
        return alarmdate;
    // A daily 09:00 alarm three days old, looked at today at 08:00 without warning, takes three
    // steps and stops at today.
    while (alarmDue(alarmdate, alarmtime, ringearly, now))
        alarmdate = stepped(alarmdate, reoccur);
    return alarmdate;
}

AlarmLine alarmLine(DateValue alarmdate, DateValue alarmtime, const QDate &today, Language language,
                    const QLocale &locale)
{
    // Only the day counts: an alarm from earlier today is not marked.
    const bool missed = alarmdate < dateValue(today);
    const QString prefix = missed ? Texts::missed.in(language) : QString();
    return {prefix + shortDateText(alarmdate, locale) + QStringLiteral(" - ") + shortTimeText(alarmtime, locale),
            missed};
}

AlarmNotice alarmNotice(const QString &caption, const QString &text, const AlarmLine &line, Language language)
{
    QString body = line.text;
    if (!text.isEmpty())
        body += QStringLiteral("\n\n") + QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return {caption, body, UiText("Show note", "Notiz zeigen").in(language)};
}
