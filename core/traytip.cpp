#include "core/traytip.h"

QString trayTipAtLoad(int total)
{
    return QString::number(total) + (total > 1 || total == 0 ? QLatin1String(" Quillos ") : QLatin1String(" Quillo "));
}

QString trayTip(int liveCount)
{
    return QString::number(liveCount) + (liveCount == 1 ? QLatin1String(" Quillo") : QLatin1String(" Quillos"));
}

Question noTrayMessage(qint16 language)
{
    if (language == 1)
        return {Question::Kind::Warning, QStringLiteral("Aufgepasst"),
                QStringLiteral("Es gibt keinen Infobereich für das Symbol von Quillos. Die Übersicht "
                               "steht dafür ein: Sie zeigt alle Quillos, und ihr Knopf \"Quillos\" "
                               "öffnet das Menü.")};
    return {Question::Kind::Warning, QStringLiteral("Attention"),
            QStringLiteral("There is no system tray for the Quillos icon. The overview stands in for "
                           "it: it shows every Quillo, and its \"Quillos\" button opens the menu.")};
}
