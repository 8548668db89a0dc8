/*
 * Fills one LanguageTexts for a stored language number; the picks go in by position, so their
 * order matters.
 */
#include "core/language.h"

#include "core/stringtable.h"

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
