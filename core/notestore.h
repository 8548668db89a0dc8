#pragma once

#include "core/note.h"

class AppState;
class SettingsStore;

QString noteSection(int position);

// One stored note: a missing key gives its default, a value that does not convert is
// left out as the note record says.
NoteRecord readNote(const SettingsStore &store, int position);
void writeNote(SettingsStore &store, int position, const NoteRecord &note);

// Rewrites every note section from the note table, numbered 1, 2, 3 … without gaps and
// without the deleted notes.
void SaveNotes(AppState &state);
