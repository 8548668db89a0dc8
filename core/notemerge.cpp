#include "core/notemerge.h"

#include "core/notestore.h"

#include <QCryptographicHash>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

QByteArray contentKey(const NoteRecord &record)
{
    QByteArray key;
    for (const auto &[name, value] : noteValues(record))
        key += value.toUtf8() + '\0';
    return key;
}

QByteArray stampKey(const QDateTime &stamp)
{
    return stamp.isValid() ? stamp.toUTC().toString(Qt::ISODate).toUtf8() : QByteArray();
}

// A note stored without a stamp changed before any that has one.
qint64 secondsOf(const QDateTime &stamp)
{
    return stamp.isValid() ? stamp.toSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

// Of two versions changed apart, the later; equal stamps are told apart by content, so
// that both machines pick the same one.
bool later(const StoredNote &a, const StoredNote &b)
{
    if (secondsOf(a.stamp) != secondsOf(b.stamp))
        return secondsOf(a.stamp) > secondsOf(b.stamp);
    return contentKey(a.record) > contentKey(b.record);
}

QString uuidOf(const QByteArray &seed)
{
    return QUuid::createUuidV5(QUuid(), seed).toString(QUuid::WithoutBraces);
}

// The version that lost the identity, kept as a note of its own under an identity that
// every machine meeting the same two versions derives alike.
StoredNote asCopy(StoredNote note)
{
    note.id = uuidOf(note.id.toUtf8() + '\0' + note.version().toLatin1());
    note.history.clear();
    return note;
}

// The note keeps knowing the given versions as older ones of its own.
void remember(StoredNote &note, const QStringList &versions)
{
    const QString own = note.version();
    for (const QString &version : versions)
        if (note.history.size() < historyKept && version != own && !note.history.contains(version))
            note.history.append(version);
}

// Identities for outside notes that have none (a store written by an older program): that
// of a note here with the same values, else one derived from their values. A note that
// such a program changed is not told from a new one: both versions stay.
void identify(NoteSet &outside, const NoteSet &here)
{
    QSet<QString> taken;
    for (const StoredNote &note : outside.notes)
        taken.insert(note.id);
    QMultiHash<QByteArray, const StoredNote *> hereByContent;
    for (const StoredNote &note : here.notes)
        if (!taken.contains(note.id))
            hereByContent.insert(contentKey(note.record), &note);
    for (StoredNote &note : outside.notes) {
        if (!note.id.isEmpty())
            continue;
        for (const StoredNote *same : hereByContent.values(contentKey(note.record))) {
            if (!taken.contains(same->id)) {
                note = *same;
                taken.insert(note.id);
                break;
            }
        }
    }
    deriveIdentities(outside);
}

// Which of two versions of one note stays.
enum class Pick { Mine, Theirs, Both };

// What this side last had in common with the store, for writers that keep no history: a
// version outside that this side knew is no change there; the note here is unchanged when it
// is the one last read (or last written, for a note the store did not have when read).
struct Common {
    QStringList outside;
    QString here;
};

Pick pick(const StoredNote &mine, const StoredNote &theirs, const Common &common)
{
    const QString mineVersion = mine.version();
    const QString theirVersion = theirs.version();
    if (mineVersion == theirVersion || mine.history.contains(theirVersion) || common.outside.contains(theirVersion))
        return Pick::Mine;
    // Unchanged here, the note takes a change made outside by a writer that keeps no
    // history, unless that change is older. One that keeps it would have named this version.
    if (theirs.history.contains(mineVersion)
        || (theirs.history.isEmpty() && common.here == mineVersion && secondsOf(theirs.stamp) >= secondsOf(mine.stamp)))
        return Pick::Theirs;
    if (mine.record.text == theirs.record.text)
        return later(mine, theirs) ? Pick::Mine : Pick::Theirs;
    return Pick::Both;
}

Common commonVersions(const QString &id, const NoteIndex &base, const NoteIndex &written)
{
    Common common;
    const StoredNote *read = base.find(id);
    const StoredNote *wrote = written.find(id);
    for (const StoredNote *known : {read, wrote})
        if (known)
            common.outside.append(known->version());
    if (read || wrote)
        common.here = (read ? read : wrote)->version();
    return common;
}

bool deletedSince(const QMap<QString, QDateTime> &deleted, const StoredNote &note)
{
    const auto it = deleted.constFind(note.id);
    return it != deleted.constEnd() && secondsOf(*it) > secondsOf(note.stamp);
}

} // namespace

QString StoredNote::version() const
{
    const QByteArray digest =
        QCryptographicHash::hash(stampKey(stamp) + '\0' + contentKey(record), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.left(4).toHex());
}

NoteIndex::NoteIndex(const NoteSet &set)
    : m_set(set)
{
    m_notes.reserve(qsizetype(set.notes.size()));
    for (const StoredNote &note : set.notes)
        m_notes.insert(note.id, &note);
}

bool sameContent(const NoteRecord &a, const NoteRecord &b)
{
    return noteValues(a) == noteValues(b);
}

void deriveIdentities(NoteSet &set)
{
    QHash<QByteArray, int> seen;
    for (StoredNote &note : set.notes) {
        if (!note.id.isEmpty())
            continue;
        const QByteArray content = contentKey(note.record);
        note.id = uuidOf(content + '\0' + QByteArray::number(seen[content]++));
    }
}

QString newNoteId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void boundDeletions(QMap<QString, QDateTime> &deleted, const QDateTime &now)
{
    const QDateTime oldest = now.addDays(-deletionsKeptDays);
    deleted.removeIf([&oldest](const auto &entry) { return entry.value() < oldest; });
    if (deleted.size() <= deletionsKeptMost)
        return;
    QList<QDateTime> times = deleted.values();
    std::sort(times.begin(), times.end(), std::greater<>());
    const QDateTime cut = times[deletionsKeptMost - 1];
    deleted.removeIf([&cut](const auto &entry) { return entry.value() < cut; });
}

namespace {

// One merge, note by note: the notes on both sides first, then those on one side only.
class Merge
{
public:
    Merge(const NoteSet &base, const NoteSet &written, const NoteSet &here, const NoteSet &outside)
        : m_base(base)
        , m_written(written)
        , m_here(here)
        , m_outside(outside)
    {
    }

    MergeResult run(const QDateTime &now)
    {
        const std::vector<StoredNote> &here = m_here.set().notes;
        const NoteSet &outside = m_outside.set();
        // The notes on both sides are settled first: a note only here may turn out to be one
        // of them. The order here stays.
        std::vector<std::optional<StoredNote>> settled(here.size());
        for (std::size_t i = 0; i < here.size(); ++i)
            if (const StoredNote *theirs = m_outside.find(here[i].id))
                settled[i] = onBothSides(here[i], *theirs);
        for (std::size_t i = 0; i < here.size(); ++i) {
            if (settled[i])
                keep(*settled[i]);
            else
                onlyHere(here[i], outside.deleted);
        }
        std::vector<StoredNote> newHere = std::exchange(m_copies, {});
        for (const StoredNote &theirs : outside.notes)
            if (!m_here.find(theirs.id))
                newHere.push_back(theirs);
        for (const StoredNote &note : newHere)
            comeIn(note);
        mergeDeletions(now);
        return std::move(m_result);
    }

private:
    StoredNote onBothSides(const StoredNote &mine, const StoredNote &theirs)
    {
        StoredNote kept = mine;
        switch (pick(mine, theirs, commonVersions(mine.id, m_base, m_written))) {
        case Pick::Mine:
            if (mine.version() == theirs.version())
                remember(kept, theirs.history);
            break;
        case Pick::Theirs:
            kept = theirs;
            remember(kept, QStringList{mine.version()});
            if (!sameContent(mine.record, theirs.record))
                m_result.takenOver.append(mine.id);
            break;
        case Pick::Both: {
            const bool mineWins = later(mine, theirs);
            const StoredNote &loser = mineWins ? theirs : mine;
            kept = mineWins ? mine : theirs;
            remember(kept, QStringList{loser.version()});
            m_copies.push_back(asCopy(loser));
            if (!mineWins)
                m_result.takenOver.append(mine.id);
            ++m_result.doubled;
            break;
        }
        }
        m_onBothSides.insert(contentKey(kept.record));
        return kept;
    }

    void onlyHere(const StoredNote &mine, const QMap<QString, QDateTime> &deletedOutside)
    {
        // A note here whose values came from outside under the identity both sides know
        // (an older program's note, named by a side that knew no better) is that note.
        const QByteArray content = contentKey(mine.record);
        if (deletedSince(deletedOutside, mine) || m_onBothSides.contains(content)) {
            m_result.removed.append(mine.id);
            return;
        }
        m_onlyHere.insert(content, m_result.merged.notes.size());
        keep(mine);
    }

    // A note not here before: made outside, or the rival version of one changed on both sides.
    void comeIn(const StoredNote &note)
    {
        const NoteSet &here = m_here.set();
        if (m_present.contains(note.id) || deletedSince(here.deleted, note)
            || deletedSince(m_outside.set().deleted, note))
            return; // both machines made the same copy already, or it was deleted since
        const QByteArray content = contentKey(note.record);
        if (m_onBothSides.contains(content))
            return;
        // The same note under two identities, each derived by a side that did not know the
        // other's: both sides keep the smaller one.
        if (const auto same = m_onlyHere.constFind(content); same != m_onlyHere.constEnd()) {
            StoredNote &kept = m_result.merged.notes[*same];
            m_onlyHere.erase(same);
            if (note.id < kept.id) {
                m_result.renamed.append({kept.id, note.id});
                m_present.remove(kept.id);
                m_present.insert(note.id);
                kept.id = note.id;
            }
            return;
        }
        keep(note);
        m_result.added.push_back(note);
    }

    void keep(const StoredNote &note)
    {
        m_result.merged.notes.push_back(note);
        m_present.insert(note.id);
    }

    // Every deletion of either side travels on, but for the notes that outlived it.
    void mergeDeletions(const QDateTime &now)
    {
        QMap<QString, QDateTime> &deleted = m_result.merged.deleted;
        deleted = m_here.set().deleted;
        const QMap<QString, QDateTime> &outside = m_outside.set().deleted;
        for (auto it = outside.cbegin(); it != outside.cend(); ++it)
            if (!deleted.contains(it.key()) || deleted.value(it.key()) < it.value())
                deleted.insert(it.key(), it.value());
        for (const QString &id : std::as_const(m_present))
            deleted.remove(id);
        boundDeletions(deleted, now);
    }

    const NoteIndex m_base;
    const NoteIndex m_written;
    const NoteIndex m_here;
    const NoteIndex m_outside;
    MergeResult m_result;
    std::vector<StoredNote> m_copies;
    QSet<QString> m_present;
    QSet<QByteArray> m_onBothSides;
    QHash<QByteArray, std::size_t> m_onlyHere;
};

} // namespace

MergeResult mergeNotes(NoteSet base, NoteSet written, const NoteSet &here, NoteSet outside, const QDateTime &now)
{
    // The copies this program kept give a note stored without identity the one it was loaded with.
    deriveIdentities(base);
    deriveIdentities(written);
    identify(outside, here);
    return Merge(base, written, here, outside).run(now);
}
