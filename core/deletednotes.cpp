/*
 * Keeps recently deleted notes in a text file of numbered sections, from which one can be taken
 * back by its id. No list stays in memory between calls: entries and take read the file each time,
 * and only the number of its sections is remembered, in m_sections. add appends one section
 * without reading the file, unless that number is unknown or has reached twice the bound. read
 * parses the file, applies the bounds and rewrites it if anything was dropped. Lists in memory run
 * newest first, the file oldest first.
 */
#include "core/deletednotes.h"

#include "core/notemerge.h"
#include "core/notestore.h"
#include "core/privatefile.h"
#include "core/settingsstore.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <limits>

namespace {

// Writer and reader share these two keys: a section without either makes the whole file count as
// damaged, so renaming one would reject the files already written.
const QString idKey = QStringLiteral("id");
const QString deletedKey = QStringLiteral("deleted");
// Nothing this program writes comes near it: twice 2000 notes of 2000 characters.
constexpr qint64 largestBin = 64 * 1024 * 1024;

// A name beside the file that is not taken yet.
QString asideName(const QString &fileName)
{
    // Tries "x.damaged", then "x.damaged.2", "x.damaged.3" and so on, so files set aside earlier
    // keep their names.
    QString name = fileName + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = fileName + QStringLiteral(".damaged.%1").arg(n);
    return name;
}

} // namespace

void boundDeletedNotes(std::vector<DeletedNoteEntry> &entries, const QDateTime &now)
{
    const QDateTime oldest = now.addDays(-deletionsKeptDays);
    // An entry deleted exactly at the cutoff stays; only earlier ones go.
    std::erase_if(entries, [&oldest](const DeletedNoteEntry &entry) { return entry.deletedAt < oldest; });
    // The next two steps rest on this order: the first entry met for an id is its latest deletion,
    // and cutting the tail drops the oldest.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DeletedNoteEntry &a, const DeletedNoteEntry &b) { return a.deletedAt > b.deletedAt; });
    QSet<QString> seen;
    std::erase_if(entries, [&seen](const DeletedNoteEntry &entry) {
        const bool twice = seen.contains(entry.id);
        seen.insert(entry.id);
        return twice;
    });
    if (entries.size() > std::size_t(deletionsKeptMost))
        entries.resize(std::size_t(deletionsKeptMost));
}

QByteArray deletedNotesText(const std::vector<DeletedNoteEntry> &entries, int first)
{
    SettingsStore store = SettingsStore::fromText({});
    int position = first;
    for (const DeletedNoteEntry &entry : entries) {
        // The identity and time last: a file cut short anywhere in a section loses them, and
        // is known as damaged.
        writeNote(store, position, entry.record);
        store.save(noteSection(position), idKey, entry.id);
        // This form has no fractions of a second, so an entry read back has its time cut to whole
        // seconds.
        store.save(noteSection(position), deletedKey, entry.deletedAt.toUTC().toString(Qt::ISODate));
        ++position;
    }
    return store.text();
}

std::optional<std::vector<DeletedNoteEntry>> readDeletedNotes(const QByteArray &text)
{
    const SettingsStore store = SettingsStore::fromText(text);
    // Sections of no note (hand-written, another program's) are damage too.
    const QList<int> positions = storedNotePositions(store, std::numeric_limits<int>::max());
    if (!store.clean() || store.sections().size() != positions.size())
        return std::nullopt;
    std::vector<DeletedNoteEntry> entries;
    QHash<QString, std::size_t> kept;
    for (int position : positions) {
        const QString section = noteSection(position);
        const QString id = store.get(section, idKey, QString());
        const QDateTime deletedAt = QDateTime::fromString(store.get(section, deletedKey, QString()), Qt::ISODate);
        // One bad section rejects the whole text, not just its own note.
        if (id.isEmpty() || !deletedAt.isValid())
            return std::nullopt;
        entries.push_back({id, deletedAt.toUTC(), readNote(store.entries(section))});
    }
    return entries;
}

DeletedNotes::DeletedNotes(QString fileName)
    : m_fileName(std::move(fileName))
{
}

std::vector<DeletedNoteEntry> DeletedNotes::read(const QDateTime &now)
{
    QFile file(m_fileName);
    if (!file.exists()) {
        // Zero, unlike the initial -1, means known to be empty: the next add writes section 1
        // without reading first.
        m_sections = 0;
        return {};
    }
    std::optional<std::vector<DeletedNoteEntry>> read;
    // The size is checked before anything is loaded. A file that cannot be opened or is too large
    // leaves the result empty and is treated like a damaged one.
    if (file.open(QIODevice::ReadOnly) && file.size() <= largestBin)
        read = readDeletedNotes(file.readAll());
    file.close();
    if (!read) {
        const QString aside = asideName(m_fileName);
        if (QFile::rename(m_fileName, aside))
            qWarning("the recently deleted notes in %s cannot be read: kept as %s, the list starts empty",
                     qPrintable(m_fileName), qPrintable(aside));
        else
            qWarning("the recently deleted notes in %s cannot be read nor moved aside; the list starts empty",
                     qPrintable(m_fileName));
        m_sections = 0;
        return {};
    }
    std::vector<DeletedNoteEntry> entries = std::move(*read);
    const std::size_t inFile = entries.size();
    boundDeletedNotes(entries, now);
    // The count from before the bounds, because write changes it only on success: if the rewrite
    // fails, it still matches the file.
    m_sections = int(inFile);
    // Bounding reorders and removes but never adds, so an equal size means nothing was left out.
    if (entries.size() != inFile)
        write(entries);
    return entries;
}

std::vector<DeletedNoteEntry> DeletedNotes::entries(const QDateTime &now)
{
    return read(now);
}

void DeletedNotes::add(const DeletedNoteEntry &entry, const QDateTime &now)
{
    // The file stays within twice its bound however many notes go in a run.
    if (m_sections < 0 || m_sections >= 2 * deletionsKeptMost)
        read(now);
    // Numbering goes on from the last section: with 5 in the file, this one gets 6.
    const QByteArray section = deletedNotesText({entry}, m_sections + 1);
    if (appendPrivateFile(m_fileName, m_sections > 0 ? '\n' + section : section))
        ++m_sections;
    else
        qWarning("cannot keep the deleted note in %s", qPrintable(m_fileName));
}

std::optional<DeletedNoteEntry> DeletedNotes::take(const QString &id, const QDateTime &now)
{
    std::vector<DeletedNoteEntry> entries = read(now);
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&id](const DeletedNoteEntry &e) { return e.id == id; });
    if (found == entries.end())
        return std::nullopt;
    // Moved out before the erase, which invalidates the iterator.
    DeletedNoteEntry taken = std::move(*found);
    entries.erase(found);
    write(entries);
    return taken;
}

void DeletedNotes::write(const std::vector<DeletedNoteEntry> &entries)
{
    // Oldest first, as the file grows.
    std::vector<DeletedNoteEntry> oldestFirst(entries.rbegin(), entries.rend());
    if (writePrivateFile(m_fileName, deletedNotesText(oldestFirst), FollowLink::No))
        m_sections = int(entries.size());
    else
        qWarning("cannot keep the recently deleted notes in %s", qPrintable(m_fileName));
}
