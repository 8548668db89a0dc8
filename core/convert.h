#pragma once

#include <QString>
#include <optional>

// The conversions between stored text and values that every part of the program shares.
// They are locale-independent, so a store reads back the same on any machine.

// "True"/"False" in any letter case, or a number where 0 is false and anything else true.
std::optional<bool> textToBoolean(const QString &text);

// A decimal number with an optional sign, fraction and exponent; blanks around it are allowed.
bool isNumeric(const QString &text);
std::optional<double> toNumber(const QString &text);

// A number as single precision keeps it: nothing beyond its range.
std::optional<double> toSingle(const QString &text);
// The text of a single-precision number: up to 7 significant digits.
QString singleText(double value);

// Rounds half to even, as the stored 16-bit fields always have; nothing outside -32768..32767.
std::optional<qint16> roundToInt16(double value);

// A number, "True" (-1) or "False" (0), rounded into a 16-bit integer.
std::optional<qint16> toInt16(const QString &text);

// How flags are written: "True" or "False".
QString booleanText(bool value);
