/*
 * Switches widget texts between German and English by installing or removing two translators: a
 * built-in word table and the toolkit's own translation file. Each has its own installed flag, so
 * the table works even when the file fails to load. Texts found in neither stay English.
 */
#include "platform/toolkittexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QtDebug>

#include <cstring>

namespace {

struct Word {
    const char *context;
    const char *english;
    const char *german;
};

constexpr Word words[] = {
    {"CaptionBar", "note menu", "Quillo-Menü"},        {"CaptionBar", "roll up", "aufrollen"},
    {"CaptionBar", "roll down", "abrollen"},           {"CaptionBar", "close", "schließen"},
    {"frmoverview", "more buttons", "weitere Knöpfe"},
};

} // namespace

QString ProgramWords::translate(const char *context, const char *sourceText, const char *, int) const
{
    for (const Word &word : words)
        if (std::strcmp(word.context, context) == 0 && std::strcmp(word.english, sourceText) == 0)
            return QString::fromUtf8(word.german);
    // A null string sends the lookup on to the next installed translator, and at last to the
    // source text.
    return QString();
}

void ToolkitTexts::follow(Language language)
{
    const bool german = language == Language::German;
    // Installing or removing a translator tells every widget that the language changed.
    if (german != m_wordsInstalled)
        m_wordsInstalled =
            german ? QCoreApplication::installTranslator(&m_words) : !QCoreApplication::removeTranslator(&m_words);
    if (german == m_installed)
        return;
    if (!german) {
        QCoreApplication::removeTranslator(&m_german);
        m_installed = false;
        return;
    }
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Once loaded, the texts stay in memory through a switch to English. A failed load leaves
    // m_installed false, so the next call for German tries again.
    if (m_german.isEmpty() && !m_german.load(QStringLiteral("qtbase_de"), folder)) {
        qWarning("the toolkit's German texts are not in %s; its buttons stay English", qPrintable(folder));
        return;
    }
    m_installed = QCoreApplication::installTranslator(&m_german);
}
