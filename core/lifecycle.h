#pragma once

#include "core/language.h"

#include <QLocale>
#include <QLockFile>
#include <QStringList>
#include <memory>

class AppState;
class SettingsStore;

// What "save all" writes, the settings and then the notes, into a store's memory.
void writeAll(const AppState &state, SettingsStore &store);
// The file of the recovery copy, beside the store: the store's file name with ".recovery"
// after it.
QString recoveryFileName(const SettingsStore &store);
// "save all": the settings, then the notes; false when the store could not be written.
bool saveAll(AppState &state);
// "save all" on the user's behalf: a store that could not be written is told to the user.
bool saveAllOrTell(AppState &state);
// The shut-down's "save all". Only an "Exit" the user chose tells of a store that could not
// be written; an end the system asked for never waits on anyone: the recovery copy keeps
// the work, the log says why, and the next start takes the copy.
bool saveAtShutDown(AppState &state);

// Start-up's look at the store. One that is there but cannot be read is left alone, and the
// program with it: that is told, in the language of the last run's recovery copy when there
// is one (the store's own is unknown), else in English, and nothing is written, not even a
// recovery copy. False when the program must end.
bool storeReadableOrTell(AppState &state);

// The program has never run for this user: there is neither a store nor a recovery copy of
// one. Ask before anything is written; the first start writes the store at once.
bool firstStart(const SettingsStore &store);

// A first start speaks the desktop's language, German to a German desktop and English to
// any other, and puts it into the store, which the first start writes.
void takeDesktopLanguage(AppState &state, const QLocale &desktop);

// Records the folder the program runs from under "path".
void writeProgramPath(AppState &state);

// One copy of the program per user. A copy that crashed does not leave it held.
class SingleInstance
{
public:
    // The lock goes into the first folder that can hold it: the user's runtime folder, else
    // a private folder of the user's among the temporary files.
    SingleInstance();
    // Folders the user alone may write, first choice first; one that is missing is made so.
    explicit SingleInstance(const QStringList &folders);

    // False only when another copy holds the lock. A lock that cannot be made anywhere
    // (every folder read-only) is no other copy: the program runs without it, and logs it.
    bool acquire();
    // The lock file held; empty when none is.
    QString lockFile() const;
    // A running process holds the lock: a copy that runs, or one still starting.
    bool takenByAnyone() const;

private:
    QStringList m_folders;
    std::unique_ptr<QLockFile> m_lock;
};
