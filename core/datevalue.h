#pragma once

#include <QDate>
#include <QDateTime>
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

// What dialogs show of a value, in the stored forms so that every box reads back what it
// shows: its day alone, or its time of day alone.
QString shortDateText(DateValue value);
QString longTimeText(DateValue value);
