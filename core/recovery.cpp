#include "core/recovery.h"

#include "core/appstate.h"
#include "core/lifecycle.h"
#include "core/settings.h"
#include "core/settingsstore.h"
#include "core/uitext.h"

#include <QFile>
#include <QtDebug>

RecoverySnapshot::RecoverySnapshot(AppState &state, std::chrono::milliseconds delay)
    : m_state(state)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delay);
    connect(&m_timer, &QTimer::timeout, this, &RecoverySnapshot::write);
}

QString RecoverySnapshot::fileName() const
{
    return recoveryFileName(m_state.store);
}

bool RecoverySnapshot::restore()
{
    if (!QFile::exists(fileName()))
        return false;
    const SettingsStore snapshot(fileName());
    // Every copy this program writes has the note count; a file without it is no copy of
    // ours, and taking it would leave the notes of the store unseen.
    if (snapshot.get(settingsSection, totalKey, QString()).isEmpty()) {
        qWarning("ignoring the recovery file %s: it holds no notes", qPrintable(fileName()));
        return false;
    }
    m_state.store.copyFrom(snapshot);
    return true;
}

void RecoverySnapshot::changed()
{
    if (!m_timer.isActive())
        m_timer.start();
}

bool RecoverySnapshot::write()
{
    m_timer.stop();
    // The store's settings hold what "save all" leaves alone there (the overview's place,
    // "path"); the note sections are all written anew.
    SettingsStore snapshot(fileName());
    snapshot.copyFrom(m_state.store, settingsSection);
    writeAll(m_state, snapshot);
    const bool written = snapshot.sync();
    if (!written)
        qWarning("could not write the recovery file %s", qPrintable(fileName()));
    return written;
}

void RecoverySnapshot::discard()
{
    m_timer.stop();
    QFile::remove(fileName());
}

QString recoveredMessage(Language language)
{
    return UiText("Quillos did not end properly last time. The Quillos are restored as they were "
                  "a few seconds before.",
                  "Quillos wurde zuletzt nicht richtig beendet. Die Quillos sind wiederhergestellt, "
                  "wie sie wenige Sekunden vorher waren.")
        .in(language);
}
