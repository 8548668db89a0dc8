/*
 * Brings notes back in two ways: one by one from a bin of deleted notes, or together from one
 * day's copy of the store. Either list opens in a window held in m_open, and opening one closes
 * the other. The window hands back a string, a note id or an ISO date, and the handler connected
 * to it turns that into records for the host's addStoredNote. State changes and alarms follow once
 * the notes are in. Apart from this, a timer that rearms itself keeps the daily copies going after
 * startBackups().
 */
#include "tray/wayback.h"

#include "core/appstate.h"
#include "core/caption.h"
#include "core/clock.h"
#include "core/settingsstore.h"
#include "core/storesync.h"
#include "core/texts.h"
#include "overview/frmrestore.h"

#include <QFileInfo>
#include <QLocale>
#include <QWidget>
#include <algorithm>

namespace {

constexpr UiText recentlyDeletedTitle{"recently deleted", "zuletzt gelöscht"};
constexpr UiText backupsTitle{"restore from a backup", "aus einer Sicherung wiederherstellen"};
constexpr UiText deletedAtText{"%1 (deleted %2)", "%1 (gelöscht %2)"};
constexpr UiText backupRestoredText{"%1 notes of the backup of %2 are back; the others were here already.",
                                    "%1 Quillos der Sicherung vom %2 sind zurück; die anderen waren schon da."};

// The state folder of the store, as the sync keeps it; without one (tests), beside the store.
QString folderOf(const AppState &state)
{
    return state.sync ? state.sync->copyFolder() : QFileInfo(state.store.fileName()).absolutePath();
}

} // namespace

// m_bin and m_backups build their paths from m_folder, so the class must go on declaring it before
// them: members are initialised in the order of declaration.
Wayback::Wayback(AppState &state, WaybackHost &host, QWidget *parent)
    : QObject(parent)
    , m_state(state)
    , m_host(host)
    , m_parent(parent)
    , m_folder(folderOf(state))
    , m_bin(m_folder + QStringLiteral("/deleted.ini"))
    , m_backups(m_folder + QStringLiteral("/backups"), state.store.fileName())
{
    m_backupLook.setObjectName(QStringLiteral("backuplook"));
    // The timer is both a member and a child. It is destroyed as a member first and leaves the
    // child list then, so QObject does not delete it again.
    m_backupLook.setParent(this);
    m_backupLook.setSingleShot(true);
    connect(&m_backupLook, &QTimer::timeout, this, &Wayback::lookForBackup);
}

// Must run while the slot still holds its note, as the record is read from there; an empty slot
// leaves the bin as it was.
void Wayback::keep(int slot)
{
    const NoteEntry *note = m_state.notes.entry(slot);
    if (!note)
        return;
    const QString id = m_state.sync ? m_state.sync->idOf(slot) : newNoteId();
    const QDateTime now = m_state.clock.now();
    m_bin.add({id, now.toUTC(), m_state.notes.entry(slot)->record}, now);
    listDeleted();
}

void Wayback::showRecentlyDeleted()
{
    if (m_open)
        m_open->close();
    m_open = new frmrestore("frmdeleted", recentlyDeletedTitle, m_state.settings.language(), m_parent);
    m_open->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_open, &frmrestore::restoreRequested, this, &Wayback::restoreDeleted);
    listDeleted();
    m_open->show();
}

void Wayback::listDeleted()
{
    // m_open may be null or hold the list of backups. Filling that one here would send note ids to
    // restoreBackup(), which expects dates.
    if (!m_open || m_open->objectName() != QLatin1String("frmdeleted"))
        return;
    const Language language = m_state.settings.language();
    QList<frmrestore::Entry> entries;
    for (const DeletedNoteEntry &entry : m_bin.entries(m_state.clock.now())) {
        const QString caption = noteCaption(m_state.settings, entry.record.text);
        const QString when = QLocale().toString(entry.deletedAt.toLocalTime(), QLocale::ShortFormat);
        // Both values go in with one call, so a caption that itself contains "%2" stays as
        // written.
        entries.append({deletedAtText.in(language).arg(caption, when), entry.id});
    }
    m_open->setEntries(entries);
}

void Wayback::restoreDeleted(const QString &id)
{
    std::optional<DeletedNoteEntry> entry = m_bin.take(id, m_state.clock.now());
    if (!entry)
        return;
    // Back where it was, and in sight: it is what the user just asked for.
    NoteRecord record = entry->record;
    record.visible = true;
    // A note here may go by its identity again: one changed elsewhere after the deletion
    // comes back by itself. The one put back is then a note of its own.
    const NoteSet notes = here();
    // Looked up before the note is added, so that only notes already here count.
    const bool idTaken = std::any_of(notes.notes.begin(), notes.notes.end(),
                                     [&entry](const StoredNote &note) { return note.id == entry->id; });
    const int slot = m_host.addStoredNote(record);
    if (m_state.sync && !idTaken)
        m_state.sync->restored(slot, entry->id, entry->deletedAt);
    m_state.changed();
    // An alarm that fell due meanwhile rings now, as missed, as it would at start.
    m_host.planAlarms();
    listDeleted();
}

void Wayback::chooseBackup()
{
    if (m_open)
        m_open->close();
    m_open = new frmrestore("frmbackups", backupsTitle, m_state.settings.language(), m_parent);
    m_open->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_open, &frmrestore::restoreRequested, this, &Wayback::restoreBackup);
    QList<frmrestore::Entry> entries;
    // The user sees the long local form, while the ISO form travels as the id, because
    // restoreBackup() parses exactly that.
    for (const QDate &day : m_backups.days())
        entries.append({QLocale().toString(day, QLocale::LongFormat), day.toString(Qt::ISODate)});
    m_open->setEntries(entries);
    m_open->show();
}

NoteSet Wayback::here() const
{
    NoteSet set;
    for (int slot = 1; slot <= m_state.notes.total(); ++slot)
        if (m_state.notes.live(slot))
            set.notes.push_back(
                {m_state.sync ? m_state.sync->idOf(slot) : QString(), {}, m_state.notes.live(slot)->record, {}});
    return set;
}

void Wayback::restoreBackup(const QString &day)
{
    const QDate date = QDate::fromString(day, Qt::ISODate);
    const QString file = m_backups.fileOf(date);
    if (m_open)
        m_open->close();
    if (!QFileInfo(file).isFile())
        return;
    // As notes of their own: the identities and stamps they had then would meet the
    // deletions made since.
    const std::vector<StoredNote> back = notesToRestore(readNoteSet(SettingsStore(file)), here());
    for (const StoredNote &note : back)
        m_host.addStoredNote(note.record);
    // With two notes to bring back, both are in before the state change and the alarm planning run
    // once. With none, both are skipped, but the message still appears and says 0.
    if (!back.empty()) {
        m_state.changed();
        m_host.planAlarms();
    }
    m_host.showTrayMessage(backupRestoredText.in(m_state.settings.language())
                               .arg(back.size())
                               .arg(QLocale().toString(date, QLocale::LongFormat)));
}

void Wayback::startBackups()
{
    lookForBackup();
}

void Wayback::lookForBackup()
{
    const QDateTime now = m_state.clock.now();
    m_backups.keep(now.date());
    // The timer fires once per start, so without this line no further day would be looked at.
    // Starting it again replaces a pending wait, so a second startBackups() adds no second timer.
    m_backupLook.start(msUntilBackupLook(now));
}
