#include "core/notemerge.h"

#include "core/convert.h"
#include "core/notestore.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>

// What each merge decided for each note, for a developer's look at a run
// (QT_LOGGING_RULES="quillos.merge.debug=true").
Q_LOGGING_CATEGORY(mergeLog, "quillos.merge", QtWarningMsg)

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

// The identity of the note a version that lost its identity to another is kept as.
QString copyId(const QString &id, const QString &version)
{
    return uuidOf(id.toUtf8() + '\0' + version.toLatin1());
}

// The version that lost the identity, kept as a note of its own under an identity that
// every machine meeting the same two versions derives alike. It keeps the versions it was
// made from: an older one met later is the copy's.
StoredNote asCopy(StoredNote note)
{
    note.id = copyId(note.id, note.version());
    return note;
}

// In the history of the version that kept the identity, the one that lost it and is kept
// as a copy: not a version it was made from, so that one made from the loser elsewhere is
// known as a change of the copy. Older versions of the program read it as a version never met.
const QLatin1Char lostMark('~');

QString lost(const QString &version)
{
    return lostMark + version;
}

// The note keeps knowing the given versions as older ones of its own. The versions just
// met are the likeliest to be met again, in a copy the sync tool still holds: they come
// after the one the note was made from, and the oldest give way.
void remember(StoredNote &note, const QStringList &versions)
{
    if (versions == note.history)
        return;
    const QString own = note.version();
    QStringList learnt;
    for (const QString &version : versions)
        if (version != own && !note.history.contains(version) && !learnt.contains(version))
            learnt.append(version);
    if (learnt.isEmpty())
        return;
    note.history = note.history.mid(0, 1) + learnt + note.history.mid(1);
    note.history.resize(std::min<qsizetype>(note.history.size(), historyKept));
}

// A section copied by hand carries another's identity: only the first keeps it. Returns
// the identities kept.
QSet<QString> forgetCopiedIdentities(NoteSet &set)
{
    QSet<QString> taken;
    for (StoredNote &note : set.notes) {
        if (taken.contains(note.id))
            note.id.clear();
        else if (!note.id.isEmpty())
            taken.insert(note.id);
    }
    return taken;
}

// Identities for outside notes that have none (a store written by an older program): that
// of a note here with the same values, else of the one note here with the same text, else
// one derived from their values. A note whose text such a program changed is not told from
// a new one: both versions stay.
void identify(NoteSet &outside, const NoteSet &here)
{
    QSet<QString> taken = forgetCopiedIdentities(outside);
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
    // A note moved here, or shown or hidden, has the text alone in common with the one that
    // program wrote: that text, once on each side, names it.
    QMultiHash<QString, const StoredNote *> hereByText;
    for (const StoredNote &note : here.notes)
        hereByText.insert(note.record.text, &note);
    QHash<QString, int> outsideTexts;
    for (const StoredNote &note : outside.notes)
        ++outsideTexts[note.record.text];
    for (StoredNote &note : outside.notes) {
        const QList<const StoredNote *> same = hereByText.values(note.record.text);
        if (note.id.isEmpty() && outsideTexts.value(note.record.text) == 1 && same.size() == 1
            && !taken.contains(same.first()->id)) {
            note.id = same.first()->id;
            taken.insert(note.id);
        }
    }
    deriveIdentities(outside);
}

// Which of two versions of one note stays.
enum class Pick { Mine, Theirs, Both };

// The versions this side last had in common with the store, read or written, for writers
// that keep no history: a version outside that this side knew is no change there, and a note
// here that is one of them is unchanged here.
using Common = QStringList;

Pick pick(const StoredNote &mine, const StoredNote &theirs, const Common &common)
{
    const QString mineVersion = mine.version();
    const QString theirVersion = theirs.version();
    if (mineVersion == theirVersion || mine.history.contains(theirVersion) || common.contains(theirVersion)
        || mine.history.contains(lost(theirVersion)))
        return Pick::Mine;
    if (theirs.history.contains(lost(mineVersion)))
        return Pick::Theirs;
    // Unchanged here, the note takes a change made outside by a writer that keeps no
    // history, unless that change is older. One that keeps it would have named this version.
    if (theirs.history.contains(mineVersion)
        || (theirs.history.isEmpty() && common.contains(mineVersion)
            && secondsOf(theirs.stamp) >= secondsOf(mine.stamp)))
        return Pick::Theirs;
    if (mine.record.text == theirs.record.text)
        return later(mine, theirs) ? Pick::Mine : Pick::Theirs;
    return Pick::Both;
}

// The parts of a note that change together: its text, place, size, alarm, whether it is
// shown, kept on top, on every workspace, its colours.
constexpr std::size_t partCount = 8;

// Each part's values, alike as the store would keep them.
auto partOf(const NoteRecord &r, std::size_t part)
{
    const auto number = [](std::optional<double> v) { return v ? singleText(*v) : QString(); };
    const auto colour = [](std::optional<qint16> v) { return v ? int(*v) : -1; };
    switch (part) {
    case 0:
        return QStringList{r.text};
    case 1:
        return QStringList{number(r.left), number(r.top)};
    case 2:
        return QStringList{number(r.height), QString::number(r.oldheight), number(r.width)};
    case 3:
        return QStringList{QString::number(r.hasrung), QString::number(r.ringearly), dateValueText(r.date),
                           dateValueText(r.time), QString::number(r.reoccur)};
    case 4:
        return QStringList{QString::number(r.visible)};
    case 5:
        return QStringList{QString::number(r.ontop)};
    case 6:
        return QStringList{QString::number(r.allworkspaces)};
    default:
        return QStringList{QString::number(colour(r.backcolor)), QString::number(colour(r.forecolor))};
    }
}

void takePart(NoteRecord &to, const NoteRecord &from, std::size_t part)
{
    switch (part) {
    case 0:
        to.text = from.text;
        break;
    case 1:
        to.left = from.left, to.top = from.top;
        break;
    case 2:
        to.height = from.height, to.oldheight = from.oldheight, to.width = from.width;
        break;
    case 3:
        to.hasrung = from.hasrung, to.ringearly = from.ringearly, to.date = from.date, to.time = from.time;
        to.reoccur = from.reoccur;
        break;
    case 4:
        to.visible = from.visible;
        break;
    case 5:
        to.ontop = from.ontop;
        break;
    case 6:
        to.allworkspaces = from.allworkspaces;
        break;
    default:
        to.backcolor = from.backcolor, to.forecolor = from.forecolor;
        break;
    }
}

// Two versions made apart from a version both name: each part changed on one side alone is
// taken from that side, one changed on both from the later. None when both changed the text
// apart: both texts then stay, as notes of their own.
std::optional<NoteRecord> mergeParts(const NoteRecord &ancestor, const StoredNote &mine, const StoredNote &theirs)
{
    NoteRecord merged = later(mine, theirs) ? mine.record : theirs.record;
    for (std::size_t part = 0; part < partCount; ++part) {
        const auto was = partOf(ancestor, part), here = partOf(mine.record, part), there = partOf(theirs.record, part);
        const bool changedHere = was != here;
        const bool changedThere = was != there;
        if (part == 0 && changedHere && changedThere && here != there)
            return std::nullopt;
        if (changedHere != changedThere)
            takePart(merged, changedHere ? mine.record : theirs.record, part);
    }
    return merged;
}

// The values of a version both were made from: one that `base` or `written` holds, else the
// nearest one this side still knows the values of.
const NoteRecord *commonAncestor(const StoredNote &mine, const StoredNote &theirs, const NoteIndex &base,
                                 const NoteIndex &written, const QHash<QString, NoteRecord> &earlier)
{
    const auto madeFrom = [](const StoredNote &n, const QString &version) {
        return n.history.contains(version) || n.version() == version;
    };
    for (const NoteIndex *known : {&base, &written}) {
        const StoredNote *note = known->find(mine.id);
        if (note && madeFrom(mine, note->version()) && madeFrom(theirs, note->version()))
            return &note->record;
    }
    for (const QString &version : mine.history)
        if (const auto found = earlier.constFind(version);
            !version.startsWith(lostMark) && found != earlier.constEnd() && madeFrom(theirs, version))
            return &*found;
    return nullptr;
}

Common commonVersions(const QString &id, const NoteIndex &base, const NoteIndex &written)
{
    Common common;
    for (const NoteIndex *known : {&base, &written})
        if (const StoredNote *note = known->find(id))
            common.append(note->version());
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

bool StoredNote::sameVersion(const StoredNote &other) const
{
    if (secondsOf(stamp) == secondsOf(other.stamp) && record == other.record)
        return true;
    return version() == other.version();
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
    QSet<QString> taken = forgetCopiedIdentities(set);
    QHash<QByteArray, int> seen;
    for (StoredNote &note : set.notes) {
        if (!note.id.isEmpty())
            continue;
        const QByteArray content = contentKey(note.record);
        do
            note.id = uuidOf(content + '\0' + QByteArray::number(seen[content]++));
        while (taken.contains(note.id));
        taken.insert(note.id);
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

// One merge, note by note: the notes on both sides, those only here, those that come in;
// then no two notes with the same values.
class Merge
{
public:
    Merge(const NoteSet &base, const NoteSet &written, const NoteSet &here, const NoteSet &outside, bool fromCopy)
        : m_base(base)
        , m_written(written)
        , m_here(here)
        , m_outside(outside)
        , m_fromCopy(fromCopy)
    {
    }

    MergeResult run(const QDateTime &now)
    {
        const NoteSet &here = m_here.set();
        const NoteSet &outside = m_outside.set();
        for (const StoredNote &mine : here.notes) {
            if (const StoredNote *theirs = m_outside.find(mine.id))
                m_entries.push_back({onBothSides(mine, *theirs), From::BothSides});
            else if (deletedSince(outside.deleted, mine)) {
                qCDebug(mergeLog) << mine.id << "deleted outside";
                m_result.removed.append(mine.id);
            } else
                m_entries.push_back({mine, From::Here});
        }
        QHash<QString, StoredNote> copiesChanged = intoCopies();
        std::vector<StoredNote> comeIn = std::exchange(m_copies, {});
        for (const StoredNote &theirs : outside.notes)
            if (!m_here.find(theirs.id))
                comeIn.push_back(copiesChanged.contains(theirs.id) ? copiesChanged.take(theirs.id) : theirs);
        for (const StoredNote &note : std::as_const(copiesChanged))
            comeIn.push_back(note);
        QSet<QString> present;
        for (const Entry &entry : m_entries)
            present.insert(entry.note.id);
        for (const StoredNote &note : comeIn) {
            // Both machines may have made the same copy already, or deleted it since.
            if (present.contains(note.id) || deletedSince(here.deleted, note) || deletedSince(outside.deleted, note))
                continue;
            qCDebug(mergeLog) << note.id << "comes in" << note.version() << note.history;
            present.insert(note.id);
            m_entries.push_back({note, From::Outside});
        }
        dropCopiesMadeGood();
        keepOneOfAlike();
        // A copy that comes in, changed on the way, is no note here taking a change over.
        m_result.takenOver.removeDuplicates();
        m_result.takenOver.removeIf([this](const QString &id) { return !m_here.find(id); });
        for (const Entry &entry : m_entries) {
            if (entry.dropped)
                continue;
            m_result.merged.notes.push_back(entry.note);
            if (entry.from == From::Outside)
                m_result.added.push_back(entry.note);
        }
        mergeDeletions(now);
        return std::move(m_result);
    }

private:
    enum class From { BothSides, Here, Outside };
    struct Entry {
        StoredNote note;
        From from;
        bool dropped = false;
    };

    StoredNote onBothSides(const StoredNote &mine, const StoredNote &theirs)
    {
        StoredNote kept = mine;
        // Most notes are the same on both sides: told so without naming their versions.
        if (mine.sameVersion(theirs)) {
            remember(kept, theirs.history);
            return kept;
        }
        m_changedApart.append(mine.id);
        // One made from the other is no change made apart.
        const QString mineVersion = mine.version();
        const QString theirVersion = theirs.version();
        // A version that lost the identity to the other, met again, is no change made apart either.
        const bool oneFromTheOther = mine.history.contains(theirVersion) || theirs.history.contains(mineVersion)
                                     || mine.history.contains(lost(theirVersion))
                                     || theirs.history.contains(lost(mineVersion));
        if (!oneFromTheOther) {
            const QString theirsCopy = copyContinued(theirs, mine);
            const QString mineCopy = copyContinued(mine, theirs);
            // Each side kept its own version against the other's: the later keeps the
            // identity, the other goes to its copy.
            const bool mineWins = later(mine, theirs);
            if (!theirsCopy.isEmpty() && (mineCopy.isEmpty() || mineWins)) {
                qCDebug(mergeLog) << mine.id << "outside" << theirs.version() << "changes the copy" << theirsCopy;
                m_continued.push_back(withId(theirs, theirsCopy));
                return kept;
            }
            if (!mineCopy.isEmpty()) {
                qCDebug(mergeLog) << mine.id << "here" << mine.version() << "changes the copy" << mineCopy;
                m_continued.push_back(withId(mine, mineCopy));
                m_result.takenOver.append(mine.id);
                return theirs;
            }
        }
        const NoteRecord *ancestor =
            oneFromTheOther ? nullptr : commonAncestor(mine, theirs, m_base, m_written, m_here.set().earlier);
        if (ancestor) {
            if (const std::optional<NoteRecord> record = mergeParts(*ancestor, mine, theirs)) {
                kept = later(mine, theirs) ? mine : theirs;
                kept.record = *record;
                QStringList both{mine.version(), theirs.version()};
                both.sort();
                remember(kept, both);
                qCDebug(mergeLog) << mine.id << "here" << mine.version() << "outside" << theirs.version()
                                  << "both changed apart, now" << kept.version();
                if (!sameContent(mine.record, kept.record))
                    m_result.takenOver.append(mine.id);
                return kept;
            }
        }
        const Pick picked = pick(mine, theirs, m_fromCopy ? Common() : commonVersions(mine.id, m_base, m_written));
        qCDebug(mergeLog) << mine.id << "here" << mine.version() << mine.history << "outside" << theirs.version()
                          << theirs.history << "kept"
                          << (picked == Pick::Mine     ? "here"
                              : picked == Pick::Theirs ? "outside"
                                                       : "both");
        switch (picked) {
        case Pick::Mine:
            break;
        case Pick::Theirs:
            kept = theirs;
            if (!theirs.history.contains(lost(mineVersion)))
                remember(kept, QStringList{mineVersion});
            if (!sameContent(mine.record, theirs.record))
                m_result.takenOver.append(mine.id);
            break;
        case Pick::Both: {
            const bool mineWins = later(mine, theirs);
            const StoredNote &loser = mineWins ? theirs : mine;
            kept = mineWins ? mine : theirs;
            remember(kept, QStringList{lost(loser.version())});
            m_copies.push_back(asCopy(loser));
            if (!mineWins)
                m_result.takenOver.append(mine.id);
            ++m_result.doubled;
            break;
        }
        }
        return kept;
    }

    // The identity of the copy that `side` is a version of: a version that lost the note's
    // identity to `other`, one it was made from, or one made from it not knowing that. None
    // when it is the note's, or when the copy is on neither side: a deletion of the copy did
    // not see this version.
    QString copyContinued(const StoredNote &side, const StoredNote &other) const
    {
        const QString sideVersion = side.version();
        for (const QString &mark : other.history) {
            if (!mark.startsWith(lostMark) || side.history.contains(mark))
                continue;
            const QString version = mark.mid(1);
            const QString id = copyId(side.id, version);
            const StoredNote *copy = m_here.find(id);
            if (!copy)
                copy = m_outside.find(id);
            if (copy
                && (sideVersion == version || side.history.contains(version) || copy->history.contains(sideVersion)))
                return id;
        }
        return {};
    }

    static StoredNote withId(StoredNote note, const QString &id)
    {
        note.id = id;
        return note;
    }

    // The versions of copies that came as versions of the note they were made from merge with
    // the copy: the one here, else the one that comes in. Returns those that come in, by
    // identity.
    QHash<QString, StoredNote> intoCopies()
    {
        if (m_continued.empty())
            return {};
        QHash<QString, std::size_t> entryOf;
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            entryOf.insert(m_entries[i].note.id, i);
        QHash<QString, StoredNote> comeIn;
        // A copy's version may in turn be one of a copy of the copy.
        while (!m_continued.empty()) {
            for (const StoredNote &version : std::exchange(m_continued, {})) {
                StoredNote *copy = nullptr;
                if (const auto at = entryOf.constFind(version.id); at != entryOf.constEnd())
                    copy = &m_entries[*at].note;
                else if (comeIn.contains(version.id))
                    copy = &comeIn[version.id];
                else if (const StoredNote *there = m_outside.find(version.id); there && !m_here.find(version.id))
                    copy = &(comeIn[version.id] = *there);
                // A copy deleted outside stays deleted unless this version is the later.
                if (copy)
                    *copy = onBothSides(*copy, version);
                else
                    comeIn.insert(version.id, version);
            }
        }
        return comeIn;
    }

    // A copy kept of a version that lost the identity, where the note that kept it is now made
    // from that very version: each side kept its own and lost the other's, and the copy of
    // the one that kept the identity in the end says no more than the note. It goes, by a
    // deletion that every side derives alike.
    void dropCopiesMadeGood()
    {
        if (m_changedApart.isEmpty())
            return;
        QHash<QString, std::size_t> entryOf;
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            entryOf.insert(m_entries[i].note.id, i);
        for (const QString &id : std::as_const(m_changedApart)) {
            const auto at = entryOf.constFind(id);
            if (at == entryOf.constEnd())
                continue;
            const StoredNote note = m_entries[*at].note;
            for (const QString &version : QStringList{note.version()} + note.history) {
                const auto copyAt = entryOf.constFind(copyId(id, version));
                if (version.startsWith(lostMark) || copyAt == entryOf.constEnd())
                    continue;
                Entry &copy = m_entries[*copyAt];
                if (copy.dropped || copy.note.version() != version)
                    continue;
                qCDebug(mergeLog) << copy.note.id << "made good by" << id << note.version();
                copy.dropped = true;
                if (copy.from != From::Outside)
                    m_result.removed.append(copy.note.id);
                const QDateTime when = std::max(note.stamp, copy.note.stamp.addSecs(1));
                m_madeGood.insert(copy.note.id, when);
            }
        }
    }

    // Notes with the same values under other identities are one note that sides which did not
    // know each other's names named apart (an older program's notes, a copy made on both):
    // every side keeps the one both sides have, else the smallest identity. Notes both sides
    // agree on stay, however alike.
    void keepOneOfAlike()
    {
        // Alike values have alike texts: only notes of a text that one side alone has are
        // compared whole.
        QHash<QString, QList<std::size_t>> byText;
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            byText[m_entries[i].note.record.text].append(i);
        QHash<QByteArray, QList<std::size_t>> alike;
        for (const QList<std::size_t> &sameText : std::as_const(byText)) {
            const bool oneSided = std::any_of(sameText.begin(), sameText.end(),
                                              [this](std::size_t i) { return m_entries[i].from != From::BothSides; });
            if (sameText.size() > 1 && oneSided)
                for (std::size_t i : sameText)
                    alike[contentKey(m_entries[i].note.record)].append(i);
        }
        for (const QList<std::size_t> &group : std::as_const(alike)) {
            if (group.size() < 2)
                continue;
            std::size_t keeper = group.first();
            for (std::size_t i : group)
                if (better(m_entries[i], m_entries[keeper]))
                    keeper = i;
            if (m_entries[keeper].from == From::Outside)
                keeper = intoNoteHere(group, keeper);
            for (std::size_t i : group) {
                Entry &entry = m_entries[i];
                if (i == keeper || entry.from == From::BothSides || entry.dropped)
                    continue;
                entry.dropped = true;
                qCDebug(mergeLog) << entry.note.id << "alike" << m_entries[keeper].note.id;
                if (entry.from == From::Here)
                    m_result.removed.append(entry.note.id);
            }
        }
    }

    static bool better(const Entry &a, const Entry &b)
    {
        if ((a.from == From::BothSides) != (b.from == From::BothSides))
            return a.from == From::BothSides;
        return b.from != From::BothSides && a.note.id < b.note.id;
    }

    // A note here of the group takes the identity that came in, and keeps its window.
    std::size_t intoNoteHere(const QList<std::size_t> &group, std::size_t keeper)
    {
        for (std::size_t i : group) {
            Entry &entry = m_entries[i];
            if (entry.from != From::Here)
                continue;
            m_result.renamed.append({entry.note.id, m_entries[keeper].note.id});
            entry.note = m_entries[keeper].note;
            m_entries[keeper].dropped = true;
            return i;
        }
        return keeper;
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
        for (auto it = m_madeGood.cbegin(); it != m_madeGood.cend(); ++it)
            if (deleted.value(it.key()) < it.value())
                deleted.insert(it.key(), it.value());
        for (const StoredNote &note : m_result.merged.notes)
            deleted.remove(note.id);
        boundDeletions(deleted, now);
    }

    const NoteIndex m_base;
    const NoteIndex m_written;
    const NoteIndex m_here;
    const NoteIndex m_outside;
    // A conflict copy was made from a version of the store this side cannot know: what this
    // side had in common with the store tells nothing of which side changed.
    const bool m_fromCopy;
    MergeResult m_result;
    std::vector<StoredNote> m_copies;
    // Versions that change a copy, not the note whose identity they came with.
    std::vector<StoredNote> m_continued;
    // Notes whose versions here and outside differ.
    QStringList m_changedApart;
    // Copies that say no more than the note they were made from, with their deletion.
    QMap<QString, QDateTime> m_madeGood;
    std::vector<Entry> m_entries;
};

} // namespace

namespace {
// Every note of the set has an identity of its own.
bool identified(const NoteSet &set)
{
    QSet<QString> ids;
    ids.reserve(qsizetype(set.notes.size()));
    for (const StoredNote &note : set.notes) {
        if (note.id.isEmpty() || ids.contains(note.id))
            return false;
        ids.insert(note.id);
    }
    return true;
}

// The set itself, or a copy with the identities `give` gives it.
template <typename Give> const NoteSet &identified(const NoteSet &set, std::optional<NoteSet> &copy, Give give)
{
    if (identified(set))
        return set;
    copy = set;
    give(*copy);
    return *copy;
}
} // namespace

MergeResult mergeNotes(const NoteSet &base, const NoteSet &written, const NoteSet &here, const NoteSet &outside,
                       const QDateTime &now, Outside from)
{
    // The copies this program kept give a note stored without identity the one it was loaded
    // with; one from outside takes that of a note here with the same values.
    std::optional<NoteSet> copies[3];
    return Merge(identified(base, copies[0], deriveIdentities), identified(written, copies[1], deriveIdentities), here,
                 identified(outside, copies[2], [&here](NoteSet &set) { identify(set, here); }),
                 from == Outside::ConflictCopy)
        .run(now);
}
