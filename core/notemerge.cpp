#include "core/notemerge.h"

#include "core/notestore.h"

#include <QCryptographicHash>
#include <QSet>
#include <QUuid>
#include <algorithm>

namespace {

QByteArray contentKey(const NoteRecord &record)
{
    QByteArray key;
    for (const auto &[name, value] : noteValues(record))
        key += value.toUtf8() + '\0';
    return key;
}

// A changed note's version that does not keep the identity gets one of its own, the same on
// every machine that meets it.
StoredNote asCopy(StoredNote note)
{
    const QByteArray seed = note.id.toUtf8() + '\0' + note.stamp.toString(Qt::ISODate).toUtf8() + '\0'
                            + contentKey(note.record);
    note.id = QUuid::createUuidV5(QUuid(), seed).toString(QUuid::WithoutBraces);
    return note;
}

// Of two versions changed apart, the later keeps the identity; equal stamps are told apart
// by content, so both machines pick the same one.
bool firstWins(const StoredNote &a, const StoredNote &b)
{
    if (a.stamp != b.stamp)
        return a.stamp > b.stamp;
    return contentKey(a.record) > contentKey(b.record);
}

bool differsFrom(const StoredNote &note, const NoteSet &set)
{
    const StoredNote *known = set.find(note.id);
    return !known || !sameContent(known->record, note.record);
}

// A copy read by this program gives a note stored without identity the one it was loaded with.
void derive(NoteSet &set)
{
    int position = 0;
    for (StoredNote &note : set.notes) {
        ++position;
        if (note.id.isEmpty())
            note.id = derivedNoteId(position, note.record);
    }
}

// Identities for outside notes that have none (a store written by an older program): that of
// a known note with the same content, else that of the note the last version read had in the
// same place, else one derived from place and content.
void identify(NoteSet &outside, const NoteSet &base, const std::vector<const NoteSet *> &known)
{
    QSet<QString> taken;
    for (const StoredNote &note : outside.notes)
        taken.insert(note.id);
    const auto take = [&taken](StoredNote &note, const StoredNote &from) {
        note.id = from.id;
        note.stamp = from.stamp;
        taken.insert(note.id);
    };
    for (StoredNote &note : outside.notes) {
        for (const NoteSet *set : known) {
            if (!note.id.isEmpty())
                break;
            const auto match = std::find_if(set->notes.begin(), set->notes.end(), [&](const StoredNote &k) {
                return !taken.contains(k.id) && sameContent(k.record, note.record);
            });
            if (match != set->notes.end())
                take(note, *match);
        }
    }
    for (std::size_t i = 0; i < outside.notes.size(); ++i) {
        StoredNote &note = outside.notes[i];
        if (!note.id.isEmpty())
            continue;
        if (i < base.notes.size() && !taken.contains(base.notes[i].id)) {
            take(note, base.notes[i]);
            note.stamp = QDateTime();
        } else {
            note.id = derivedNoteId(int(i) + 1, note.record);
            taken.insert(note.id);
        }
    }
}

} // namespace

const StoredNote *NoteSet::find(const QString &id) const
{
    const auto it = std::find_if(notes.begin(), notes.end(), [&id](const StoredNote &note) { return note.id == id; });
    return it == notes.end() ? nullptr : &*it;
}

bool sameContent(const NoteRecord &a, const NoteRecord &b)
{
    return noteValues(a) == noteValues(b);
}

QString derivedNoteId(int position, const NoteRecord &record)
{
    const QByteArray seed = QByteArray::number(position) + '\0' + contentKey(record);
    return QUuid::createUuidV5(QUuid(), seed).toString(QUuid::WithoutBraces);
}

QString newNoteId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void boundDeletions(QMap<QString, QDateTime> &deleted, const QDateTime &now)
{
    const QDateTime oldest = now.addDays(-deletionsKeptDays);
    deleted.removeIf([&oldest](const auto &entry) { return entry.value() < oldest; });
    if (deleted.size() <= deletionsKeptMost)
        return;
    QList<QDateTime> times = deleted.values();
    std::sort(times.begin(), times.end(), std::greater<>());
    const QDateTime cut = times[deletionsKeptMost - 1];
    deleted.removeIf([&cut](const auto &entry) { return entry.value() < cut; });
}

MergeResult mergeNotes(NoteSet base, NoteSet written, const NoteSet &here, NoteSet outside, const QDateTime &now)
{
    derive(base);
    derive(written);
    identify(outside, base, {&written, &base, &here});
    const auto changedOutside = [&](const StoredNote &note) {
        return differsFrom(note, base) && differsFrom(note, written);
    };
    const auto deletedOutside = [&](const QString &id) { return outside.deleted.contains(id) || base.find(id); };

    MergeResult result;
    NoteSet &merged = result.merged;
    std::vector<StoredNote> copies;
    for (const StoredNote &mine : here.notes) {
        const StoredNote *theirs = outside.find(mine.id);
        // A note the store did not have when last read reached the outside through a write
        // from here: what was written is what the outside started from.
        const bool changedHere = differsFrom(mine, base.find(mine.id) ? base : written);
        if (!theirs) {
            if (deletedOutside(mine.id) && !changedHere) {
                result.removed.append(mine.id);
                continue;
            }
            merged.notes.push_back(mine);
        } else if (sameContent(mine.record, theirs->record) || !changedOutside(*theirs)) {
            merged.notes.push_back(mine);
        } else if (!changedHere) {
            merged.notes.push_back(*theirs);
            result.takenOver.append(mine.id);
        } else {
            const bool mineWins = firstWins(mine, *theirs);
            merged.notes.push_back(mineWins ? mine : *theirs);
            copies.push_back(asCopy(mineWins ? *theirs : mine));
            if (!mineWins)
                result.takenOver.append(mine.id);
            ++result.doubled;
        }
    }
    for (const StoredNote &theirs : outside.notes) {
        if (here.find(theirs.id))
            continue;
        // A note deleted here stays deleted, unless it was changed outside meanwhile.
        if (here.deleted.contains(theirs.id) && !changedOutside(theirs))
            continue;
        copies.push_back(theirs);
    }
    for (const StoredNote &copy : copies) {
        if (merged.find(copy.id))
            continue; // both machines made the same copy already
        merged.notes.push_back(copy);
        result.added.push_back(copy);
    }

    merged.deleted = here.deleted;
    merged.deleted.insert(outside.deleted);
    for (const QString &id : std::as_const(result.removed))
        merged.deleted.insert(id, outside.deleted.value(id, now));
    for (const StoredNote &note : merged.notes)
        merged.deleted.remove(note.id);
    boundDeletions(merged.deleted, now);
    return result;
}
