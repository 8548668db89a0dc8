#include "core/settingstexts.h"

#include "core/settings.h"
#include "core/texts.h"

QString fontDescription(const Settings &settings, Language language)
{
    QString text = settings.font();
    if (settings.fontBold())
        text += Texts::bold.in(language);
    if (settings.fontItalic())
        text += Texts::italic.in(language);
    return text + QLatin1Char(' ') + settings.fontSize() + QStringLiteral(" pt");
}

// The caption starts with a blank in both languages here, unlike the one the overview
// window gives itself at start-up.
OverviewTexts switchedOverviewTexts(Language language)
{
    static constexpr UiText toolTips[]{{"large icons", "große Symbole"}, {"list view", "Liste"}, {"new", "neu"}};
    OverviewTexts texts{QStringLiteral(" Quillos ") + Texts::overview.in(language), {}};
    for (const UiText &tip : toolTips)
        texts.toolTips << tip.in(language);
    return texts;
}
