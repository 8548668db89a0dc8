#pragma once

#include "core/note.h"

#include <QDateTime>
#include <QMap>
#include <QStringList>
#include <vector>

// One note as a copy of the store holds it: its record, the identity that follows it from
// one machine to another whatever its section's number, and when it last changed (UTC).
struct StoredNote {
    QString id;
    QDateTime stamp;
    NoteRecord record;
};

// The notes of one copy of the store in their order, and the identities of the notes
// deleted from it with the time of their deletion, so that a deletion travels too.
struct NoteSet {
    std::vector<StoredNote> notes;
    QMap<QString, QDateTime> deleted;

    const StoredNote *find(const QString &id) const;
};

// Whether two records would be stored alike.
bool sameContent(const NoteRecord &a, const NoteRecord &b);

// What a merge did to the notes here: the notes to keep and write, and, for the notes on
// the screen, which take over a record from outside, which go and which come.
struct MergeResult {
    NoteSet merged;
    // Notes here, by identity, whose record becomes the one in `merged`.
    QStringList takenOver;
    // Notes here, by identity, that were deleted outside.
    QStringList removed;
    // Notes that are new here, in the order they come in `merged`.
    std::vector<StoredNote> added;
    // Notes changed on both sides, now kept twice.
    int doubled = 0;

    bool changesHere() const { return !takenOver.isEmpty() || !removed.isEmpty() || !added.empty(); }
};

// How long a deleted note's identity is kept, and how many are kept at most.
inline constexpr int deletionsKeptDays = 90;
inline constexpr int deletionsKeptMost = 2000;

// Merges the store as it is outside into the notes here, note by note. `base` is the
// last version read from the store, `written` the last one written to it: a note outside
// that matches either has not changed outside. A note changed only outside is taken over,
// one changed only here is kept, one changed on both sides is kept twice: the later
// change keeps the identity, the other becomes a note of its own with an identity that
// every machine derives alike, so that two machines merging each other's copies agree.
// Outside notes without an identity (a store written by an older program) take the
// identity of a known note with the same content, or a new one.
// Notes of `base` and `written` stored without identity have the one they were loaded with.
MergeResult mergeNotes(NoteSet base, NoteSet written, const NoteSet &here, NoteSet outside, const QDateTime &now);

// Drops the deletions older than the bound, and the oldest beyond the count.
void boundDeletions(QMap<QString, QDateTime> &deleted, const QDateTime &now);

QString newNoteId();
// The identity of a note stored without one, the same wherever the same store is read.
QString derivedNoteId(int position, const NoteRecord &record);
