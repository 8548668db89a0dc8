/*
 * Checks how the notes of this side are merged with a set found outside. Cases are written as
 * short specs, which set() turns into note sets; describe() turns the merged set back into such
 * text, so that a row can be read as inputs and result. The table covers single merges, where
 * stamps decide between changes and deletions. The tests after it add histories, which the specs
 * cannot express, and some feed the result of one merge into the next to see that both sides come
 * to rest.
 */
#include "core/notemerge.h"
#include "support/testmain.h"

#include <QtTest>

namespace {

// Fixed times keep the results independent of the clock. The minutes in a spec count from t0, and
// "now" is a day later, so the changes in the specs lie in the past.
const QDateTime t0(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC);
const QDateTime now = t0.addDays(1);

// "a:Alpha@5 b:Beta -c@3": note a reading "Alpha" changed at minute 5, note b, note c
// deleted at minute 3. A note without an id is written ":text".
NoteSet set(const QString &spec)
{
    NoteSet result;
    // Items are split at blanks, so a text in a spec is a single word. Empty parts are skipped,
    // which lets merge() join several specs with blanks between them.
    for (const QString &item : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList at = item.split(QLatin1Char('@'));
        // Without "@" the minute is 0. Notes written plainly in several specs therefore carry the
        // same stamp and count as the same unchanged version, while "@5" puts a change 300 seconds
        // after t0.
        const QDateTime stamp = t0.addSecs(60 * (at.size() > 1 ? at[1].toInt() : 0));
        if (item.startsWith(QLatin1Char('-'))) {
            // The first character is the dash and not part of the identity. If a spec deletes the
            // same note twice, the later item's time replaces the earlier one.
            result.deleted.insert(at[0].mid(1), stamp);
            continue;
        }
        StoredNote note;
        // For ":N" the part before the colon is empty, which gives a note without an identity, as
        // an older program writes it.
        note.id = at[0].section(QLatin1Char(':'), 0, 0);
        note.stamp = stamp;
        note.record.text = at[0].section(QLatin1Char(':'), 1);
        // Set alike for all notes, so that it makes no difference between sides unless a test
        // changes it on purpose.
        note.record.visible = true;
        result.notes.push_back(note);
    }
    return result;
}

// "a:Alpha b:Beta", a note with a made identity as "*:text"; deletions as "-id".
QString describe(const NoteSet &merged, const NoteSet &known)
{
    // Notes are listed in the order of the merged set, so comparing the text checks their order
    // too. Deletions follow after all notes, without their times.
    QStringList items;
    const NoteIndex knownById(known);
    for (const StoredNote &note : merged.notes)
        items.append((knownById.find(note.id) ? note.id : QStringLiteral("*")) + QLatin1Char(':') + note.record.text);
    for (const QString &id : merged.deleted.keys())
        items.append(QLatin1Char('-') + id);
    return items.join(QLatin1Char(' '));
}

} // namespace

// QtTest calls merge() once for each row of merge_data(); the other tests build their own sets and
// run once.
class tst_notemerge : public QObject
{
    Q_OBJECT
private slots:
    void merge_data();
    void merge();
    void twoMachinesAgree();
    void partsChangedApartAreBothTaken();
    void aLongHistoryStillLearnsTheVersionsMerged();
    void aVersionMadeFromOneKeptAsACopyChangesTheCopy();
    void deletionsAreBounded();
};

void tst_notemerge::merge_data()
{
    // The first four columns are the arguments of the merge. "base" is the outside set as this
    // side last read it and "written" is what this side wrote after that, so the two differ when
    // its own changes have been saved.
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("here");
    QTest::addColumn<QString>("outside");
    QTest::addColumn<QString>("merged");
    // "takenOver" names notes here that got a value from outside, "removed" those here that a
    // deletion took away. Notes that are new here stand in neither; merge() counts them against
    // the added ones.
    QTest::addColumn<QStringList>("takenOver");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<int>("doubled");

    const QStringList none;
    QTest::newRow("nothing changed") << "a:A b:B"
                                     << "a:A b:B"
                                     << "a:A b:B"
                                     << "a:A b:B"
                                     << "a:A b:B" << none << none << 0;
    QTest::newRow("changed outside only") << "a:A b:B"
                                          << "a:A b:B"
                                          << "a:A b:B"
                                          << "a:A2@5 b:B"
                                          << "a:A2 b:B" << QStringList{"a"} << none << 0;
    QTest::newRow("changed here only") << "a:A b:B"
                                       << "a:A b:B"
                                       << "a:A1@5 b:B"
                                       << "a:A b:B"
                                       << "a:A1 b:B" << none << none << 0;
    // Minute 6 beats minute 5: the outside text keeps the identity "a", and the text from here
    // lives on as a note with a made identity. That copy is the one counted as doubled.
    QTest::newRow("changed on both sides, outside later") << "a:A b:B"
                                                          << "a:A b:B"
                                                          << "a:mine@5 b:B"
                                                          << "a:theirs@6 b:B"
                                                          << "a:theirs b:B *:mine" << QStringList{"a"} << none << 1;
    // The mirror of the row before. Here is later, at 7 against 6, so "a" does not change on this
    // side and nothing is taken over, yet the outside text is still kept as a copy.
    QTest::newRow("changed on both sides, here later") << "a:A b:B"
                                                       << "a:A b:B"
                                                       << "a:mine@7 b:B"
                                                       << "a:theirs@6 b:B"
                                                       << "a:mine b:B *:theirs" << none << none << 1;
    // The stamps differ but the content does not, so there is nothing to keep twice.
    QTest::newRow("changed alike on both sides") << "a:A"
                                                 << "a:A"
                                                 << "a:same@5"
                                                 << "a:same@6"
                                                 << "a:same" << none << none << 0;
    QTest::newRow("new outside") << "a:A"
                                 << "a:A"
                                 << "a:A"
                                 << "a:A c:C@5"
                                 << "a:A c:C" << none << none << 0;
    QTest::newRow("new here") << "a:A"
                              << "a:A"
                              << "a:A n:N@5"
                              << "a:A"
                              << "a:A n:N" << none << none << 0;
    // The sync tool kept the other machine's file, made before this one wrote its new note.
    QTest::newRow("written here, overwritten by an older file") << "a:A"
                                                                << "a:A1@2 n:N@2"
                                                                << "a:A1@2 n:N@2"
                                                                << "a:A"
                                                                << "a:A1 n:N" << none << none << 0;
    // Base does not know "n", but what this side wrote does. As here still equals written, only
    // the outside changed the note, and its text is taken without a copy.
    QTest::newRow("made here, then changed by one who read it") << "a:A"
                                                                << "a:A n:N@2"
                                                                << "a:A n:N@2"
                                                                << "a:A n:N2@3"
                                                                << "a:A n:N2" << QStringList{"n"} << none << 0;
    // Here has moved on from the written "N", and so has the outside: a change on both sides.
    // Minute 4 beats 3, so "mine" keeps the identity and "N2" becomes the copy.
    QTest::newRow("made here, changed here since, changed outside too") << "a:A"
                                                                        << "a:A n:N@2"
                                                                        << "a:A n:mine@4"
                                                                        << "a:A n:N2@3"
                                                                        << "a:A n:mine *:N2" << none << none << 1;
    QTest::newRow("outside holds what was written here") << "a:A"
                                                         << "a:A1@2"
                                                         << "a:A1@2"
                                                         << "a:A1@2 c:C@3"
                                                         << "a:A1 c:C" << none << none << 0;
    // The deletion at 5 is later than the note's stamp, minute 0. It stays in the merged set, so
    // that it can reach other machines from here.
    QTest::newRow("deleted outside") << "a:A b:B"
                                     << "a:A b:B"
                                     << "a:A b:B"
                                     << "b:B -a@5"
                                     << "b:B -a" << none << QStringList{"a"} << 0;
    // A note missing outside may never have reached there: only a deletion deletes.
    QTest::newRow("missing outside") << "a:A b:B"
                                     << "a:A b:B"
                                     << "a:A b:B"
                                     << "b:B"
                                     << "a:A b:B" << none << none << 0;
    // The change at 6 outlives the deletion at 5. The deletion is gone from the result as well, or
    // it would travel on beside a living note.
    QTest::newRow("deleted outside before a change here") << "a:A b:B"
                                                          << "a:A b:B"
                                                          << "a:A1@6 b:B"
                                                          << "b:B -a@5"
                                                          << "a:A1 b:B" << none << none << 0;
    // Now the change, at 4, is older than the deletion at 5 and goes with the note.
    QTest::newRow("deleted outside after a change here") << "a:A b:B"
                                                         << "a:A b:B"
                                                         << "a:A1@4 b:B"
                                                         << "b:B -a@5"
                                                         << "b:B -a" << none << QStringList{"a"} << 0;
    // The outside still holds the old note, which must not bring it back. Nothing is reported as
    // removed, since the note was already gone from here.
    QTest::newRow("deleted here") << "a:A b:B"
                                  << "a:A b:B"
                                  << "b:B -a@5"
                                  << "a:A b:B"
                                  << "b:B -a" << none << none << 0;
    // The outside change at 6 is later than the deletion at 5, so the note returns under its own
    // identity and the deletion is dropped. It comes back at the end and counts as added, not as
    // taken over.
    QTest::newRow("deleted here, changed outside") << "a:A b:B"
                                                   << "a:A b:B"
                                                   << "b:B -a@5"
                                                   << "a:A2@6 b:B"
                                                   << "b:B a:A2" << none << none << 0;
    // Only "c" is reported as removed: "a" was deleted on this side, so there is nothing left to
    // take away here.
    QTest::newRow("deletions from both sides travel on") << "a:A b:B c:C"
                                                         << "a:A b:B c:C"
                                                         << "b:B c:C -a@5"
                                                         << "a:A b:B -c@6"
                                                         << "b:B -a -c" << none << QStringList{"c"} << 0;
    // An older program writes no identities: notes are known by their content, else by
    // their place.
    QTest::newRow("written by an older program") << "a:A b:B"
                                                 << "a:A b:B"
                                                 << "a:A b:B"
                                                 << ":A2 :B"
                                                 << "a:A b:B *:A2" << none << none << 0;
    // "B" is known by its content although it now stands first. "A" is missing without a deletion
    // and therefore stays, and "C" comes in as a new note.
    QTest::newRow("older program, a note deleted and one added") << "a:A b:B"
                                                                 << "a:A b:B"
                                                                 << "a:A b:B"
                                                                 << ":B :C"
                                                                 << "a:A b:B *:C" << none << none << 0;
    // Two notes with equal content and no identity cannot be told apart, so one of them comes in.
    // It is a new note and not a copy kept from a conflict, so doubled stays 0.
    QTest::newRow("older program, the same new note twice") << "a:A"
                                                            << "a:A"
                                                            << "a:A"
                                                            << ":A :N :N"
                                                            << "a:A *:N" << none << none << 0;
}

void tst_notemerge::merge()
{
    QFETCH(QString, base);
    QFETCH(QString, written);
    QFETCH(QString, here);
    QFETCH(QString, outside);
    QFETCH(QString, merged);
    QFETCH(QStringList, takenOver);
    QFETCH(QStringList, removed);
    QFETCH(int, doubled);

    // This set holds the identities of all four inputs. One that describe() does not find in it
    // was made by the merge and is shown as "*", as its value cannot be written into a row.
    NoteSet known = set(base + QLatin1Char(' ') + written + QLatin1Char(' ') + here + QLatin1Char(' ') + outside);
    const MergeResult result = mergeNotes(set(base), set(written), set(here), set(outside), now);
    QCOMPARE(describe(result.merged, known), merged);
    QCOMPARE(result.takenOver, takenOver);
    QCOMPARE(result.removed, removed);
    QCOMPARE(result.doubled, doubled);
    // Every note in the result that was not here before is among the added ones.
    const NoteSet mine = set(here);
    const NoteIndex mineById(mine);
    // Copies count too: in the row where the outside is later, "mine" goes on under an identity
    // that here did not have, which makes one note that comes. Only the numbers are compared.
    qsizetype comes = 0;
    for (const StoredNote &note : result.merged.notes)
        comes += mineById.find(note.id) ? 0 : 1;
    QCOMPARE(qsizetype(result.added.size()), comes);
}

// Each machine merges the other's copy: both end with the same notes, so merging again
// changes nothing and no note is kept a third time.
void tst_notemerge::twoMachinesAgree()
{
    // Three situations in one go: "a" is changed on both machines, "b" only on the second, and "c"
    // is made only on the first.
    const NoteSet base = set("a:A b:B");
    NoteSet one = set("a:one@5 b:B c:C@4");
    NoteSet two = set("a:two@6 b:B2@3");
    // Each made its change from the version in common, as the program tells it.
    for (NoteSet *changed : {&one, &two})
        for (StoredNote &note : changed->notes)
            if (const StoredNote *was = NoteIndex(base).find(note.id); was && note.stamp != was->stamp)
                note.history = QStringList{was->version()};
    // Each machine passes its own notes both as written and as here, as if it had just saved them
    // and then met the other's set.
    const NoteSet atOne = mergeNotes(base, one, one, two, now).merged;
    const NoteSet atTwo = mergeNotes(base, two, two, one, now).merged;
    const auto sorted = [](const NoteSet &s) {
        QStringList items;
        for (const StoredNote &note : s.notes)
            items.append(note.id + QLatin1Char(':') + note.record.text);
        items.sort();
        return items;
    };
    // The identities are compared along with the texts. The copy of "one" must therefore get the
    // same made identity on both machines, or the next merge would take the two copies for
    // different notes. Sorting leaves the order of the notes out of it.
    QCOMPARE(sorted(atOne), sorted(atTwo));
    // The four are "a" with the later text "two", "b", "c" and the copy of "one".
    QCOMPARE(atOne.notes.size(), 4u);

    // Seen from the first machine: it last read "two", last wrote "one", and now meets what the
    // second machine made of the same merge.
    const MergeResult again = mergeNotes(two, one, atOne, atTwo, now);
    QVERIFY(!again.changesHere());
    QCOMPARE(again.doubled, 0);
}

// The same note changed apart on two machines from the version in base: what each changed
// alone comes through, with the later side's value where both changed the same part.
void tst_notemerge::partsChangedApartAreBothTaken()
{
    const NoteSet base = set("a:A");
    // Here changes text and left at minute 5; the outside changes backcolor and left at minute 6
    // and keeps the text "A".
    NoteSet here = set("a:A2@5");
    here.notes[0].record.left = 900;
    NoteSet outside = set("a:A@6");
    outside.notes[0].record.backcolor = 3;
    outside.notes[0].record.left = 1200;
    // Both histories name the version in base as the one they were made from, so neither side
    // counts as a successor of the other.
    for (NoteSet *side : {&here, &outside})
        side->notes[0].history = QStringList{base.notes[0].version()};

    // The outside is later, but its "A" is no change and must not undo "A2". Only left was changed
    // on both sides, so there minute 6 decides and 1200 wins over 900. The record is copied out
    // because the merge result is a temporary.
    const NoteRecord merged = mergeNotes(base, base, here, outside, now).merged.notes.at(0).record;
    QCOMPARE(merged.text, "A2");
    QCOMPARE(merged.backcolor, std::optional<qint16>(3));
    QCOMPARE(merged.forecolor, std::nullopt);
    QCOMPARE(merged.left, std::optional<double>(1200));
}

// A note changed many times remembers only its latest versions: those it was just merged
// from must be among them, or a copy of one of them met later makes the note twice.
void tst_notemerge::aLongHistoryStillLearnsTheVersionsMerged()
{
    const NoteSet base = set("a:A");
    QStringList older;
    // Made-up versions, padded to eight digits: the number 7 becomes "00000007". There are as many
    // as a history keeps, so with the base version in front the history is already over the limit.
    for (int i = 0; i < historyKept; ++i)
        older.append(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')));
    // The two sides change different parts, visible here and the text outside, so the merged note
    // differs from both and neither version can stand for it.
    NoteSet here = set("a:A@5");
    here.notes[0].record.visible = false;
    NoteSet outside = set("a:A2@6");
    // Histories run from the newest version to the oldest, so the version in common goes in front
    // of the older ones.
    for (NoteSet *side : {&here, &outside})
        side->notes[0].history = QStringList{base.notes[0].version()} + older;

    const NoteSet merged = mergeNotes(base, base, here, outside, now).merged;
    QCOMPARE(merged.notes.at(0).record.text, "A2");
    QVERIFY(!merged.notes.at(0).record.visible);
    // Both sets that went into the merge come back, one after the other, as conflict copies. The
    // merged note must know each of them as a version it already contains.
    for (const NoteSet &met : {here, outside}) {
        // Written since: what this side knew of the version both were made from is gone.
        const MergeResult again = mergeNotes(merged, merged, merged, met, now, Outside::ConflictCopy);
        QVERIFY(!again.changesHere());
        QCOMPARE(again.doubled, 0);
    }
}

// "two" kept the identity against "one", which is kept as a copy; elsewhere "one" was
// changed again, not knowing "two". That change is the copy's: no older text stays beside
// it, and both machines end alike.
void tst_notemerge::aVersionMadeFromOneKeptAsACopyChangesTheCopy()
{
    const NoteSet base = set("a:A");
    NoteSet one = set("a:one@5");
    NoteSet two = set("a:two@6");
    for (NoteSet *side : {&one, &two})
        side->notes[0].history = QStringList{base.notes[0].version()};
    // "two" at 6 is later than "one" at 5, so it keeps "a", and "one" becomes a note with a made
    // identity.
    const NoteSet here = mergeNotes(base, base, two, one, now).merged;
    QCOMPARE(describe(here, two), "a:two *:one");

    // The change still carries the identity "a", and with minute 7 it is later than "two". Going
    // by the stamp alone it would replace "two"; its history, which names the version of "one", is
    // what leads to the copy.
    NoteSet onward = set("a:one2@7");
    onward.notes[0].history = QStringList{one.notes[0].version(), base.notes[0].version()};
    const MergeResult atHere = mergeNotes(base, base, here, onward, now);
    QCOMPARE(describe(atHere.merged, two), "a:two *:one2");
    QCOMPARE(atHere.doubled, 0);
    // The copy's window takes the change; the note's keeps "two".
    QCOMPARE(atHere.takenOver, QStringList{atHere.merged.notes.at(1).id});

    // Elsewhere, the note itself takes "two" and the change goes to the copy.
    const MergeResult there = mergeNotes(base, base, onward, atHere.merged, now);
    // This machine had "one2" under "a". It ends with the same notes as the other, though it got
    // there by giving the identity up to "two".
    QCOMPARE(describe(there.merged, two), "a:two *:one2");
    // Only "a" got another value here; the note holding "one2" is new on this machine and so is
    // not taken over.
    QCOMPARE(there.takenOver, QStringList{"a"});
}

void tst_notemerge::deletionsAreBounded()
{
    QMap<QString, QDateTime> deleted;
    // One deletion lies a day beyond the age limit and the other a day within it, so that only the
    // limit on the count can remove "recent".
    deleted.insert("old", now.addDays(-deletionsKeptDays - 1));
    deleted.insert("recent", now.addDays(-deletionsKeptDays + 1));
    // Each is a second older than the one before, starting at now. Once "old" has gone by its age,
    // six are still too many: "recent" and the five with the highest numbers.
    for (int i = 0; i < deletionsKeptMost + 5; ++i)
        deleted.insert(QString::number(i), now.addSecs(-i));
    // The map is cut down in place.
    boundDeletions(deleted, now);
    QCOMPARE(deleted.size(), deletionsKeptMost);
    QVERIFY(!deleted.contains("old"));
    // Deleted at this very moment, it is the newest and must outlast the cut.
    QVERIFY(deleted.contains("0"));
    QVERIFY(!deleted.contains("recent")); // the oldest beyond the count go first
}

QUILLOS_TEST_GUILESS_MAIN(tst_notemerge)
#include "tst_notemerge.moc"
