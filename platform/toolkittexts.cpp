#include "platform/toolkittexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QtDebug>

void ToolkitTexts::follow(qint16 language)
{
    const bool german = language == 1;
    if (german == m_installed)
        return;
    if (!german) {
        QCoreApplication::removeTranslator(&m_german);
        m_installed = false;
        return;
    }
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (m_german.isEmpty() && !m_german.load(QStringLiteral("qtbase_de"), folder)) {
        qWarning("the toolkit's German texts are not in %s; its buttons stay English", qPrintable(folder));
        return;
    }
    m_installed = QCoreApplication::installTranslator(&m_german);
}
