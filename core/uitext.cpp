#include "core/uitext.h"

#include "core/stringtable.h"

QString UiText::in(qint16 language) const
{
    if (language == 1)
        return m_german ? QString::fromUtf8(m_german) : LoadText(m_germanId);
    return m_english ? QString::fromUtf8(m_english) : LoadText(m_englishId);
}
