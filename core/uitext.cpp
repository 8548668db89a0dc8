#include "core/uitext.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QStringList>

namespace {

// A text the program asks for and the table lacks is a fault of the program: the tests
// fail on a message of this category.
Q_LOGGING_CATEGORY(lcMissingText, "quillos.texts.missing")

QHash<quint16, QString> readTable()
{
    QHash<quint16, QString> table;
    QFile file(QStringLiteral(":/strings.tsv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning("string table missing from the program's resources");
        return table;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (line.startsWith(QLatin1Char('#')) || tab < 0)
            continue;
        bool ok = false;
        const auto id = line.left(tab).toUShort(&ok);
        if (ok)
            table.insert(id, line.mid(tab + 1));
    }
    return table;
}

// The numbered texts of resources/strings.tsv. An id the table lacks gives an empty text.
QString LoadText(quint16 id)
{
    static const QHash<quint16, QString> table = readTable();
    const auto it = table.constFind(id);
    if (it == table.constEnd()) {
        qCWarning(lcMissingText, "no text with id %u", unsigned(id));
        return {};
    }
    return *it;
}

} // namespace

QString UiText::in(Language language) const
{
    if (language == Language::German)
        return m_german ? QString::fromUtf8(m_german) : LoadText(m_germanId);
    return m_english ? QString::fromUtf8(m_english) : LoadText(m_englishId);
}
