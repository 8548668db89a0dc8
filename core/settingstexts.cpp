#include "core/settingstexts.h"

#include "core/convert.h"
#include "core/settings.h"
#include "core/stringtable.h"

QString fontDescription(const Settings &settings, qint16 language)
{
    QString text = settings.font;
    if (textToBoolean(settings.fontbold).value_or(false))
        text += pickText(language, 101, 89);
    if (settings.fontitalic != 0)
        text += pickText(language, 100, 88);
    return text + QLatin1Char(' ') + settings.fontsize + QStringLiteral(" pt");
}

// The caption starts with a blank in both languages here, unlike the one the overview
// window gives itself at start-up.
OverviewTexts switchedOverviewTexts(qint16 language)
{
    const bool german = language == 1;
    return {
        QStringLiteral(" Quillos ") + pickText(language, 301, 300),
        german ? QStringList{QStringLiteral("große Symbole"), QStringLiteral("Liste"), QStringLiteral("neu")}
               : QStringList{QStringLiteral("large icons"), QStringLiteral("list view"), QStringLiteral("new")},
    };
}
