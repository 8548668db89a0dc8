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

// The hide-all item's caption says which way it switches; relabelling keeps that meaning
// whatever language the caption was in.
QString relabelHideAll(const QString &caption, const LanguageTexts &texts);
