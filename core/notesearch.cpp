/*
 * Folds text to a plain form and tests whether it holds each of the typed words. Both sides must
 * pass through the same folding: the constructor folds what was typed, while matches() expects its
 * caller to have folded the note's text already.
 */
#include "core/notesearch.h"

#include <algorithm>

namespace {

// Letters that stand for themselves without a mark, as a keyboard without them spells
// them; each is already folded to lower case.
struct Spelling {
    char32_t letter;
    const char *spelt;
};
constexpr Spelling spellings[] = {
    {U'ß', "ss"}, {U'æ', "ae"}, {U'œ', "oe"}, {U'ø', "o"},  {U'đ', "d"},
    {U'ħ', "h"},  {U'ł', "l"},  {U'ı', "i"},  {U'þ', "th"},
};

bool isMark(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

void append(QString &out, char32_t code)
{
    // The table holds lower-case letters, so the code must come here case-folded: "Ø" has become
    // "ø" and is written as "o".
    for (const Spelling &spelling : spellings)
        if (spelling.letter == code) {
            out += QLatin1String(spelling.spelt);
            return;
        }
    out += QStringView(QChar::fromUcs4(code));
}

} // namespace

QString foldedForSearch(const QString &text)
{
    // Decomposing first splits "é" into "e" and a mark, which the loop then drops.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const char32_t code : decomposed.toUcs4())
        if (!isMark(code))
            append(folded, QChar::toCaseFolded(code));
    return folded;
}

NoteSearch::NoteSearch(const QString &typed)
    : m_words(foldedForSearch(typed).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts))
{
}

bool NoteSearch::matches(const QString &folded) const
{
    // A word may lie inside a longer one: "art" is found in "party". With no words, all_of is
    // true.
    return std::all_of(m_words.cbegin(), m_words.cend(),
                       [&folded](const QString &word) { return folded.contains(word); });
}
