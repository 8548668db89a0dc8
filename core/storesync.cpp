#include "core/storesync.h"

#include "core/appstate.h"
#include "core/clock.h"
#include "core/notestore.h"
#include "core/privatefile.h"
#include "core/settings.h"
#include "core/settingsstore.h"
#include "core/storednotes.h"
#include "core/uitext.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Bigger than any store this program writes; a file beyond it is not read whole.
constexpr qint64 largestStore = 64 * 1024 * 1024;

// Stamps are kept to the second, as they are stored: a copy of a note made from a stamp in
// memory must get the same identity as one made from the stamp read back.
QDateTime nowOf(const Clock &clock)
{
    return QDateTime::fromSecsSinceEpoch(clock.now().toSecsSinceEpoch(), Qt::UTC);
}

// None when the file cannot be read.
std::optional<QByteArray> readFile(const QString &fileName)
{
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Asked for more than the file holds, the read would take memory for the whole limit
    // on every save.
    QByteArray bytes = file.read(std::min(file.size(), largestStore));
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QByteArray contents(const QString &fileName)
{
    return readFile(fileName).value_or(QByteArray());
}

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// What a note's values are, in 16 bytes: enough to tell a window's change, where a copy of
// the values would hold every note's text a second time. Taken from the values as they are
// in memory, which is cheap beside writing each as text; the text's length comes first, so
// that no two notes' values run together into the same bytes.
QByteArray valuesDigest(const NoteRecord &record)
{
    // Never written or compared outside this run: the quickest digest the toolkit has.
    QCryptographicHash hash(QCryptographicHash::Md5);
    const auto add = [&hash](const auto &value) {
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&value), sizeof value));
    };
    add(record.text.size());
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(record.text.constData()),
                                record.text.size() * qsizetype(sizeof(QChar))));
    for (const std::optional<double> &number : {record.left, record.top, record.height, record.width}) {
        add(number.has_value());
        add(number.value_or(0));
    }
    for (const qint16 number : {record.oldheight, record.ringearly, record.reoccur})
        add(number);
    add(record.date);
    add(record.time);
    for (const bool flag : {record.hasrung, record.visible, record.ontop, record.allworkspaces})
        add(flag);
    for (const std::optional<qint16> &colour : {record.backcolor, record.forecolor})
        add(colour.value_or(-1));
    return hash.result();
}

// A copy kept for the next merge, the user's alone like the store.
void keep(const QString &fileName, const QByteArray &bytes)
{
    if (!writePrivateFile(fileName, bytes, FollowLink::No))
        qWarning("cannot keep %s", qPrintable(fileName));
}

NoteSet readCopy(const QString &fileName, ReadNotes *known = nullptr)
{
    return QFile::exists(fileName) ? readNoteSet(SettingsStore(fileName), known) : NoteSet();
}

// A file that is damaged, or holds neither settings nor notes (empty, something else written
// over it), is no store: what it lacks was not deleted.
bool isStore(const SettingsStore &store)
{
    return store.clean()
           && (store.sections().contains(settingsSection)
               || !storedNotePositions(store, std::numeric_limits<int>::max()).isEmpty());
}

// The store's memory holds the set's notes in place of its own.
void putNotes(SettingsStore &store, const NoteSet &set)
{
    for (int position : storedNotePositions(store, std::numeric_limits<int>::max()))
        store.deleteSection(noteSection(position));
    int position = 0;
    for (const StoredNote &note : set.notes)
        writeNote(store, ++position, note.record);
    store.save(settingsSection, totalKey, QString::number(position));
    labelNotes(store, set);
}

// What the next write leaves of the store's sections other than the notes' is what is there
// outside now; the notes' are written anew from the windows.
void takeOtherSections(SettingsStore &store, const SettingsStore &outside)
{
    const auto others = [](QStringList sections) {
        sections.removeIf([](const QString &name) { return name == deletedNotesSection || notePosition(name); });
        return sections;
    };
    const QStringList there = others(outside.sections());
    for (const QString &name : others(store.sections()))
        if (!there.contains(name))
            store.deleteSection(name);
    for (const QString &name : there) {
        store.deleteSection(name);
        for (const QString &key : outside.keys(name))
            store.save(name, key, outside.get(name, key, QString()));
    }
}

// The files a sync tool leaves beside the store when two machines changed it at once:
// "quillo32.sync-conflict-….ini", "quillo32 (conflicted copy …).ini" and the like.
QStringList conflictCopies(const QString &storeFile)
{
    const QFileInfo store(storeFile);
    QStringList folders{store.absolutePath()};
    const QString target = store.canonicalFilePath();
    if (!target.isEmpty() && !folders.contains(QFileInfo(target).absolutePath()))
        folders.append(QFileInfo(target).absolutePath());
    const QString stem = store.completeBaseName();
    QStringList copies;
    // Matched by hand: a name filter is a regular expression, whose library costs half a
    // megabyte of memory at every start.
    for (const QString &folder : std::as_const(folders)) {
        for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files)) {
            const QString name = file.fileName();
            if (name.startsWith(stem, Qt::CaseInsensitive) && name.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive)
                && name.contains(QLatin1String("conflict"), Qt::CaseInsensitive))
                copies.append(file.absoluteFilePath());
        }
    }
    return copies;
}

// A name in "conflicts" beside the file, not yet taken there; none when no folder of the
// user's alone can stand there.
QString asideName(const QString &fileName, const QString &name)
{
    QDir folder(QFileInfo(fileName).absolutePath());
    if (!makePrivateFolder(folder.filePath(QStringLiteral("conflicts")))) {
        qWarning("no folder \"conflicts\" of the user's alone beside %s", qPrintable(fileName));
        return {};
    }
    QString target = folder.filePath(QStringLiteral("conflicts/") + name);
    for (int n = 2; QFile::exists(target); ++n)
        target = folder.filePath(QStringLiteral("conflicts/%1.%2").arg(name).arg(n));
    return target;
}

// Into "conflicts" beside it; a copy is never deleted. False when it stays where it is.
bool putAside(const QString &copy)
{
    const QString target = asideName(copy, QFileInfo(copy).fileName());
    if (!target.isEmpty() && QFile::rename(copy, target)) {
        qInfo("moved the conflict copy %s to %s", qPrintable(copy), qPrintable(target));
        return true;
    }
    qWarning("cannot move the conflict copy %s aside", qPrintable(copy));
    return false;
}

// The same notes under the same identities, and the same deletions: what this program last
// wrote, only with other settings (the program's folder, written at every start), is no
// change of the notes, and no sign that the other machine has seen it.
bool sameNotes(const NoteSet &a, const NoteSet &b)
{
    return a.deleted.keys() == b.deleted.keys()
           && std::equal(a.notes.begin(), a.notes.end(), b.notes.begin(), b.notes.end(),
                         [](const StoredNote &x, const StoredNote &y) {
                             return x.id == y.id && sameContent(x.record, y.record);
                         });
}

} // namespace

StoreSync::StoreSync(AppState &state, const QString &stateFolder)
    : m_state(state)
{
    const QString store = QFileInfo(state.store.fileName()).absoluteFilePath();
    const QString name = QString::fromLatin1(digest(store.toUtf8()).toHex().left(16));
    m_folder = stateFolder + QStringLiteral("/quillos/") + name;
    makePrivateFolder(m_folder);
    m_settle.setSingleShot(true);
    m_settle.setInterval(300);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        watch();
        if (m_state.running())
            mergeOutside();
    });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
}

QString StoreSync::defaultStateFolder()
{
    const QString set = qEnvironmentVariable("XDG_STATE_HOME");
    return QDir::isAbsolutePath(set) ? set : QDir::homePath() + QStringLiteral("/.local/state");
}

namespace {
QString basePath(const QString &folder)
{
    return folder + QStringLiteral("/base.ini");
}
QString writtenPath(const QString &folder)
{
    return folder + QStringLiteral("/written.ini");
}
QString parentsPath(const QString &folder)
{
    return folder + QStringLiteral("/parents.ini");
}
} // namespace

void StoreSync::startUp(bool recovered)
{
    const QByteArray disk = contents(m_state.store.fileName());
    m_seen = digest(disk);
    for (const StoredNote &parent : readCopy(parentsPath(m_folder)).notes)
        m_parents.insert(parent.id, parent.record);
    // With no version read before, the store as it is now is the one in common.
    if (!QFile::exists(basePath(m_folder)))
        keep(basePath(m_folder), disk);
    // The store as this program last wrote it, byte for byte, needs no reading: the common
    // case, kept cheap for a start with many notes.
    bool merged = false;
    // Notes taken from the recovery copy of a run that never wrote may lack what the store
    // got since it was read.
    const bool wrote = QFile::exists(writtenPath(m_folder));
    if ((wrote || recovered) && QFileInfo(m_state.store.fileName()).isFile()
        && (!wrote || m_seen != digest(contents(writtenPath(m_folder))))) {
        const SettingsStore outside = SettingsStore::fromText(disk);
        const NoteSet set = readNoteSet(outside, &m_read);
        if (!isStore(outside) || !sameNotes(set, written())) {
            // The notes here are the last ones written, or the work the recovery copy kept.
            if (isStore(outside)) {
                if (!recovered)
                    putNotes(m_state.store, written());
                m_pending.add(merge(set, false));
                readOutside(set, disk);
            } else {
                // Nothing of it is known: the settings too are those last written.
                if (!recovered) {
                    m_state.store.copyFrom(SettingsStore(writtenPath(m_folder)));
                    LoadSettings(m_state);
                }
                setAside(m_state.store.fileName(), disk, m_pending);
            }
            merged = true;
        }
    }
    mergeConflictCopies(m_pending);
    if (merged || m_pending.changesHere())
        m_state.notes.setTotal(m_state.store.get(settingsSection, totalKey, QStringLiteral("0")).toInt());
    m_loading = readNoteSet(m_state.store, &m_read);
    deriveIdentities(m_loading);
}

void StoreSync::notesLoaded(NoteWindows &windows)
{
    const NoteSet loaded = std::exchange(m_loading, {});
    m_deletedHere = loaded.deleted;
    // A note may have been moved onto the screen as it loaded: what it shows is in step.
    for (int slot = 1; slot <= m_state.notes.total() && slot <= int(loaded.notes.size()); ++slot)
        adopt(slot, loaded.notes[std::size_t(slot - 1)]);
    m_windows = &windows;
    tell(m_pending);
    m_pending = {};
    watch();
}

void StoreSync::adopt(int slot, const StoredNote &stored)
{
    const NoteEntry *note = m_state.notes.entry(slot);
    const NoteRecord &shown = note ? note->record : stored.record;
    const QByteArray values = valuesDigest(shown);
    // A window shows its place in whole pixels, and on the screen: what it will write is a
    // version of its own, made from the one stored.
    StoredNote inStep = stored;
    if (shown != stored.record && !sameContent(shown, stored.record)) {
        inStep.record = shown;
        inStep.history = madeFrom(stored);
        if (!stored.id.isEmpty())
            m_parents.insert(inStep.history.first(), stored.record);
    } else if (const auto was = m_ledger.constFind(slot); was != m_ledger.constEnd() && !stored.history.isEmpty()) {
        // A version made anew from the one in step before; a note in step as it was, the
        // most common, names no version, which costs a digest of its values.
        const StoredNote &before = was->storedAtSync;
        if (!before.id.isEmpty() && (before.stamp != stored.stamp || before.record != stored.record)
            && stored.history.first() == before.version())
            m_parents.insert(stored.history.first(), before.record);
    }
    const quint64 revision = note ? note->revision : 0;
    m_state.notes.setId(slot, stored.id);
    m_ledger.insert(slot, {QDateTime(), values, revision, values, revision, inStep});
}

NoteSet StoreSync::here()
{
    const QDateTime now = nowOf(m_state.clock);
    NoteSet set;
    for (int slot = 1; slot <= m_state.notes.total(); ++slot) {
        if (!m_state.notes.entry(slot))
            continue;
        auto entry = m_ledger.find(slot);
        if (entry == m_ledger.end()) {
            entry = m_ledger.insert(slot, {});
            if (m_state.notes.entry(slot)->id.isEmpty())
                m_state.notes.setId(slot, newNoteId());
        }
        const NoteEntry *note = m_state.notes.entry(slot);
        if (note->deleted) {
            if (!entry->storedAtSync.id.isEmpty() && !m_deletedHere.contains(note->id))
                m_deletedHere.insert(note->id, now);
            continue;
        }
        // Most notes did not change since the last look: the table's revision says so
        // without a look at their values.
        if (note->revision != entry->revisionSeen) {
            // A deletion elsewhere wins only over changes made before it: the stamp is the
            // last change, as near as the looks at the table tell it.
            const QByteArray values = valuesDigest(note->record);
            if (values != entry->valuesSeen) {
                entry->valuesSeen = values;
                entry->changedAt = now;
            }
            entry->revisionSeen = note->revision;
        }
        if (note->revision == entry->revisionAtSync || entry->valuesSeen == entry->valuesAtSync) {
            set.notes.push_back(entry->storedAtSync);
            continue;
        }
        if (!entry->storedAtSync.id.isEmpty())
            set.earlier.insert(entry->storedAtSync.version(), entry->storedAtSync.record);
        set.notes.push_back({note->id, entry->changedAt, note->record, madeFrom(entry->storedAtSync)});
    }
    boundDeletions(m_deletedHere, now);
    set.deleted = m_deletedHere;
    set.earlier.insert(m_parents);
    return set;
}

QStringList StoreSync::madeFrom(const StoredNote &earlier)
{
    if (earlier.id.isEmpty())
        return {};
    QStringList versions = QStringList{earlier.version()} + earlier.history;
    versions.resize(std::min<qsizetype>(versions.size(), historyKept));
    return versions;
}

MergeResult StoreSync::merge(const NoteSet &outside, bool conflictCopy)
{
    NoteSet mine = m_windows ? here() : readNoteSet(m_state.store);
    if (!m_windows)
        mine.earlier = m_parents;
    MergeResult result = mergeNotes(base(), written(), mine, outside, nowOf(m_state.clock),
                                    conflictCopy ? Outside::ConflictCopy : Outside::Store);
    if (m_windows)
        apply(result, mine);
    else
        putNotes(m_state.store, result.merged);
    return result;
}

void StoreSync::apply(const MergeResult &result, const NoteSet &mine)
{
    QHash<QString, int> slotOf;
    slotOf.reserve(m_ledger.size());
    for (auto it = m_ledger.cbegin(); it != m_ledger.cend(); ++it)
        if (const NoteEntry *note = m_state.notes.entry(it.key()))
            slotOf.insert(note->id, it.key());
    const NoteIndex mineById(mine);
    const NoteIndex mergedById(result.merged);
    for (const auto &[was, now] : result.renamed) {
        const int slot = slotOf.take(was);
        slotOf.insert(now, slot);
        adopt(slot, *mergedById.find(now));
    }
    const QSet<QString> takenOver(result.takenOver.begin(), result.takenOver.end());
    // Only the notes whose values change are shown anew; the others only learn their
    // version's new name.
    for (const StoredNote &stored : result.merged.notes) {
        const int slot = slotOf.value(stored.id);
        const StoredNote *before = mineById.find(stored.id);
        if (!slot || !before)
            continue;
        if (takenOver.contains(stored.id)) {
            m_windows->takeOver(slot, stored.record);
            adopt(slot, stored);
        } else if (before->history != stored.history || !before->sameVersion(stored)) {
            adopt(slot, stored);
        }
    }
    for (const QString &id : result.removed) {
        m_windows->remove(slotOf.value(id));
        m_ledger.remove(slotOf.value(id));
    }
    for (const StoredNote &stored : result.added)
        adopt(m_windows->add(stored.record), stored);
    m_deletedHere = result.merged.deleted;
}

void StoreSync::mergeOutside()
{
    if (!m_windows)
        return;
    const QString file = m_state.store.fileName();
    SyncReport told;
    // A store that went away is no deletion of every note: the next write makes it again.
    // One that cannot be read now is looked at again at its next change.
    const std::optional<QByteArray> disk = readFile(file);
    if (const QByteArray seen = disk ? digest(*disk) : m_seen; seen != m_seen) {
        m_seen = seen;
        const SettingsStore outside = SettingsStore::fromText(*disk);
        if (!isStore(outside)) {
            setAside(file, *disk, told);
        } else {
            const NoteSet set = readNoteSet(outside, &m_read);
            if (!sameNotes(set, written())) {
                told.add(merge(set, false));
                readOutside(set, *disk);
            }
            takeOtherSections(m_state.store, outside);
        }
    }
    mergeConflictCopies(told);
    tell(told);
}

void StoreSync::mergeConflictCopies(SyncReport &told)
{
    for (const QString &copy : conflictCopies(m_state.store.fileName())) {
        const std::optional<QByteArray> bytes = readFile(copy);
        // A copy that could not be moved aside is merged once, not at every save.
        if (!bytes || m_stuck.contains(digest(*bytes)))
            continue;
        const SettingsStore store = SettingsStore::fromText(*bytes);
        if (isStore(store))
            told.add(merge(readNoteSet(store, &m_read), true));
        else
            told.setAside.append(copy);
        if (!putAside(copy))
            m_stuck.insert(digest(*bytes));
    }
}

void StoreSync::setAside(const QString &file, const QByteArray &bytes, SyncReport &told)
{
    qWarning("%s is no store of Quillos: it changes nothing", qPrintable(file));
    if (const QString copy = asideName(file, QFileInfo(file).fileName() + QStringLiteral(".unreadable"));
        !copy.isEmpty())
        keep(copy, bytes);
    told.setAside.append(file);
}

void StoreSync::label(SettingsStore &store)
{
    const NoteSet set = here();
    labelNotes(store, set);
    // What the notes written were made from, for a run that starts from them after a kill
    // (the store's or the recovery copy's): kept under their versions' names.
    NoteSet parents;
    for (auto it = set.earlier.cbegin(); it != set.earlier.cend(); ++it)
        parents.notes.push_back({it.key(), QDateTime(), it.value(), {}});
    SettingsStore kept = SettingsStore::fromText(QByteArray());
    putNotes(kept, parents);
    keep(parentsPath(m_folder), kept.text());
}

QString StoreSync::idOf(int slot)
{
    const NoteEntry *note = m_state.notes.entry(slot);
    if (!note)
        return {};
    if (note->id.isEmpty())
        m_state.notes.setId(slot, newNoteId());
    return m_state.notes.entry(slot)->id;
}

void StoreSync::restored(int slot, const QString &id, const QDateTime &deletedAt)
{
    // The slot it was deleted from in this run, if any, no longer tells the deletion: its
    // entry goes, and the next look gives that slot a nameless one.
    for (int other = 1; other <= m_state.notes.total(); ++other) {
        const NoteEntry *note = m_state.notes.entry(other);
        if (other != slot && note && note->deleted && note->id == id) {
            m_ledger.remove(other);
            m_state.notes.setId(other, QString());
        }
    }
    // The deletion as told may be later than the one the note was kept with: told at the
    // next write, or merged from another machine.
    QDateTime deleted = deletedAt;
    if (const auto told = m_deletedHere.constFind(id); told != m_deletedHere.constEnd())
        deleted = std::max(deleted, *told);
    m_deletedHere.remove(id);
    // Its values as the window shows them are seen now: the stamp stays until they change.
    const NoteEntry *note = m_state.notes.entry(slot);
    if (!note)
        return;
    Entry restoredNote;
    restoredNote.changedAt =
        std::max(nowOf(m_state.clock), QDateTime::fromSecsSinceEpoch(deleted.toSecsSinceEpoch() + 1, Qt::UTC));
    restoredNote.valuesSeen = valuesDigest(note->record);
    restoredNote.revisionSeen = note->revision;
    m_ledger.insert(slot, restoredNote);
    m_state.notes.setId(slot, id);
}

const NoteSet &StoreSync::base()
{
    if (!m_base)
        m_base = readCopy(basePath(m_folder), &m_read);
    return *m_base;
}

const NoteSet &StoreSync::written()
{
    if (!m_written)
        m_written = readCopy(writtenPath(m_folder), &m_read);
    return *m_written;
}

void StoreSync::storeWritten()
{
    const NoteSet set = here();
    std::size_t next = 0;
    for (int slot = 1; slot <= m_state.notes.total(); ++slot)
        if (m_state.notes.live(slot) && next < set.notes.size())
            adopt(slot, set.notes[next++]);
    const QByteArray bytes = contents(m_state.store.fileName());
    m_seen = digest(bytes);
    m_written = set;
    keep(writtenPath(m_folder), bytes);
    // Only the versions the notes were last made from are still asked for.
    QSet<QString> parents;
    for (const Entry &entry : std::as_const(m_ledger))
        parents.insert(entry.storedAtSync.history.value(0));
    m_parents.removeIf([&parents](const auto &kept) { return !parents.contains(kept.key()); });
    if (m_baseToKeep) {
        keep(basePath(m_folder), *m_baseToKeep);
        m_baseToKeep.reset();
    }
}

void StoreSync::readOutside(const NoteSet &set, const QByteArray &bytes)
{
    m_base = set;
    m_baseToKeep = bytes;
}

void StoreSync::tell(const SyncReport &told)
{
    if (!m_windows || !told.worthTelling())
        return;
    qInfo("%s", qPrintable(mergedMessage(Language::English, told)));
    m_windows->tell(mergedMessage(m_state.settings.language(), told));
}

void StoreSync::watch()
{
    const QString file = m_state.store.fileName();
    const QStringList paths{file, QFileInfo(file).absolutePath()};
    for (const QString &path : paths)
        if (QFileInfo::exists(path) && !m_watcher.files().contains(path) && !m_watcher.directories().contains(path))
            m_watcher.addPath(path);
}

void SyncReport::add(const MergeResult &merged)
{
    changed += merged.takenOver.size();
    added += qsizetype(merged.added.size());
    removed += merged.removed.size();
    doubled += merged.doubled;
}

QString mergedMessage(Language language, const SyncReport &told)
{
    const int copies = told.doubled;
    const auto count = [](qsizetype n) { return QString::number(n); };
    QString text;
    if (told.changesHere() || copies > 0)
        text = UiText("Quillos took over changes made elsewhere: %1 changed, %2 new, %3 deleted.",
                      "Quillos hat Änderungen von anderswo übernommen: %1 geändert, %2 neu, %3 gelöscht.")
                   .in(language)
                   .arg(count(told.changed), count(told.added - copies), count(told.removed));
    for (const QString &file : told.setAside)
        text += (text.isEmpty() ? QString() : QStringLiteral(" "))
                + UiText("%1 holds no Quillos that can be read; it changed nothing and is kept in \"conflicts\".",
                         "%1 enthält keine lesbaren Quillos; es hat nichts geändert und liegt nun in \"conflicts\".")
                      .in(language)
                      .arg(QDir::toNativeSeparators(file));
    if (copies > 0)
        text += UiText(" %1 changed both here and elsewhere are now kept twice.",
                       " %1 hier und anderswo geänderte Quillos sind nun zweimal da.")
                    .in(language)
                    .arg(copies);
    return text;
}
