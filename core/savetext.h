#pragma once

#include <QString>

// "save as...": one note's text as a plain text file.

// The name the save dialog proposes: the caption as a file name in the program's folder,
// or in the documents folder when the program's folder cannot be written. A caption that
// is no plain file name (a path separator, "." or "..", a NUL, too long) proposes
// untitledText alone, so a caption never steers the file into another folder.
QString savePreset(const QString &programFolder, const QString &documentsFolder, const QString &captstr,
                   const QString &untitledText);

// Writes the text (line breaks CR LF) and one CR LF after it, UTF-8. An existing file is
// replaced only once the new content is complete. False when the file could not be written.
bool writeTextFile(const QString &fileName, const QString &text);
