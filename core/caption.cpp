#include "core/caption.h"

#include "core/appstate.h"
#include "core/texts.h"

QString captionText(const QString &text, int captionSize, const QString &untitledText)
{
    if (text.isEmpty())
        return untitledText;
    // Cut before breaks are replaced, so the size counts stored characters: "ab", CR LF, "cd" at
    // size 4 gives "ab ...". A negative size counts as 0.
    if (text.size() > captionSize)
        return lineBreaksToBlanks(text.left(qMax(captionSize, 0))) + QLatin1String("...");
    return lineBreaksToBlanks(text);
}

QString lineBreaksToBlanks(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            result += QLatin1Char(' ');
            ++i; // a break is two characters, CR LF; the second is never shown
        } else {
            result += c;
        }
    }
    return result;
}

QString noteCaption(const Settings &settings, const QString &text)
{
    return captionText(text, settings.captionSize(), Texts::untitled.in(settings.language()));
}
