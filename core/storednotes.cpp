/*
 * Turns the sections of a store into a NoteSet, and writes identities, stamps, histories and
 * deletions back. readNoteSet() takes a note from the ReadNotes table when the text of its section
 * is known there; otherwise it parses the section and adds the result. labelNotes() writes no note
 * values: these are expected to stand already in sections numbered in the set's order.
 */
#include "core/storednotes.h"

#include "core/notestore.h"
#include "core/settingsstore.h"

#include <algorithm>
#include <limits>

const QString deletedNotesSection = QStringLiteral("Deleted Quillos");

namespace {

const QString idKey = QStringLiteral("id");
const QString stampKey = QStringLiteral("stamp");
const QString historyKey = QStringLiteral("history");

// Whole seconds in UTC: 12:00:05.700 is kept as 12:00:05.
QString stampText(const QDateTime &stamp)
{
    return stamp.toUTC().toString(Qt::ISODate);
}

// Text that is no date gives an invalid stamp: a note is still read with it, a deletion is
// dropped.
QDateTime stampOf(const QString &text)
{
    QDateTime stamp = QDateTime::fromString(text, Qt::ISODate);
    return stamp.isValid() ? stamp.toUTC() : QDateTime();
}

StoredNote readStoredNote(const QList<IniFile::Entry> &section)
{
    const auto get = [&section](const QString &key) {
        const auto found =
            std::find_if(section.begin(), section.end(), [&key](const auto &e) { return e.first == key; });
        return found == section.end() ? QString() : found->second;
    };
    // Empty parts are skipped so that a missing history gives an empty list, not a list of one
    // empty name.
    return {get(idKey), stampOf(get(stampKey)), readNote(section),
            get(historyKey).split(QLatin1Char(' '), Qt::SkipEmptyParts)};
}

} // namespace

// The pointer leads into the table, so it holds only until the next add() or bound().
const StoredNote *ReadNotes::find(QByteArrayView text) const
{
    // Looked up without a copy of the text.
    const auto found = m_notes.constFind(QByteArray::fromRawData(text.data(), text.size()));
    return found == m_notes.cend() ? nullptr : &*found;
}

void ReadNotes::add(QByteArrayView text, const StoredNote &note)
{
    // The key is a copy, since the view points into text that the store may let go of.
    m_notes.insert(text.toByteArray(), note);
}

void ReadNotes::bound(qsizetype notes)
{
    // For 10 notes the limit is 84: with 85 entries all are dropped, and the read that follows
    // fills the table again.
    if (m_notes.size() > 2 * notes + 64)
        m_notes.clear();
}

NoteSet readNoteSet(const SettingsStore &store, ReadNotes *known)
{
    NoteSet set;
    const QList<int> positions = storedNotePositions(store, std::numeric_limits<qint16>::max());
    if (known)
        known->bound(positions.size());
    for (int position : positions) {
        const QString section = noteSection(position);
        const std::optional<QByteArrayView> text = known ? store.unreadText(section) : std::nullopt;
        if (const StoredNote *read = text ? known->find(*text) : nullptr) {
            set.notes.push_back(*read);
            continue;
        }
        set.notes.push_back(readStoredNote(store.entries(section)));
        if (text)
            known->add(*text, set.notes.back());
    }
    for (const QString &id : store.keys(deletedNotesSection))
        if (const QDateTime when = stampOf(store.get(deletedNotesSection, id, QString())); when.isValid())
            set.deleted.insert(id, when);
    return set;
}

void labelNotes(SettingsStore &store, const NoteSet &set)
{
    int position = 0;
    for (const StoredNote &note : set.notes) {
        const QString section = noteSection(++position);
        store.save(section, idKey, note.id);
        store.save(section, stampKey, stampText(note.stamp));
        if (!note.history.isEmpty())
            store.save(section, historyKey, note.history.join(QLatin1Char(' ')));
    }
    // Removed first, as saving alone would leave deletions that the set no longer holds.
    store.deleteSection(deletedNotesSection);
    for (auto it = set.deleted.begin(); it != set.deleted.end(); ++it)
        store.save(deletedNotesSection, it.key(), stampText(it.value()));
}
