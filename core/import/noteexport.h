#pragma once

#include "core/import/importednote.h"

#include <QList>
#include <QString>
#include <QStringList>

// Every note out of the program, to be read by people and by this program again.

// One JSON file of every note with every value the store keeps of it, as the store writes
// it: {"format": "Quillos notes", "version": 1, "notes": [{"text": …, "left": …}, …]}.
QByteArray notesJson(const QList<NoteRecord> &notes);
// Reads such a file back, each note as the store would read it.
Imported readQuillosExport(const QString &file);
// Whether bytes are the start of such a file, told without reading it whole.
bool looksLikeQuillosExport(const QByteArray &head);

struct ExportedNote {
    NoteRecord record;
    QString captstr;
};
struct ExportResult {
    int written = 0;
    // The files that could not be written.
    QStringList failed;
};
// Writes each note's text as a UTF-8 file named by its caption as "save as..." names it
// (untitledText where the caption makes no file name), and the JSON file of all of them,
// into the folder. A file already there is never written over: the new one takes a number.
ExportResult exportNotes(const QString &folder, const QList<ExportedNote> &notes, const QString &untitledText);

// The name of the JSON file in the folder.
inline constexpr char exportJsonName[] = "quillos-notes.json";
