#include "core/language.h"

#include "core/stringtable.h"

const std::array<Caption, 12> trayMenuCaptions{{
    {"listquillos(0)", 40, 30},
    {"addquillo", 41, 31},
    {"quillosettings", 43, 33},
    {"savequillos", 44, 34},
    {"exitquillos", 45, 35},
    {"quilloalarm", 48, 38},
    {"defsize", 151, 150},
    {"actquillo", 155, 154},
    {"quilloabout", 157, 156},
    {"menudel", 158, 159},
    {"hideactquillo", 273, 272},
    {"savequilloas", 271, 270},
}};

LanguageTexts languageTexts(qint16 language)
{
    return {
        pickText(language, 42, 32),
        pickText(language, 220, 210),
        pickText(language, 46, 36),
        pickText(language, 47, 37),
        pickText(language, 49, 39),
        pickText(language, 66, 65),
    };
}

QString relabelHideAll(const QString &caption, const LanguageTexts &texts)
{
    const bool hides = caption == LoadText(42) || caption == LoadText(32);
    return hides ? texts.hidealltext : texts.showalltext;
}
