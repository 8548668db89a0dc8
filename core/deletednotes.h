#pragma once

#include "core/note.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// A note deleted here, kept so that it can be put back: its values, the identity it goes by
// on every machine, and when it was deleted (UTC).
struct DeletedNoteEntry {
    QString id;
    QDateTime deletedAt;
    NoteRecord record;

    friend bool operator==(const DeletedNoteEntry &, const DeletedNoteEntry &) = default;
};

// Keeps the notes deleted within the days a deletion is remembered, newest first, and at most
// as many as are remembered: the bin never outlives what the other machines are told. A note
// kept twice is kept with its later deletion.
void boundDeletedNotes(std::vector<DeletedNoteEntry> &entries, const QDateTime &now);

// The bin's file: one section a note, oldest first, with the note's keys as the store writes
// them and its identity and time of deletion after them. `first` numbers the first section.
QByteArray deletedNotesText(const std::vector<DeletedNoteEntry> &entries, int first = 1);
// None when the text is damaged or a section lacks its identity or time: what it holds is
// not known well enough to be offered back.
std::optional<std::vector<DeletedNoteEntry>> readDeletedNotes(const QByteArray &text);

// The recently deleted notes of one store, in a file of the user's alone, and only there: a
// deletion adds a section at the file's end, which costs neither the memory of its note nor
// the writing of every other; the file is written anew, within its bounds, when a note leaves
// it and after as many deletions as it keeps. It is first read when first needed, not at
// start. A damaged file is moved aside (with a warning) and the bin starts empty: it is never
// written over.
class DeletedNotes
{
public:
    explicit DeletedNotes(QString fileName);

    // Newest first, within the bounds at `now`.
    std::vector<DeletedNoteEntry> entries(const QDateTime &now);
    void add(const DeletedNoteEntry &entry, const QDateTime &now);
    // The note of that identity leaves the bin; none when it is not there.
    std::optional<DeletedNoteEntry> take(const QString &id, const QDateTime &now);
    QString fileName() const { return m_fileName; }

private:
    // What the file holds, after the bounds at `now`; written anew when that left any out.
    std::vector<DeletedNoteEntry> read(const QDateTime &now);
    void write(const std::vector<DeletedNoteEntry> &entries);

    QString m_fileName;
    // The sections in the file, all written by this program while it runs; none known before
    // the file is first read.
    int m_sections = -1;
};
