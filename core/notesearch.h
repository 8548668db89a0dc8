#pragma once

#include <QString>
#include <QStringList>

// A note's text as a search compares it: without letter case, accents or other marks,
// in the compatibility form (a ligature as its letters), with letters that have no
// decomposition of their own written as they are typed without them ("ß" as "ss",
// "ø" as "o"). Folding costs a pass over the text: keep the result until the text
// changes.
QString foldedForSearch(const QString &text);

// What was typed into a search: its words, folded as the texts are. A text matches when it
// holds every word, in any order; nothing typed matches every text.
class NoteSearch
{
public:
    explicit NoteSearch(const QString &typed = {});

    bool isEmpty() const { return m_words.isEmpty(); }
    // folded: a text as foldedForSearch gives it.
    bool matches(const QString &folded) const;

private:
    QStringList m_words;
};
