#pragma once

#include "core/import/importednote.h"

#include <QString>

// The readers of the other programs' stores. Each only reads: it never writes, moves or
// locks what it reads, so that the program may go on running meanwhile. A store it cannot
// make sense of is refused whole; a part of one that it cannot read is left out and counted.

// xpad's folder ($XDG_CONFIG_HOME/xpad): a pair of files a pad, info-* and content-*, and
// the colours and font of pads that follow the default style in default-style.
Imported readXpad(const QString &folder);

// KNotes through Akonadi's SQLite database (akonadi.db): the text of each note as a mail,
// its colours, place, size and alarm as Akonadi's attributes of the note. A note whose mail
// Akonadi keeps outside its database is looked for in notesMaildir.
Imported readAkonadiNotes(const QString &databaseFile, const QString &notesMaildir);
// KNotes' maildir alone ($XDG_DATA_HOME/notes): the text of each note, nothing more.
Imported readNotesMaildir(const QString &folder);
// The older KNotes' calendar file (notes.ics), with the display file of each note in the
// folder "notes" beside it.
Imported readKNotesCalendar(const QString &file);

// Linux Mint's Sticky (notes.json, or a backup of it).
Imported readMintSticky(const QString &file);
// indicator-stickynotes' one file.
Imported readIndicatorStickynotes(const QString &file);

// A folder of plain text and Markdown files, a note each, or one such file.
Imported readTextFiles(const QString &path);
