#pragma once

#include "core/notemerge.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class SettingsStore;

// The section of the identities of deleted notes, with the time of each deletion.
extern const QString deletedNotesSection;

// Notes already read, by the text of their sections as it stood in the file: a store read
// again after a change elsewhere is, but for the notes changed, the text read before, and a
// note's section reads alike wherever it stands.
class ReadNotes
{
public:
    const StoredNote *find(QByteArrayView text) const;
    void add(QByteArrayView text, const StoredNote &note);
    // Keeps no more than about twice the notes of the last store read.
    void bound(qsizetype notes);

private:
    QHash<QByteArray, StoredNote> m_notes;
};

// The notes of a store, with their identities and the deleted notes' identities; a note
// whose section `known` holds is not read again, and every note read is added to it.
NoteSet readNoteSet(const SettingsStore &store, ReadNotes *known = nullptr);
// Gives the note sections 1, 2, 3 … of a store the identities and stamps of the set's notes
// in their order, and keeps the set's deletions.
void labelNotes(SettingsStore &store, const NoteSet &set);
