#include "core/datevalue.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

const QDate epoch(1899, 12, 30);
constexpr double secondsPerDay = 86400.0;
const QString dateForm = QStringLiteral("yyyy-MM-dd");
const QString timeForm = QStringLiteral("HH:mm:ss");

// The locale's short date form with the year in full: a two-digit year reads back in
// another century.
QString shownDateForm(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return dateForm;
    return locale.dateFormat(QLocale::ShortFormat)
        .replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
}

// Short time forms have no seconds; a time that has some shows them after the minutes, as
// the locale separates hours from minutes, so that it reads back unchanged.
QString shownTimeForm(const QLocale &locale, bool seconds)
{
    if (locale.language() == QLocale::C)
        return timeForm;
    QString form = locale.timeFormat(QLocale::ShortFormat);
    const qsizetype minutes = form.indexOf(QLatin1String("mm"));
    if (seconds && minutes > 0 && !form.contains(QLatin1Char('s')))
        form.insert(minutes + 2, form.at(minutes - 1) + QStringLiteral("ss"));
    return form;
}

struct Parts {
    qint64 days;
    int seconds;
};

// Days before the epoch count down while their time of day still counts up, so the
// value is taken apart by magnitude. Rounding to the second first keeps a value a hair
// below midnight from showing as midnight of the day before.
Parts split(DateValue value)
{
    const auto total = static_cast<qint64>(std::llround(std::fabs(value) * secondsPerDay));
    const qint64 days = total / static_cast<qint64>(secondsPerDay);
    return {value < 0 ? -days : days, static_cast<int>(total % static_cast<qint64>(secondsPerDay))};
}

// Qt's parser is slow to reject a text, and most stored values are times of zero: a text
// without the form's separator is turned away before it gets there.
std::optional<QDate> parseDate(const QString &text)
{
    if (!text.contains(QLatin1Char('-')))
        return std::nullopt;
    const QDate date = QDate::fromString(text, dateForm);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

std::optional<QTime> parseTime(const QString &text)
{
    if (!text.contains(QLatin1Char(':')))
        return std::nullopt;
    // People type "7:45" as often as "07:45:00".
    for (const QString &form : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime time = QTime::fromString(text, form);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

} // namespace

DateValue dateValue(const QDate &date)
{
    return static_cast<double>(epoch.daysTo(date));
}

DateValue timeValue(const QTime &time)
{
    return time.msecsSinceStartOfDay() / 1000.0 / secondsPerDay;
}

DateValue dateTimeValue(const QDateTime &dateTime)
{
    const double days = dateValue(dateTime.date());
    const double fraction = timeValue(dateTime.time());
    return days < 0 ? days - fraction : days + fraction;
}

QDate datePart(DateValue value)
{
    return epoch.addDays(split(value).days);
}

QTime timePart(DateValue value)
{
    return QTime(0, 0).addSecs(split(value).seconds);
}

QString dateValueText(DateValue value)
{
    const Parts parts = split(value);
    const QString date = epoch.addDays(parts.days).toString(dateForm);
    const QString time = QTime(0, 0).addSecs(parts.seconds).toString(timeForm);
    if (parts.days == 0)
        return time;
    if (parts.seconds == 0)
        return date;
    return date + QLatin1Char(' ') + time;
}

std::optional<DateValue> parseDateValue(const QString &text)
{
    // The zero date, stored by every note without an alarm, is read at once.
    if (text == QLatin1String("00:00:00"))
        return 0;
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 2)
        return std::nullopt;
    const auto date = parseDate(parts.first());
    if (parts.size() == 1) {
        if (date)
            return dateValue(*date);
        if (const auto time = parseTime(parts.first()))
            return timeValue(*time);
        return std::nullopt;
    }
    const auto time = parseTime(parts.at(1));
    if (!date || !time)
        return std::nullopt;
    return dateTimeValue(QDateTime(*date, *time));
}

std::optional<DateValue> parseTimeOfDay(const QString &text)
{
    if (const auto time = parseTime(text.trimmed()))
        return timeValue(*time);
    return std::nullopt;
}

QString shortDateText(DateValue value, const QLocale &locale)
{
    return locale.toString(datePart(value), shownDateForm(locale));
}

QString shortTimeText(DateValue value, const QLocale &locale)
{
    const QTime time = timePart(value);
    return locale.toString(time, shownTimeForm(locale, time.second() != 0));
}

std::optional<DateValue> parseShortDate(const QString &text, const QLocale &locale)
{
    const QDate date = locale.toDate(text.trimmed(), shownDateForm(locale));
    return date.isValid() ? std::optional(dateValue(date)) : std::nullopt;
}

std::optional<DateValue> parseShortTime(const QString &text, const QLocale &locale)
{
    for (const bool seconds : {false, true}) {
        const QTime time = locale.toTime(text.trimmed(), shownTimeForm(locale, seconds));
        if (time.isValid())
            return timeValue(time);
    }
    return parseTimeOfDay(text);
}
