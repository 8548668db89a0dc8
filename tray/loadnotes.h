#pragma once

#include <functional>

class AppState;
class frmmain;
class quillo;
struct NoteLook;
struct NoteRecord;

// Gives a note what a record holds (fields, text, place and size) and the look of every note.
void fillNote(quillo &note, const NoteRecord &stored, const AppState &state, const NoteLook &look);

// Brings back every stored note: its window, its tray list entry, shown or hidden as it
// was saved. Every record is read before the first window is made, and no event runs
// until the last note is in the table, so nothing the user or the system asks meanwhile
// finds the table half made: it waits until the loading is over.
// Only being told to end is heard at once (endRequested, asked between notes): loading
// stops and returns false. Nothing has changed then, so the store still holds every note.
bool LoadNotes(AppState &state, frmmain &main, const std::function<bool()> &endRequested = {});
