#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>

// A date value counts days since 30 December 1899; its fraction is the time of day.
// Alarms keep their day and their time of day as two such values, and the store keeps
// them as text in one fixed form: "yyyy-MM-dd" for a day, "HH:mm:ss" for a time of day
// (also for zero, midnight), and both, separated by a blank, for a value with day and time.
using DateValue = double;

DateValue dateValue(const QDate &date);
DateValue timeValue(const QTime &time);
DateValue dateTimeValue(const QDateTime &dateTime);

QDate datePart(DateValue value);
QTime timePart(DateValue value);

QString dateValueText(DateValue value);
std::optional<DateValue> parseDateValue(const QString &text);
// A time of day alone, as "H:mm:ss" or "H:mm": a text with a day in it is none.
std::optional<DateValue> parseTimeOfDay(const QString &text);

// What the windows show of a value, in the locale's short forms: its day alone, or its
// time of day alone. The C locale shows the stored forms. Every shown text reads back as
// the value it shows; a typed time is also read in the stored form, "H:mm:ss" or "H:mm".
QString shortDateText(DateValue value, const QLocale &locale);
QString shortTimeText(DateValue value, const QLocale &locale);
std::optional<DateValue> parseShortDate(const QString &text, const QLocale &locale);
std::optional<DateValue> parseShortTime(const QString &text, const QLocale &locale);
