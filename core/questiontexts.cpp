#include "core/questiontexts.h"

#include "core/uitext.h"

namespace {

constexpr UiText attention("Attention", "Aufgepasst");

Question warning(qint16 language, const QString &text)
{
    return {Question::Kind::Warning, attention.in(language), text};
}

} // namespace

Question deleteQuestion(qint16 language, const QString &captstr)
{
    return {Question::Kind::YesNo, attention.in(language),
            UiText(201, 200).in(language) + QLatin1String("Quillo: ") + captstr + QLatin1String(" ?")};
}

// This one question of the alarm editor spells its German title the old way.
Question deleteAlarmQuestion(qint16 language, const QString &date, const QString &time)
{
    return {Question::Kind::YesNo, UiText("Attention", "Aufgepaßt").in(language),
            UiText("Delete alarm: ", "Alarm löschen: ").in(language) + date + QLatin1Char(' ') + time
                + QLatin1String(" ?")};
}

Question saveFailedMessage(qint16 language, const QString &fileName)
{
    return warning(language,
                   UiText("The file could not be written:\n", "Die Datei konnte nicht geschrieben werden:\n").in(language)
                       + fileName);
}

Question storeNotWrittenMessage(qint16 language, const QString &fileName)
{
    return warning(language, UiText("The Quillos could not be saved:\n",
                                    "Die Quillos konnten nicht gespeichert werden:\n")
                                     .in(language)
                                 + fileName);
}

Question alreadyRunningMessage(qint16 language)
{
    const qint16 shown = language != 0 ? 1 : 0;
    return warning(shown, UiText("Quillos is already running!", "Quillos läuft bereits!").in(shown));
}

Question tooManyMinutesMessage(qint16 language, const QString &mes)
{
    return warning(language, mes);
}

Question unreadableFolderMessage(qint16 language, const QString &folder)
{
    return warning(language, UiText("%1 cannot be read.", "%1 kann nicht gelesen werden.").in(language).arg(folder));
}
