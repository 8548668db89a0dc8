#pragma once

#include "core/language.h"

#include <QTranslator>

// The program's own words that widgets translate through the toolkit (tr()), in German:
// a widget that names itself that way follows a change of language as it happens.
class ProgramWords final : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
};

// The toolkit's own texts in the program's language: the buttons of message boxes, the
// text area's context menu, the save dialog. The toolkit ships them for German; without
// its translation files they stay English. The program's own words follow the language
// in any case.
class ToolkitTexts
{
public:
    void follow(Language language);

private:
    QTranslator m_german;
    ProgramWords m_words;
    bool m_installed = false;
    bool m_wordsInstalled = false;
};
