#pragma once

#include <QtGlobal>

// The languages the program speaks.
enum class Language { English, German };

// The store keeps the language as a number: 1 is German, and every other number shows
// English, so a store that names a language the program lacks still opens readable.
constexpr Language languageFromStored(qint16 stored)
{
    return stored == 1 ? Language::German : Language::English;
}

constexpr qint16 storedLanguage(Language language)
{
    return language == Language::German ? 1 : 0;
}
