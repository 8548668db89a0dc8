// Merges four copies of a store made from arbitrary bytes (few identities and texts, so that
// they meet) and checks what must hold of every merge: one note an identity, no note here
// gone but through a later deletion or into a note of the same values, and nothing more to
// do when the result is merged again.

#include "core/notemerge.h"

#include <QSet>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

const QDateTime t0(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC);

QDateTime stamp(FuzzedDataProvider &data)
{
    const int seconds = data.ConsumeIntegralInRange(-1, 20);
    return seconds < 0 ? QDateTime() : t0.addSecs(seconds);
}

NoteSet noteSet(FuzzedDataProvider &data, const QStringList &versions)
{
    NoteSet set;
    const int count = data.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < count; ++i) {
        StoredNote note;
        const int id = data.ConsumeIntegralInRange(0, 5);
        note.id = id == 5 ? QString() : QString(QChar(u'a' + id));
        note.stamp = stamp(data);
        note.record.text = QString(QChar(u'A' + data.ConsumeIntegralInRange(0, 3)));
        note.record.visible = data.ConsumeBool();
        const int known = data.ConsumeIntegralInRange(0, 2);
        for (int h = 0; h < known && !versions.isEmpty(); ++h)
            note.history.append(versions[data.ConsumeIntegralInRange<qsizetype>(0, versions.size() - 1)]);
        set.notes.push_back(note);
    }
    const int deleted = data.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < deleted; ++i) {
        const QDateTime when = stamp(data);
        if (when.isValid())
            set.deleted.insert(QString(QChar(u'a' + data.ConsumeIntegralInRange(0, 4))), when);
    }
    return set;
}

void require(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

void show(const char *name, const NoteSet &set)
{
    std::fprintf(stderr, "%s:", name);
    for (const StoredNote &note : set.notes)
        std::fprintf(stderr, " %s:%s%s@%s[%s]", qPrintable(note.id), qPrintable(note.record.text),
                     note.record.visible ? "" : "(hidden)", qPrintable(note.stamp.toString(u"ss")),
                     qPrintable(note.history.join(u',')));
    for (auto it = set.deleted.begin(); it != set.deleted.end(); ++it)
        std::fprintf(stderr, " -%s@%s", qPrintable(it.key()), qPrintable(it->toString(u"ss")));
    std::fprintf(stderr, "  (versions:");
    for (const StoredNote &note : set.notes)
        std::fprintf(stderr, " %s", qPrintable(note.version()));
    std::fprintf(stderr, ")\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    QStringList versions;
    std::vector<NoteSet> sets;
    for (int i = 0; i < 4; ++i) {
        sets.push_back(noteSet(data, versions));
        for (const StoredNote &note : sets.back().notes)
            versions.append(note.version());
    }
    // The notes here have an identity each, as the program gives them when they load, and
    // none is both there and deleted.
    NoteSet &here = sets[2];
    deriveIdentities(here);
    for (const StoredNote &note : here.notes)
        here.deleted.remove(note.id);
    const QDateTime now = t0.addSecs(30);
    if (std::getenv("QUILLOS_FUZZ_SHOW")) {
        for (int i = 0; i < 4; ++i)
            show(std::array{"base", "written", "here", "outside"}[std::size_t(i)], sets[std::size_t(i)]);
    }
    const MergeResult result = mergeNotes(sets[0], sets[1], here, sets[3], now);
    if (std::getenv("QUILLOS_FUZZ_SHOW"))
        show("merged", result.merged);

    QSet<QString> merged;
    QSet<QString> texts;
    for (const StoredNote &note : result.merged.notes) {
        require(!merged.contains(note.id), "one note an identity");
        merged.insert(note.id);
        texts.insert(note.record.text + QString::number(note.record.visible));
    }
    const NoteIndex outside(sets[3]);
    for (const StoredNote &mine : here.notes) {
        if (merged.contains(mine.id) || texts.contains(mine.record.text + QString::number(mine.record.visible)))
            continue;
        // Gone from here only through a later deletion outside.
        require(result.removed.contains(mine.id) && !outside.find(mine.id), "gone only when removed");
        const QDateTime deleted = sets[3].deleted.value(mine.id);
        require(deleted.isValid() && (!mine.stamp.isValid() || deleted > mine.stamp), "removed by a later deletion");
    }
    const MergeResult again = mergeNotes(sets[0], sets[1], result.merged, sets[3], now);
    if (std::getenv("QUILLOS_FUZZ_SHOW"))
        show("again", again.merged);
    require(!again.changesHere() && again.doubled == 0, "merged again, nothing to do");
    return 0;
}
