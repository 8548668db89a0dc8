#pragma once

#include <QString>

// "save as...": one note's text as a plain text file.

// Where the save dialog opens: the folder saved to last in this run, else the user's
// documents folder, else the home folder. Never the program's own folder, which is no place
// for the user's files (for an installed program, the folder of every program).
QString saveFolder(const QString &lastUsed);

// The name the save dialog proposes: the caption, without the dots that mark it as cut, as
// a text file in folder. A caption that makes no plain file name (a path separator, "." or
// "..", a NUL, too long) proposes untitledText instead, so a caption never steers the file
// into another folder.
QString savePreset(const QString &folder, const QString &captstr, const QString &untitledText);

// Writes the text as UTF-8 with LF line ends (the note breaks lines with CR LF) and one
// line end after its last line. An existing file is replaced only once the new content is
// complete. False when the file could not be written.
bool writeTextFile(const QString &fileName, const QString &text);
