#include "core/stringtable.h"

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

} // namespace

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

QString pickText(qint16 language, quint16 englishId, quint16 germanId)
{
    return LoadText(language == 1 ? germanId : englishId);
}
