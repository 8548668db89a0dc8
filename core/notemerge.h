#pragma once

#include "core/note.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QStringList>
#include <vector>

// One note as a copy of the store holds it: its record, the identity that follows it from
// one machine to another whatever its section's number, when it last changed (UTC), and
// the versions it was made from, newest first, so that a copy of an older version met
// later is known as one.
struct StoredNote {
    QString id;
    QDateTime stamp;
    NoteRecord record;
    QStringList history;

    // This version's name: its stamp and its values, in eight hex digits.
    QString version() const;
    // The same version, told without naming it where the values are alike in memory.
    bool sameVersion(const StoredNote &other) const;
};

// How many earlier versions a note remembers.
inline constexpr int historyKept = 8;

// The notes of one copy of the store in their order, and the identities of the notes
// deleted from it with the time of their deletion, so that a deletion travels too.
struct NoteSet {
    std::vector<StoredNote> notes;
    QMap<QString, QDateTime> deleted;
    // The values of versions the notes were made from, by version, where this side still
    // knows them: what two versions made apart from one of them each changed.
    QHash<QString, NoteRecord> earlier;
};

// The notes of a set by identity, found in constant time; valid while the set is unchanged.
class NoteIndex
{
public:
    explicit NoteIndex(const NoteSet &set);
    const StoredNote *find(const QString &id) const { return m_notes.value(id); }
    const NoteSet &set() const { return m_set; }

private:
    const NoteSet &m_set;
    QHash<QString, const StoredNote *> m_notes;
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
    // Notes here that now go by another identity: the same note came from outside under it.
    QList<QPair<QString, QString>> renamed;
    // Notes that are new here, in the order they come in `merged`.
    std::vector<StoredNote> added;
    // Notes changed on both sides, now kept twice.
    int doubled = 0;

    bool changesHere() const { return !takenOver.isEmpty() || !removed.isEmpty() || !added.empty(); }
};

// How long a deleted note's identity is kept, and how many are kept at most.
inline constexpr int deletionsKeptDays = 90;
inline constexpr int deletionsKeptMost = 2000;

// Merges another copy of the store (the store changed outside, or a conflict copy a sync
// tool left) into the notes here, note by note, so that nothing is lost:
// - A note goes only through a deletion later than its last change; a note missing from
//   one side is no deletion.
// - A version that the other's history names is older, and never taken; a version made
//   from the one here is taken. For a writer that keeps no history, the versions this side
//   had in common with the store tell which side changed: `base`, the store as last read,
//   and `written`, as last written.
// - Versions made apart are both kept when their texts differ: the later change keeps the
//   identity, the other becomes a note of its own with an identity that every machine
//   derives alike. With the same text the later one alone stays.
// - Notes stored without identity (by an older program) take that of a note with the same
//   values here, else of the one note here with the same text, else one derived from their
//   values: a note whose text such a program changed comes as a new one, and the version it
//   was made from stays.
// - Versions made apart from one that `base` or `written` holds and both name are merged part
//   by part (text, place, size, alarm, shown, on top, on every workspace): what one side
//   alone changed is taken from it; only texts changed on both sides make two notes.
// A conflict copy was made from a version of the store this side cannot know: what this side
// had in common with the store serves it only as a version both name. Both machines, merging
// each other's copies, end with the same notes; merging the result again changes nothing.
// Deletions are kept as long as the bound at `now` allows.
enum class Outside { Store, ConflictCopy };
MergeResult mergeNotes(const NoteSet &base, const NoteSet &written, const NoteSet &here, const NoteSet &outside,
                       const QDateTime &now, Outside from = Outside::Store);

// Drops the deletions older than the bound, and the oldest beyond the count.
void boundDeletions(QMap<QString, QDateTime> &deleted, const QDateTime &now);

QString newNoteId();
// Gives the notes of a set that have no identity one derived from their values, the same
// wherever the same store is read: alike notes are told apart by their order.
void deriveIdentities(NoteSet &set);
