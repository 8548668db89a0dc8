#pragma once

#include "core/note.h"
#include "core/palette.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// What a reader of another program's store gives: each note as a record of this program,
// with the identity the other program gave it, and what could not be read.

// The programs whose stores are read, and this program's own export.
enum class Peer { Xpad, KNotes, KNotesCalendar, MintSticky, IndicatorStickynotes, TextFiles, Quillos };

struct ImportedNote {
    // The other program's own name for the note, unique within its store; empty when it
    // has none, and the note is then known by its text.
    QString identity{};
    NoteRecord record{};
};

// Why a whole file or folder was refused.
enum class Refusal {
    Missing,    // nothing at the path
    Unreadable, // there, but it cannot be read
    Foreign,    // readable, but of no kind this program reads
    Damaged,    // of a kind it reads, but broken
};

struct Imported {
    Peer peer = Peer::TextFiles;
    QList<ImportedNote> notes{};
    // Parts of the store that could not be read and were left out: a note, or what a note
    // holds besides its text (its colours, its alarm).
    int skipped = 0;
    std::optional<Refusal> refused{};
    // What was wrong, as a reader can tell it ("line 3", "no table PimItemTable").
    QString detail{};

    static Imported refuse(Peer peer, Refusal why, const QString &detail = {})
    {
        Imported refused{.peer = peer, .refused = why, .detail = detail};
        return refused;
    }
};

// The pieces every reader shares.
namespace ImportRules {

// A store's file is never larger: anything bigger is no store of these programs.
inline constexpr qint64 largestFile = 64 * 1024 * 1024;
// The bytes of a regular file of at most largestFile; none for anything else (a folder, a
// pipe or a device, which reading could wait on for ever).
std::optional<QByteArray> readFileBytes(const QString &path);
// The first bytes of a regular file, to tell its kind; empty for anything else.
QByteArray fileStart(const QString &path, qint64 size);
// Text in UTF-8 without NUL, as every store here holds it; none for other bytes.
std::optional<QString> utf8Text(const QByteArray &bytes);

// The most a note holds, its line breaks counted as two characters.
inline constexpr qsizetype noteLength = 2000;
// The other programs place their notes in pixels of a screen of 96 dots an inch.
inline constexpr double twipsPerPixel = 15;

// Line breaks of any kind as the note keeps them (CR LF), the ends trimmed of blank lines.
QString noteLines(const QString &text);
// The title, when there is one, as the first line above the text.
QString withTitle(const QString &title, const QString &text);
// The text in pieces of at most noteLength, cut between lines where it can, else between
// words, never inside a line break or a character: nothing is lost.
QStringList notePieces(const QString &text);

// The palette's colour nearest to one of another program's (palettes.h has 16).
qint16 nearestPaletteIndex(const Rgb &color);
// "#rrggbb", "rgb(r,g,b)" or "r,g,b"; none for anything else.
std::optional<Rgb> parseColor(const QString &text);

// A record as a new note of this program gets it: shown, on every workspace, without an
// alarm, at the design size; the readers change what their program says.
NoteRecord newRecord();
void placeInPixels(NoteRecord &record, double x, double y, double width, double height);
// A place for the note of a store that keeps none, each a step below and right of the one before.
void placeInTurn(NoteRecord &record, qsizetype index);
// A one-time alarm at a moment; the record's other alarm fields as a new alarm has them.
void setAlarm(NoteRecord &record, const QDateTime &at);
// The background colour, and a text colour that reads on it unless the program gives one.
void setColors(NoteRecord &record, const Rgb &back, std::optional<Rgb> text = std::nullopt);
// The same with the palette's colour already chosen.
void setBackColor(NoteRecord &record, qint16 index, std::optional<Rgb> text = std::nullopt);

// Adds a note of the program's to the result: one record, or more when its text is
// longer than a note holds (each further one below the one before, its identity marked).
void addNote(Imported &imported, const QString &identity, const NoteRecord &record);

} // namespace ImportRules
