#pragma once

#include <QString>

// Texts in the current language that several windows read.
struct LanguageTexts {
    QString hidealltext;
    QString showalltext;
    QString setontoptext;
    QString notontoptext;
    QString untitledtext;
    QString mes; // the alarm editor's complaint about more than 59 minutes
};

LanguageTexts languageTexts(qint16 language);
