#pragma once

#include "core/import/importednote.h"
#include "core/import/peerstores.h"
#include "core/language.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

// What was imported into a store before, so that an import repeated adds nothing twice:
// each note by the other program's identity for it, and by its text. Kept in the user's
// state folder, beside the store sync's copies of the same store, for the user alone.
class ImportHistory
{
public:
    ImportHistory(const QString &stateFolder, const QString &storeFile);

    bool knows(const ImportedNote &note) const;
    void remember(const ImportedNote &note);
    // False (logged) when it could not be written.
    bool save() const;
    QString fileName() const { return m_file; }

private:
    QString m_file;
    QSet<QByteArray> m_known;
    // The lines in the order they were learnt, as they are written.
    QList<QByteArray> m_lines;
};

struct ImportPlan {
    QList<ImportedNote> fresh;
    // Notes imported before, left out.
    int known = 0;
};
// The notes of a store that the history does not know yet.
ImportPlan planImport(const Imported &imported, const ImportHistory &history);

// What an import of some stores brings: the new notes, in the order of their stores, and
// a line for each store telling what it took, left out or why it was refused. The notes
// are remembered in the history, which the caller saves once they are in the table. A
// note without an alarm offers today's date to the alarm editor, as a new note does.
struct ImportOutcome {
    QList<NoteRecord> added;
    QStringList lines;
};
ImportOutcome takeNewNotes(const QList<FoundStore> &stores, ImportHistory &history, const QDate &today,
                           Language language);
