#include "core/notetexts.h"

#include "core/stringtable.h"

namespace {

constexpr int plainAlarmCaptionLength = 8;

QString alarmSuffix(qint16 reoccur, qint16 language)
{
    static const char *const english[] = {"", ", d", ", w", ", m", ", y"};
    static const char *const german[] = {"", ", t", ", w", ", m", ", j"};
    if (reoccur < 0 || reoccur > 4 || (language != 0 && language != 1))
        return {};
    return QLatin1String(language == 1 ? german[reoccur] : english[reoccur]);
}

} // namespace

QString alarmItemCaption(const QString &current, const AlarmSummary &alarm, qint16 language)
{
    const QString base = current.left(plainAlarmCaptionLength);
    if (alarm.hasrung)
        return base;
    return base + QLatin1String(" (") + dateValueText(alarm.date) + QLatin1String(" / ") + dateValueText(alarm.time)
           + alarmSuffix(alarm.reoccur, language) + QLatin1Char(')');
}
