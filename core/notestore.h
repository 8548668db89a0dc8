#pragma once

#include "core/inifile.h"
#include "core/note.h"

#include <QList>
#include <QPair>
#include <optional>

class AppState;
class SettingsStore;

QString noteSection(int position);
// The position of the note whose section this is; none for any other section.
std::optional<int> notePosition(const QString &section);

// One stored note: a missing key gives its default, a value that does not convert is
// left out as the note record says.
// The positions 1..count whose sections exist, in ascending order. A count larger than the
// sections that are stored (a hand-edited or damaged "Total") makes no note of its own.
QList<int> storedNotePositions(const SettingsStore &store, int count);

NoteRecord readNote(const SettingsStore &store, int position);
// The same, from the keys and values of the note's section.
NoteRecord readNote(const QList<IniFile::Entry> &section);
// The keys of a note's section and their texts, in the order they are written.
QList<QPair<QLatin1String, QString>> noteValues(const NoteRecord &note);
void writeNote(SettingsStore &store, int position, const NoteRecord &note);

// Rewrites every note section from the note table, numbered 1, 2, 3 … without gaps and
// without the deleted notes.
void SaveNotes(const AppState &state, SettingsStore &store);
