#pragma once

#include "core/backups.h"
#include "core/deletednotes.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class AppState;
class frmrestore;
class QWidget;

// What a restore asks of the window that keeps the notes.
class WaybackHost
{
public:
    virtual ~WaybackHost() = default;
    // Makes a note of the record, shown when it says so; returns its slot.
    virtual int addStoredNote(const NoteRecord &record) = 0;
    virtual void planAlarms() = 0;
    virtual void showTrayMessage(const QString &text) = 0;
};

// The way back from a deletion: the recently deleted notes, which a restore puts back where
// they were, and a copy of the store kept each day, whose notes a restore adds to those here.
// Both are kept in the program's state folder for the store, outside the store's folder: a
// sync tool takes them to no other machine.
class Wayback : public QObject
{
public:
    // The lists open over `parent`, and go with it.
    Wayback(AppState &state, WaybackHost &host, QWidget *parent);

    // The note of a slot is being deleted: the bin keeps it.
    void keep(int slot);
    // The recently deleted notes, to restore one by one.
    void showRecentlyDeleted();
    // The copies by day, to restore the notes of one.
    void chooseBackup();
    // Keeps today's copy now, unless there is one, and each next day's as it comes.
    void startBackups();

    DeletedNotes &bin() { return m_bin; }
    const Backups &backups() const { return m_backups; }

private:
    void restoreDeleted(const QString &id);
    void restoreBackup(const QString &day);
    void lookForBackup();
    // The notes here with their identities, where the program knows them.
    NoteSet here() const;
    void listDeleted();

    AppState &m_state;
    WaybackHost &m_host;
    QWidget *m_parent;
    QString m_folder;
    DeletedNotes m_bin;
    Backups m_backups;
    QTimer m_backupLook;
    QPointer<frmrestore> m_open;
};
