#pragma once

#include <QLockFile>

class AppState;
class SettingsStore;

// What "save all" writes, the settings and then the notes, into a store's memory.
void writeAll(const AppState &state, SettingsStore &store);
// "save all": the settings, then the notes; false when the store could not be written.
bool saveAll(AppState &state);
// "save all" on the user's behalf: a store that could not be written is told to the user.
bool saveAllOrTell(AppState &state);

// Records the folder the program runs from under "path".
void writeProgramPath(AppState &state);

// One copy of the program per user. A copy that crashed does not leave it held.
class SingleInstance
{
public:
    SingleInstance();
    bool acquire();

private:
    QLockFile m_lock;
};
