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

QString attentionTitle(qint16 language)
{
    return language == 1 ? QStringLiteral("Aufgepasst") : QStringLiteral("Attention");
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

Question deleteQuestion(qint16 language, const QString &captstr)
{
    return {Question::Kind::YesNo, attentionTitle(language),
            pickText(language, 201, 200) + QLatin1String("Quillo: ") + captstr + QLatin1String(" ?")};
}

Question saveFailedMessage(qint16 language, const QString &fileName)
{
    const QString text = language == 1 ? QStringLiteral("Die Datei konnte nicht geschrieben werden:\n")
                                       : QStringLiteral("The file could not be written:\n");
    return {Question::Kind::Warning, attentionTitle(language), text + fileName};
}

Question storeNotWrittenMessage(qint16 language, const QString &fileName)
{
    const QString text = language == 1 ? QStringLiteral("Die Quillos konnten nicht gespeichert werden:\n")
                                       : QStringLiteral("The Quillos could not be saved:\n");
    return {Question::Kind::Warning, attentionTitle(language), text + fileName};
}

Question storeUnreadableMessage(qint16 language, const QString &fileName)
{
    const QString text = language == 1
        ? QStringLiteral("Die Quillos können nicht gelesen werden:\n%1\nQuillos endet und lässt die Datei, wie sie ist. "
                         "Sobald sie lesbar ist, Quillos wieder starten.")
        : QStringLiteral("The Quillos cannot be read:\n%1\nQuillos ends and leaves the file as it is. "
                         "Once it can be read, start Quillos again.");
    return {Question::Kind::Warning, attentionTitle(language), text.arg(fileName)};
}
