#pragma once

// The program starts at login through its autostart entry. A session manager that saved
// it at logout would start a second copy beside that entry at the next login, so the
// program never lets itself be saved into a session.
void keepOutOfSavedSessions();

// Started by a session manager restoring a session saved by an earlier version.
bool restartedBySession();
