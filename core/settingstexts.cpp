#include "core/settingstexts.h"

#include "core/settings.h"
#include "core/uitext.h"

QString fontDescription(const Settings &settings, qint16 language)
{
    QString text = settings.font();
    if (settings.fontBold())
        text += UiText(101, 89).in(language);
    if (settings.fontItalic())
        text += UiText(100, 88).in(language);
    return text + QLatin1Char(' ') + settings.fontSize() + QStringLiteral(" pt");
}

// The caption starts with a blank in both languages here, unlike the one the overview
// window gives itself at start-up.
OverviewTexts switchedOverviewTexts(qint16 language)
{
    static constexpr UiText toolTips[]{{"large icons", "große Symbole"}, {"list view", "Liste"}, {"new", "neu"}};
    OverviewTexts texts{QStringLiteral(" Quillos ") + UiText(301, 300).in(language), {}};
    for (const UiText &tip : toolTips)
        texts.toolTips << tip.in(language);
    return texts;
}
