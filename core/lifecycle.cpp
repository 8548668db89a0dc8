#include "core/lifecycle.h"

#include "core/appstate.h"
#include "core/convert.h"
#include "core/notestore.h"
#include "core/questions.h"
#include "core/questiontexts.h"
#include "core/settings.h"
#include "core/settingsstore.h"
#include "core/storesync.h"
#include "core/uitext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString lockName = QStringLiteral("quillos.lock");

// The lock of a copy that crashed names a process that is gone.
bool processRuns(qint64 pid)
{
#ifdef Q_OS_UNIX
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
#else
    return pid > 0;
#endif
}

// The name of the program a process runs; empty where the system does not tell it.
QString programOf(qint64 pid)
{
    QString name = QFileInfo(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget()).fileName();
    // A copy still runs after its program was replaced on disk, by an update.
    name.remove(QLatin1String(" (deleted)"));
    return name;
}

// The lock names a copy of this program that runs. One whose process is gone, whose number
// another program has been given since, or that another program left there, holds
// nothing: it would keep the program from ever starting.
bool namesRunningCopy(const QString &lockFile)
{
    qint64 pid = 0;
    QString program;
    if (!QLockFile(lockFile).getLockInfo(&pid, nullptr, &program) || !processRuns(pid))
        return false;
    const QString running = programOf(pid);
    return running.isEmpty() || (running == program && running == programOf(QCoreApplication::applicationPid()));
}

// The user's own folder among the temporary files, for when the runtime folder is missing
// or read-only: the temporary folder is shared by every user, so the folder is named after
// the user and taken only when the user alone may use it. None when the temporary folder
// is missing too.
QString privateTempFolder()
{
    const QString temp = QDir::tempPath();
    if (temp.isEmpty())
        return {};
#ifdef Q_OS_UNIX
    return temp + QStringLiteral("/quillos-") + QString::number(::geteuid());
#else
    return temp + QStringLiteral("/quillos");
#endif
}

// Makes the folder if it is missing; true when it is a folder, not a link, owned by the
// user and closed to everyone else.
bool isPrivateFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    struct stat st = {};
    return ::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
           && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
#else
    return QDir().mkpath(folder);
#endif
}

bool syncStore(AppState &state)
{
    const bool written = state.store.sync();
    if (!written)
        qWarning("could not write the settings store %s", qPrintable(state.store.fileName()));
    return written;
}
} // namespace

QString recoveryFileName(const SettingsStore &store)
{
    return store.fileName() + QStringLiteral(".recovery");
}

void writeAll(const AppState &state, SettingsStore &store)
{
    SaveSettings(state, store);
    SaveNotes(state, store);
    if (state.sync)
        state.sync->label(store);
}

bool saveAll(AppState &state)
{
    // What changed outside since the store was last read is merged, never written over.
    if (state.sync)
        state.sync->mergeOutside();
    writeAll(state, state.store);
    const bool written = syncStore(state);
    if (written && state.sync)
        state.sync->storeWritten();
    if (state.recovery) {
        // A store that could not be written leaves the copy as the only one of this work.
        if (written)
            state.recovery->discard();
        else
            state.recovery->write();
    }
    return written;
}

bool saveAllOrTell(AppState &state)
{
    const bool written = saveAll(state);
    if (!written)
        state.questions.ask(
            storeNotWrittenMessage(state.settings.language(), QDir::toNativeSeparators(state.store.fileName())));
    return written;
}

bool saveAtShutDown(AppState &state)
{
    return state.exitChosen ? saveAllOrTell(state) : saveAll(state);
}

bool storeReadableOrTell(AppState &state)
{
    if (state.store.readable())
        return true;
    const QString fileName = QDir::toNativeSeparators(state.store.fileName());
    qWarning("the settings store %s cannot be read; it is left as it is", qPrintable(fileName));
    const SettingsStore copy(recoveryFileName(state.store));
    const Language language =
        languageFromStored(toInt16(copy.get(settingsSection, QStringLiteral("language"), QString())).value_or(0));
    state.questions.ask(storeUnreadableMessage(language, fileName));
    return false;
}

bool firstStart(const SettingsStore &store)
{
    // A link to a store on a folder that is not there yet (a sync tool's) is a store all the same.
    const auto there = [](const QString &path) {
        const QFileInfo file(path);
        return file.exists() || file.isSymLink();
    };
    return !there(store.fileName()) && !there(recoveryFileName(store));
}

void takeDesktopLanguage(AppState &state, const QLocale &desktop)
{
    state.settings.setLanguage(desktop.language() == QLocale::German ? Language::German : Language::English);
    state.store.save(settingsSection, QStringLiteral("language"), state.settings.storedText("language"));
}

void writeProgramPath(AppState &state)
{
    const QString key = QStringLiteral("path");
    const QString path = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    // The same path again leaves the store as it is: a write at every start rewrites every
    // note, and a sync tool would carry each start to the other machines.
    if (state.store.contains(settingsSection, key) && state.store.get(settingsSection, key, QString()) == path)
        return;
    state.store.save(settingsSection, key, path);
    syncStore(state);
}

SingleInstance::SingleInstance()
    : SingleInstance([] {
        // The runtime folder is none when it is unfit and so is the toolkit's stand-in for it.
        QStringList folders{QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), privateTempFolder()};
        folders.removeAll(QString());
        return folders;
    }())
{
}

SingleInstance::SingleInstance(const QStringList &folders)
    : m_folders(folders)
{
}

bool SingleInstance::acquire()
{
    m_lock.reset();
    for (const QString &folder : std::as_const(m_folders)) {
        const QString shown = QDir::toNativeSeparators(folder);
        if (!isPrivateFolder(folder)) {
            qWarning("no single-instance lock in %s: it is no folder of the user's alone", qPrintable(shown));
            continue;
        }
        auto lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + lockName);
        // The lock is held for the whole run, so it is never stale while its owner lives;
        // a lock whose owner died is taken over at once.
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError && !namesRunningCopy(lock->fileName()))
            lock->removeStaleLockFile();
        if (lock->isLocked() || lock->tryLock(0)) {
            m_lock = std::move(lock);
            return true;
        }
        if (lock->error() == QLockFile::LockFailedError)
            return false;
        qWarning("the single-instance lock cannot be made in %s", qPrintable(shown));
    }
    qWarning("running without a single-instance lock: no folder can hold it");
    return true;
}

QString SingleInstance::lockFile() const
{
    return m_lock ? m_lock->fileName() : QString();
}

bool SingleInstance::takenByAnyone() const
{
    for (const QString &folder : std::as_const(m_folders)) {
        if (namesRunningCopy(folder + QLatin1Char('/') + lockName))
            return true;
    }
    return false;
}
