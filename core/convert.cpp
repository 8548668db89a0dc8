/*
 * Reads and writes numbers and flags as text. toNumber is the base of the reading side: isNumeric
 * decides the accepted form, and textToBoolean, toSingle and toInt16 build on the result. Input
 * that does not fit gives nullopt, so callers can tell it from a zero.
 */
#include "core/convert.h"

#include <cmath>
#include <limits>

std::optional<bool> textToBoolean(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto n = toNumber(t))
        return *n != 0.0;
    return std::nullopt;
}

namespace {

// The blanks that may stand around a number: ASCII white space.
bool isBlank(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

} // namespace

// Read by hand rather than by a regular expression: the expression engine alone would
// add half a megabyte to the program's memory for this one test.
bool isNumeric(const QString &text)
{
    qsizetype at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && isBlank(text.at(at)))
            ++at;
    };
    const auto accept = [&](char16_t a, char16_t b) {
        const bool there = at < text.size() && (text.at(at) == a || text.at(at) == b);
        at += there;
        return there;
    };
    const auto digits = [&] {
        const qsizetype from = at;
        while (at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9')
            ++at;
        return at - from;
    };
    skipBlanks();
    accept(u'+', u'-');
    // Digits on both sides of the point are counted together, so "5." and ".5" pass and "." fails.
    qsizetype mantissa = digits();
    if (accept(u'.', u'.'))
        mantissa += digits();
    if (mantissa == 0)
        return false;
    if (accept(u'e', u'E')) {
        accept(u'+', u'-');
        if (digits() == 0)
            return false;
    }
    skipBlanks();
    return at == text.size();
}

std::optional<double> toNumber(const QString &text)
{
    if (!isNumeric(text))
        return std::nullopt;
    // The form alone is not enough: "1e999" is numeric yet too large for a double.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> toSingle(const QString &text)
{
    const auto value = toNumber(text);
    // Tested before the cast, since converting a double beyond float's range is undefined.
    if (!value || qAbs(*value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<double>(static_cast<float>(*value));
}

// Seven digits hide what the widening back to double adds: 0.1 gives "0.1", not 0.10000000149.
QString singleText(double value)
{
    return QString::number(static_cast<double>(static_cast<float>(value)), 'g', 7);
}

std::optional<qint16> roundToInt16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value); // the default rounding mode is half to even
    // Tested after rounding: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768 and does not.
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

std::optional<qint16> toInt16(const QString &text)
{
    // A number ends here even when out of range: "40000" gives nullopt rather than going on to
    // textToBoolean, which would make it -1.
    if (const auto n = toNumber(text))
        return roundToInt16(*n);
    if (const auto b = textToBoolean(text))
        return static_cast<qint16>(*b ? -1 : 0);
    return std::nullopt;
}

QString booleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
