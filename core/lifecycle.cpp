#include "core/lifecycle.h"

#include "core/appstate.h"
#include "core/notestore.h"
#include "core/questiontexts.h"
#include "core/questions.h"
#include "core/recovery.h"
#include "core/settings.h"
#include "core/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QtDebug>

namespace {
QString lockPath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(dir);
    return dir + QStringLiteral("/quillos.lock");
}

bool syncStore(AppState &state)
{
    const bool written = state.store.sync();
    if (!written)
        qWarning("could not write the settings store %s", qPrintable(state.store.fileName()));
    return written;
}
} // namespace

void writeAll(const AppState &state, SettingsStore &store)
{
    SaveSettings(state, store);
    SaveNotes(state, store);
}

bool saveAll(AppState &state)
{
    writeAll(state, state.store);
    const bool written = syncStore(state);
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
        state.questions.ask(storeNotWrittenMessage(state.settings.language, QDir::toNativeSeparators(state.store.fileName())));
    return written;
}

void writeProgramPath(AppState &state)
{
    state.store.save(settingsSection, QStringLiteral("path"), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    syncStore(state);
}

SingleInstance::SingleInstance()
    : m_lock(lockPath())
{
    // The lock is held for the whole run, so it is never stale while its owner lives;
    // a lock whose owner died is taken over at once.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::acquire()
{
    return m_lock.tryLock(0);
}
