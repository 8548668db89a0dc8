#include "core/storesync.h"

#include "core/appstate.h"
#include "core/clock.h"
#include "core/notestore.h"
#include "core/privatefile.h"
#include "core/settings.h"
#include "core/settingsstore.h"
#include "core/uitext.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <limits>
#include <utility>

namespace {

const QString deletedSection = QStringLiteral("Deleted Quillos");
const QString idKey = QStringLiteral("id");
const QString stampKey = QStringLiteral("stamp");
// Bigger than any store this program writes; a file beyond it is not read whole.
constexpr qint64 largestStore = 64 * 1024 * 1024;

// Stamps are kept to the second, as they are stored: a copy of a note made from a stamp in
// memory must get the same identity as one made from the stamp read back.
QDateTime nowOf(const Clock &clock)
{
    return QDateTime::fromSecsSinceEpoch(clock.now().toSecsSinceEpoch(), Qt::UTC);
}

QString stampText(const QDateTime &stamp)
{
    return stamp.toUTC().toString(Qt::ISODate);
}

QDateTime stampOf(const QString &text)
{
    QDateTime stamp = QDateTime::fromString(text, Qt::ISODate);
    return stamp.isValid() ? stamp.toUTC() : QDateTime();
}

QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    // Asked for more than the file holds, the read would take memory for the whole limit
    // on every save.
    return file.read(std::min(file.size(), largestStore));
}

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// What a note's values are, in 32 bytes: enough to tell a change, where a copy of the values
// would hold every note's text a second time. Each value's length comes before it, so that
// no two notes' values run together into the same bytes.
QByteArray valuesDigest(const NoteRecord &record)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const auto &[name, value] : noteValues(record)) {
        const qint64 length = value.size();
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&length), sizeof length));
        hash.addData(
            QByteArrayView(reinterpret_cast<const char *>(value.constData()), value.size() * qsizetype(sizeof(QChar))));
    }
    return hash.result();
}

// A copy kept for the next merge, the user's alone like the store.
void keep(const QString &fileName, const QByteArray &bytes)
{
    if (!writePrivateFile(fileName, bytes, FollowLink::No))
        qWarning("cannot keep %s", qPrintable(fileName));
}

// The store's file as it is on disk, to read apart from the store: the toolkit shares one
// memory between every reader of the same file, and would show changes not yet written.
class Snapshot
{
public:
    explicit Snapshot(const QByteArray &bytes)
    {
        QFile file(m_dir.filePath(QStringLiteral("store.ini")));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    SettingsStore store() const { return SettingsStore(m_dir.filePath(QStringLiteral("store.ini"))); }

private:
    QTemporaryDir m_dir;
};

NoteSet readCopy(const QString &fileName)
{
    return QFile::exists(fileName) ? readNoteSet(SettingsStore(fileName)) : NoteSet();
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

// Into "conflicts" beside it, under a name not yet taken there; a copy is never deleted.
void putAside(const QString &copy)
{
    const QFileInfo info(copy);
    QDir folder(info.absolutePath());
    makePrivateFolder(folder.filePath(QStringLiteral("conflicts")));
    QString target = folder.filePath(QStringLiteral("conflicts/") + info.fileName());
    for (int n = 2; QFile::exists(target); ++n)
        target = folder.filePath(QStringLiteral("conflicts/%1.%2").arg(info.fileName()).arg(n));
    if (QFile::rename(copy, target))
        qInfo("merged the conflict copy %s and moved it to %s", qPrintable(copy), qPrintable(target));
    else
        qWarning("cannot move the conflict copy %s aside", qPrintable(copy));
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

void addUp(MergeResult &told, const MergeResult &more)
{
    told.takenOver += more.takenOver;
    told.removed += more.removed;
    told.added.insert(told.added.end(), more.added.begin(), more.added.end());
    told.doubled += more.doubled;
}

} // namespace

NoteSet readNoteSet(const SettingsStore &store)
{
    NoteSet set;
    const int count = store.get(settingsSection, totalKey, QStringLiteral("0")).toInt();
    for (int position : storedNotePositions(store, count)) {
        const QString section = noteSection(position);
        set.notes.push_back({store.get(section, idKey, QString()), stampOf(store.get(section, stampKey, QString())),
                             readNote(store, position)});
    }
    for (const QString &id : store.keys(deletedSection))
        if (const QDateTime when = stampOf(store.get(deletedSection, id, QString())); when.isValid())
            set.deleted.insert(id, when);
    return set;
}

void labelNotes(SettingsStore &store, const NoteSet &set)
{
    int position = 0;
    for (const StoredNote &note : set.notes) {
        const QString section = noteSection(++position);
        store.save(section, idKey, note.id);
        store.save(section, stampKey, stampText(note.stamp));
    }
    store.deleteSection(deletedSection);
    for (auto it = set.deleted.begin(); it != set.deleted.end(); ++it)
        store.save(deletedSection, it.key(), stampText(it.value()));
}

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
QString basePath(const QString &folder) { return folder + QStringLiteral("/base.ini"); }
QString writtenPath(const QString &folder) { return folder + QStringLiteral("/written.ini"); }
} // namespace

void StoreSync::startUp(bool recovered)
{
    const QByteArray disk = contents(m_state.store.fileName());
    m_seen = digest(disk);
    // With no version read before, the store as it is now is the one in common.
    if (!QFile::exists(basePath(m_folder)))
        keep(basePath(m_folder), disk);
    // The store as this program last wrote it, byte for byte, needs no reading: the common
    // case, kept cheap for a start with many notes.
    bool merged = false;
    if (QFile::exists(writtenPath(m_folder)) && QFileInfo(m_state.store.fileName()).isFile()
        && m_seen != digest(contents(writtenPath(m_folder)))) {
        const Snapshot onDisk(disk);
        const NoteSet outside = readNoteSet(onDisk.store());
        if (!sameNotes(outside, written())) {
            // The notes here are the last ones written, or the work the recovery copy kept.
            if (!recovered)
                putNotes(m_state.store, written());
            m_pending = merge(outside);
            m_base = outside;
            keep(basePath(m_folder), disk);
            merged = true;
        }
    }
    mergeConflictCopies(m_pending);
    if (merged || m_pending.changesHere())
        m_state.setTotal(m_state.store.get(settingsSection, totalKey, QStringLiteral("0")).toInt());
    m_loading = readNoteSet(m_state.store);
}

void StoreSync::notesLoaded(NoteWindows &windows)
{
    const NoteSet loaded = std::exchange(m_loading, {});
    m_deletedHere = loaded.deleted;
    for (int slot = 1; slot <= m_state.total() && slot <= int(loaded.notes.size()); ++slot) {
        StoredNote stored = loaded.notes[std::size_t(slot - 1)];
        if (stored.id.isEmpty())
            stored.id = derivedNoteId(slot, stored.record);
        adopt(slot, stored);
    }
    m_windows = &windows;
    tell(m_pending);
    m_pending = {};
    watch();
}

void StoreSync::adopt(int slot, const StoredNote &stored)
{
    const Note *note = m_state.note(slot);
    m_ledger.insert(slot, {stored.id, QDateTime(), note ? valuesDigest(note->record()) : QByteArray(), stored});
}

NoteSet StoreSync::here()
{
    const QDateTime now = nowOf(m_state.clock);
    NoteSet set;
    for (int slot = 1; slot <= m_state.total(); ++slot) {
        const Note *note = m_state.note(slot);
        if (!note)
            continue;
        auto entry = m_ledger.find(slot);
        if (entry == m_ledger.end())
            entry = m_ledger.insert(slot, {newNoteId(), QDateTime(), {}, {}});
        if (note->isDeleted()) {
            if (!entry->storedAtSync.id.isEmpty() && !m_deletedHere.contains(entry->id))
                m_deletedHere.insert(entry->id, now);
            continue;
        }
        const NoteRecord record = note->record();
        if (valuesDigest(record) == entry->valuesAtSync) {
            set.notes.push_back(entry->storedAtSync);
            continue;
        }
        if (!entry->changedAt.isValid())
            entry->changedAt = now;
        set.notes.push_back({entry->id, entry->changedAt, record});
    }
    boundDeletions(m_deletedHere, now);
    set.deleted = m_deletedHere;
    return set;
}

MergeResult StoreSync::merge(const NoteSet &outside)
{
    const NoteSet mine = m_windows ? here() : readNoteSet(m_state.store);
    MergeResult result = mergeNotes(base(), written(), mine, outside, nowOf(m_state.clock));
    if (m_windows)
        apply(result);
    else
        putNotes(m_state.store, result.merged);
    return result;
}

void StoreSync::apply(const MergeResult &result)
{
    QMap<QString, int> slotOf;
    for (auto it = m_ledger.begin(); it != m_ledger.end(); ++it)
        slotOf.insert(it->id, it.key());
    for (const QString &id : result.takenOver) {
        const StoredNote *stored = result.merged.find(id);
        m_windows->takeOver(slotOf.value(id), stored->record);
        adopt(slotOf.value(id), *stored);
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
    MergeResult told;
    // A store that went away is no deletion of every note: the next write makes it again.
    if (QFileInfo(file).isFile()) {
        const QByteArray disk = contents(file);
        if (digest(disk) != m_seen && SettingsStore(file).readable()) {
            const Snapshot onDisk(disk);
            const SettingsStore outside = onDisk.store();
            const NoteSet set = readNoteSet(outside);
            if (!sameNotes(set, written())) {
                told = merge(set);
                m_base = set;
                keep(basePath(m_folder), disk);
            }
            // What the next write leaves of the store's other sections is what is there now.
            m_state.store.copyFrom(outside);
            m_seen = digest(disk);
        }
    }
    mergeConflictCopies(told);
    tell(told);
}

void StoreSync::mergeConflictCopies(MergeResult &told)
{
    for (const QString &copy : conflictCopies(m_state.store.fileName())) {
        addUp(told, merge(readNoteSet(SettingsStore(copy))));
        putAside(copy);
    }
}

void StoreSync::label(SettingsStore &store)
{
    labelNotes(store, here());
}

const NoteSet &StoreSync::base()
{
    if (!m_base)
        m_base = readCopy(basePath(m_folder));
    return *m_base;
}

const NoteSet &StoreSync::written()
{
    if (!m_written)
        m_written = readCopy(writtenPath(m_folder));
    return *m_written;
}

void StoreSync::storeWritten()
{
    const NoteSet set = here();
    std::size_t next = 0;
    for (int slot = 1; slot <= m_state.total(); ++slot) {
        const Note *note = m_state.note(slot);
        if (note && !note->isDeleted() && next < set.notes.size())
            adopt(slot, set.notes[next++]);
    }
    const QByteArray bytes = contents(m_state.store.fileName());
    m_seen = digest(bytes);
    m_written = set;
    keep(writtenPath(m_folder), bytes);
}

void StoreSync::tell(const MergeResult &told)
{
    if (!m_windows || (!told.changesHere() && told.doubled == 0))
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

QString mergedMessage(Language language, const MergeResult &told)
{
    const int copies = told.doubled;
    const auto count = [](qsizetype n) { return QString::number(n); };
    QString text = UiText("Quillos took over changes made elsewhere: %1 changed, %2 new, %3 deleted.",
                          "Quillos hat Änderungen von anderswo übernommen: %1 geändert, %2 neu, %3 gelöscht.")
                       .in(language)
                       .arg(count(told.takenOver.size()), count(qsizetype(told.added.size()) - copies),
                            count(told.removed.size()));
    if (copies > 0)
        text += UiText(" %1 changed both here and elsewhere are now kept twice.",
                       " %1 hier und anderswo geänderte Quillos sind nun zweimal da.")
                    .in(language)
                    .arg(copies);
    return text;
}
