#include "core/appstate.h"

AppState::AppState(SettingsStore &store, Clock &clock, Questions &questions, Sound &sound)
    : store(store)
    , clock(clock)
    , questions(questions)
    , sound(sound)
{
}

Note *AppState::note(int slot) const
{
    if (slot < 1 || static_cast<std::size_t>(slot) >= notes.size())
        return nullptr;
    return notes[static_cast<std::size_t>(slot)].get();
}

void AppState::growNoteTable()
{
    if (total >= 0 && notes.size() < static_cast<std::size_t>(total) + 1)
        notes.resize(static_cast<std::size_t>(total) + 1);
}

void AppState::changed()
{
    if (recovery && running())
        recovery->changed();
}
