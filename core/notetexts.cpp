/*
 * Rebuilds a menu caption from the start of the current one, adding date, time and a repeat letter
 * only while the alarm has yet to ring.
 */
#include "core/notetexts.h"

#include "core/uitext.h"

#include <array>

namespace {

constexpr int plainAlarmCaptionLength = 8;

QString alarmSuffix(qint16 reoccur, Language language)
{
    // The first letter of the repeat's name in the language: daily, täglich.
    static constexpr std::array<UiText, 5> suffixes{{
        UiText(""),
        {", d", ", t"},
        UiText(", w"),
        UiText(", m"),
        {", y", ", j"},
    }};
    // A code outside 0 to 4 gives no suffix, as 0 does, and never reaches the array index.
    if (reoccur < 0 || reoccur >= qint16(suffixes.size()))
        return {};
    return suffixes[static_cast<std::size_t>(reoccur)].in(language);
}

} // namespace

QString alarmItemCaption(const QString &current, const AlarmSummary &alarm, Language language)
{
    const QString base = current.left(plainAlarmCaptionLength);
    if (alarm.hasrung)
        return base;
    return base + QLatin1String(" (") + dateValueText(alarm.date) + QLatin1String(" / ") + dateValueText(alarm.time)
           + alarmSuffix(alarm.reoccur, language) + QLatin1Char(')');
}
