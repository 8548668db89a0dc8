#pragma once

#include <QString>

// A text of the interface in both languages: from the string table by id, or fixed words
// the table does not hold (in UTF-8), or fixed English words beside a German text of the
// table. German shows when the language is 1, English for any other value.
class UiText
{
public:
    constexpr UiText(quint16 englishId, quint16 germanId)
        : m_englishId(englishId)
        , m_germanId(germanId)
    {
    }
    constexpr UiText(const char *english, const char *german)
        : m_english(english)
        , m_german(german)
    {
    }
    constexpr UiText(const char *english, quint16 germanId)
        : m_english(english)
        , m_germanId(germanId)
    {
    }
    // A text that reads the same in both languages ("OK", "Font...").
    constexpr explicit UiText(const char *both)
        : UiText(both, both)
    {
    }

    QString in(qint16 language) const;

private:
    const char *m_english = nullptr;
    const char *m_german = nullptr;
    quint16 m_englishId = 0;
    quint16 m_germanId = 0;
};
