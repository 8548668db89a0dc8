#pragma once

#include <QString>

// Starting with the desktop session: an autostart entry of the user's own,
// $XDG_CONFIG_HOME/autostart/<the program's desktop id>.desktop, that runs the program
// at login. Nothing else of the desktop's autostart is touched.

QString loginStartEntryPath();

// The entry is there and not hidden (a desktop's own settings may hide it).
bool startsAtLogin();

// Writes the entry that starts `program` (an absolute path), or removes it. False when
// that could not be done: a folder or file that cannot be written, or a program path that
// an entry cannot hold.
bool setStartAtLogin(bool on, const QString &program);
