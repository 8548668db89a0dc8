/*
 * Remembers which notes were imported, so that repeating an import brings in only new ones. The
 * constructor loads the keys saved for one store file; takeNewNotes then picks out each found
 * store's unknown notes with planImport, remembers them, and collects their records and a report
 * line. The file changes only in save, so an import given up before that leaves the saved history
 * as it was.
 */
#include "core/import/importhistory.h"

#include "core/datevalue.h"
#include "core/import/importtexts.h"
#include "core/privatefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(importLog, "quillos.import")

namespace {

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A note's two keys: "id" and the identity, "text" and a digest of its text.
QList<QByteArray> keys(const ImportedNote &note)
{
    // The file holds one key a line: the digest brings a text of several lines down to one, and
    // line feeds in an identity become blanks.
    QList<QByteArray> found{"text " + sha256(note.record.text.toUtf8())};
    if (!note.identity.isEmpty())
        found.prepend("id " + note.identity.toUtf8().replace('\n', ' '));
    return found;
}

} // namespace

ImportHistory::ImportHistory(const QString &stateFolder, const QString &storeFile)
{
    // The store sync's folder for the same store (core/storesync.cpp names it the same way).
    const QString name = QString::fromLatin1(sha256(storeFile.toUtf8()).left(16));
    m_file = stateFolder + QStringLiteral("/quillos/") + name + QStringLiteral("/imported");
    QFile file(m_file);
    if (!QFileInfo(m_file).isFile() || !file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.isEmpty() && !m_known.contains(line)) {
            m_known.insert(line);
            m_lines << line;
        }
}

bool ImportHistory::knows(const ImportedNote &note) const
{
    // One matching key is enough: a note whose text was edited is still known by its identity, and
    // one with a new identity by its unchanged text.
    for (const QByteArray &key : keys(note))
        if (m_known.contains(key))
            return true;
    return false;
}

void ImportHistory::remember(const ImportedNote &note)
{
    for (const QByteArray &key : keys(note))
        if (!m_known.contains(key)) {
            m_known.insert(key);
            m_lines << key;
        }
}

bool ImportHistory::save() const
{
    const bool saved = makePrivateFolder(QFileInfo(m_file).absolutePath())
                       && writePrivateFile(m_file, m_lines.join('\n') + '\n', FollowLink::No);
    if (!saved)
        qCWarning(importLog, "what was imported could not be written to %s", qPrintable(m_file));
    return saved;
}

ImportPlan planImport(const Imported &imported, const ImportHistory &history)
{
    ImportPlan plan;
    for (const ImportedNote &note : imported.notes) {
        if (history.knows(note)) {
            ++plan.known;
            continue;
        }
        plan.fresh << note;
    }
    return plan;
}

ImportOutcome takeNewNotes(const QList<FoundStore> &stores, ImportHistory &history, const QDate &today,
                           Language language)
{
    ImportOutcome outcome;
    for (const FoundStore &store : stores) {
        // Planned before this store's notes are remembered, so two with the same text in one store
        // both come in, while a later store's note with that text counts as known.
        const ImportPlan plan = planImport(store.read, history);
        for (ImportedNote note : plan.fresh) {
            history.remember(note);
            // ImportRules::setAlarm clears hasrung, so a note given an alarm there keeps its own
            // date.
            if (note.record.hasrung && note.record.date == 0)
                note.record.date = dateValue(today);
            outcome.added << note.record;
        }
        outcome.lines << importedLine(store.path, store.read, static_cast<int>(plan.fresh.size()), plan.known,
                                      language);
    }
    return outcome;
}
