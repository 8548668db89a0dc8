#pragma once

#include "core/language.h"

#include <QString>

struct Texts;

// A text of the interface in both languages: fixed words in UTF-8, or texts of the
// program's string table. Only Texts (core/texts.h) names the table's ids, so an id is
// written once and a text is looked for by its name.
class UiText
{
public:
    constexpr UiText(const char *english, const char *german)
        : m_english(english)
        , m_german(german)
    {
    }
    // A text that reads the same in both languages ("OK", "Font...").
    constexpr explicit UiText(const char *both)
        : UiText(both, both)
    {
    }

    // The one way to a text in a language.
    QString in(Language language) const;

private:
    friend struct Texts;
    constexpr UiText(quint16 englishId, quint16 germanId)
        : m_englishId(englishId)
        , m_germanId(germanId)
    {
    }
    // Fixed English words beside a German text of the table.
    constexpr UiText(const char *english, quint16 germanId)
        : m_english(english)
        , m_germanId(germanId)
    {
    }

    const char *m_english = nullptr;
    const char *m_german = nullptr;
    quint16 m_englishId = 0;
    quint16 m_germanId = 0;
};
