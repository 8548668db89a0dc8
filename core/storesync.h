#pragma once

#include "core/language.h"
#include "core/notemerge.h"
#include "core/storednotes.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <limits>
#include <optional>

class AppState;
class SettingsStore;

// What a look at the store and its conflict copies brought, for the tray message.
struct SyncReport {
    qsizetype changed = 0;
    qsizetype added = 0; // the notes kept twice among them
    qsizetype removed = 0;
    int doubled = 0;
    // Files that held no store: set aside, they changed nothing.
    QStringList setAside;

    void add(const MergeResult &merged);
    bool changesHere() const { return changed > 0 || added > 0 || removed > 0; }
    bool worthTelling() const { return changesHere() || doubled > 0 || !setAside.isEmpty(); }
};

// The windows' side of a merge: the notes on the screen follow what came from outside.
class NoteWindows
{
public:
    virtual ~NoteWindows() = default;
    virtual void takeOver(int slot, const NoteRecord &record) = 0;
    virtual void remove(int slot) = 0;
    // Makes a note of the record; returns its slot.
    virtual int add(const NoteRecord &record) = 0;
    virtual void tell(const QString &message) = 0;
};

// Keeps the notes here and a store that other machines (a sync tool) may change in step.
// The store is never written over a change that has not been read: before every write
// what is there is merged first, and while the program runs a change is merged as it comes.
// What was last written and the last version read from the store are kept outside the
// store's folder, so that a start after the store was replaced behind the program's back
// still merges.
class StoreSync : public QObject
{
public:
    // The copies go into a folder of `stateFolder` named after the store.
    StoreSync(AppState &state, const QString &stateFolder);

    // $XDG_STATE_HOME, or ~/.local/state.
    static QString defaultStateFolder();

    // Start-up, before the notes load: a store that changed since this program last wrote
    // it is merged, into memory, with what was written (or the recovery copy taken). The
    // notes it then holds are read, with their identities, so that the store need not keep
    // what it read while the windows are made.
    void startUp(bool recovered);
    // The notes are loaded: slot n has the n-th stored note's identity. From now on changes
    // outside are taken over live, by the windows.
    void notesLoaded(NoteWindows &windows);

    // Merges the store if it changed outside since it was last read or written.
    void mergeOutside();
    // Gives the notes just written into a store's memory their identities.
    void label(SettingsStore &store);
    // The store has been written.
    void storeWritten();

    QString copyFolder() const { return m_folder; }

    // The identity the note of a slot goes by on every machine; a note not written yet gets
    // the one it will be written with.
    QString idOf(int slot);
    // A note deleted here has been put back, in `slot`: it goes by its old identity again, and
    // its stamp is later than its deletion, so that every machine that saw the deletion takes
    // it back; this one no longer tells the deletion.
    void restored(int slot, const QString &id, const QDateTime &deletedAt);

private:
    // What the sync knows of a slot of the note table.
    struct Entry {
        QDateTime changedAt; // when the values here were last seen to change since
        // The digest of the note's values when last in step, and when last looked at; the
        // revisions of the table they were taken at, which spare the digest of a note that
        // did not change.
        QByteArray valuesAtSync;
        quint64 revisionAtSync = std::numeric_limits<quint64>::max();
        QByteArray valuesSeen;
        quint64 revisionSeen = std::numeric_limits<quint64>::max();
        StoredNote storedAtSync;
    };
    NoteSet here();
    // The versions a note changed here was made from.
    static QStringList madeFrom(const StoredNote &earlier);
    // The slot is in step with the stored version, showing what the note table holds.
    void adopt(int slot, const StoredNote &stored);
    // Merges one outside version, the store's or a conflict copy's; the windows follow, or
    // the store's memory before they exist.
    MergeResult merge(const NoteSet &outside, bool conflictCopy);
    void apply(const MergeResult &result, const NoteSet &mine);
    void mergeConflictCopies(SyncReport &told);
    // A file that is no store is kept in "conflicts" for the user to look at.
    void setAside(const QString &file, const QByteArray &bytes, SyncReport &told);
    // The version of the store just merged is the last one read.
    void readOutside(const NoteSet &set, const QByteArray &bytes);
    void tell(const SyncReport &told);
    void watch();

    AppState &m_state;
    QString m_folder;
    NoteWindows *m_windows = nullptr;
    SyncReport m_pending; // merged at start, told once the windows are there
    NoteSet m_loading;    // the notes the store held at start, until they are loaded
    // The last version read from the store and the last one written, read from their copies
    // when first needed.
    const NoteSet &base();
    const NoteSet &written();
    std::optional<NoteSet> m_base;
    // What was read from the store, kept for the next run only once a write holds what it
    // merged: a run that ends before, by a crash, starts again from notes that never saw it.
    std::optional<QByteArray> m_baseToKeep;
    std::optional<NoteSet> m_written;
    QByteArray m_seen; // the digest of the store's file as last read or written
    QHash<int, Entry> m_ledger;
    QMap<QString, QDateTime> m_deletedHere;
    // Conflict copies merged that could not be moved aside, by digest.
    QSet<QByteArray> m_stuck;
    // The values of the versions the notes in step were made from, by version: what a
    // version from outside made from the same one changed beside a change here.
    QHash<QString, NoteRecord> m_parents;
    ReadNotes m_read;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};

// The tray message after a merge.
QString mergedMessage(Language language, const SyncReport &told);
