/*
 * Checks how notes get their captions, how the in-memory table numbers and guards them, and how
 * they travel to and from the settings store. Several tests sync the store and reopen it, so that
 * what they compare has gone through the file and not just through memory. The later tests
 * separate two cases that are easy to mix up: a key that is missing reads as a default, while a
 * key whose value cannot be converted reads as zero, false or no value, with allworkspaces as the
 * exception.
 */
#include "core/caption.h"
#include "core/lifecycle.h"
#include "core/notestore.h"
#include "core/settings.h"
#include "support/fakes.h"
#include "support/testmain.h"

#include <QtTest>

namespace {

// Brings the state into the store and the store onto disk. QVERIFY returns only from this helper,
// so a failed sync is recorded as a failure while the calling test carries on to its next line.
void saveAll(TestState &t)
{
    writeAll(*t.state, *t.store);
    QVERIFY(t.store->sync());
}

} // namespace

class tst_notestore : public QObject
{
    Q_OBJECT
private slots:
    void captions_data();
    void captions();
    void roundTripOfEveryField();
    void savingRenumbersWithoutGaps();
    void tableTakesOnlyItsOwnSlots();
    void sectionWithOnlyText();
    void alarmOnlyWithItsKeys_data();
    void alarmOnlyWithItsKeys();
    void unreadableValues_data();
    void unreadableValues();
};

void tst_notestore::captions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("caption");
    // Thirty characters sit exactly on the size limit: they stay whole, and a 31st is replaced by
    // three dots. The dots come on top of the size, so a cut caption can be 33 characters long.
    const QString thirty = QString(30, 'x');
    QTest::newRow("empty") << "" << 30 << "untitled";
    QTest::newRow("exactly the size") << thirty << 30 << thirty;
    QTest::newRow("one more") << thirty + "y" << 30 << thirty + "...";
    QTest::newRow("two lines") << "Call Tom\r\nat five" << 30 << "Call Tom at five";
    // The cut counts the stored characters, before the line break shrinks to one blank: 13 for the
    // words, 2 for CRLF and 15 of the digits and letters make 30, so 29 characters are left in
    // front of the dots.
    QTest::newRow("cut after a break") << "Meeting notes\r\n" + QString("0123456789ABCDEFGHIJKLMNOPQRSTU") << 30
                                       << "Meeting notes 0123456789ABCDE...";
    // The cut after 30 characters keeps the CR and drops its LF. The CR left alone still has to
    // become a blank.
    QTest::newRow("CR last before the cut") << QString(29, 'x') + "\r\nmore" << 30 << QString(29, 'x') + " ...";
    // A size of zero or below keeps none of the text, and only the dots remain.
    QTest::newRow("size 0") << "a" << 0 << "...";
    QTest::newRow("negative size") << "a" << -3 << "...";
    QTest::newRow("bare LF eats the letter") << "ab\ncd" << 30 << "ab d";
    // No character follows the CR, so stepping over the second half of a break has to stop at the
    // end of the text.
    QTest::newRow("break at the very end") << "ab\r" << 30 << "ab ";
}

void tst_notestore::captions()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    QFETCH(QString, caption);
    QCOMPARE(captionText(text, size, "untitled"), caption);
}

// The values lie away from the defaults that sectionWithOnlyText pins down, for instance 45
// against 5 for ringearly and 2400 against 1425 for oldheight, so a key lost on the way there or
// back shows up as a difference.
void tst_notestore::roundTripOfEveryField()
{
    TestState t;
    NoteRecord note;
    // Line breaks, quotes, a semicolon and an @ at the start of a line can have a meaning of their
    // own in an ini file, and the last characters are not ASCII. The text has to come back
    // unchanged all the same.
    note.text = "Einkaufen:\r\n- Milch, \"frische\"\r\n@home; ümlaut ✓ no-break\u00A0space";
    note.left = 7282.5;
    note.top = -300;
    note.height = 390;
    note.oldheight = 2400;
    note.width = 3000;
    note.hasrung = false;
    note.ringearly = 45;
    note.date = dateValue(QDate(2027, 1, 31));
    note.time = timeValue(QTime(18, 5, 30));
    note.reoccur = 3;
    note.visible = false;
    note.ontop = true;
    note.allworkspaces = false;
    note.backcolor = 3;
    note.forecolor = 0;
    writeNote(*t.store, 7, note);
    QVERIFY(t.store->sync());

    const NoteRecord back = readNote(t.reopen(), 7);
    QCOMPARE(back.text, note.text);
    QCOMPARE(back.left, note.left);
    QCOMPARE(back.top, note.top);
    QCOMPARE(back.height, note.height);
    QCOMPARE(back.oldheight, note.oldheight);
    QCOMPARE(back.width, note.width);
    QCOMPARE(back.hasrung, note.hasrung);
    QCOMPARE(back.ringearly, note.ringearly);
    QCOMPARE(back.date, note.date);
    QCOMPARE(back.time, note.time);
    QCOMPARE(back.reoccur, note.reoccur);
    QCOMPARE(back.visible, note.visible);
    QCOMPARE(back.ontop, note.ontop);
    QCOMPARE(back.allworkspaces, note.allworkspaces);
    QCOMPARE(back.backcolor, note.backcolor);
    QCOMPARE(back.forecolor, note.forecolor);
    // The comparisons above would also pass if writing and reading changed their format together.
    // These fix the stored spelling itself: the word False, an ISO date, a time with seconds, and
    // a point as the decimal sign.
    QCOMPARE(t.store->get(noteSection(7), "allworkspaces", ""), "False");
    QCOMPARE(t.store->get(noteSection(7), "date", ""), "2027-01-31");
    QCOMPARE(t.store->get(noteSection(7), "time", ""), "18:05:30");
    QCOMPARE(t.store->get(noteSection(7), "left", ""), "7282.5");
}

// Saving numbers the sections by the notes that are still live, not by their slots. Once slots 2
// and 4 are removed, the notes in 1, 3 and 5 go to sections 1, 2 and 3 and Total becomes 3.
// Sections 4 and 5 of the first save have to disappear, or old texts would stay in the file beyond
// the count.
void tst_notestore::savingRenumbersWithoutGaps()
{
    TestState t;
    AppState &state = *t.state;
    for (int i = 1; i <= 5; ++i)
        makeNote(state.notes, fakeRecord(QString("note %1").arg(i)));
    saveAll(t);
    // Shows that the first save did reach section 5, so that its absence further down means a
    // removal and not a section that was never written.
    QCOMPARE(t.store->get(noteSection(5), "text", "gone"), "note 5");

    for (int i : {2, 4})
        state.notes.remove(i);
    saveAll(t);
    t.reopen();
    QCOMPARE(t.store->get(settingsSection, "Total", ""), "3");
    QCOMPARE(t.store->get(noteSection(1), "text", ""), "note 1");
    QCOMPARE(t.store->get(noteSection(2), "text", ""), "note 3");
    QCOMPARE(t.store->get(noteSection(3), "text", ""), "note 5");
    // The last argument of get is what it returns for a missing key, so reading "gone" here means
    // the section no longer has a text.
    for (int gone : {4, 5})
        QCOMPARE(t.store->get(noteSection(gone), "text", "gone"), "gone");
}

// A slot number that is not the table's (a note made outside it, a number read from a
// hostile store) changes neither the table nor its counts; a deleted note keeps its place
// and takes no more changes; the revision tells a change, and only a change.
void tst_notestore::tableTakesOnlyItsOwnSlots()
{
    // An empty view is enough, since make takes it over through a unique_ptr and the test itself
    // never calls it.
    struct View final : NoteView {
    };
    NoteTable notes;
    for (int i = 1; i <= 2; ++i)
        makeNote(notes, fakeRecord(QString("note %1").arg(i)));
    // With two notes the table's own slots are 1 and 2, so these are the number just below, the
    // one just above and a negative one. For them make still returns something that tests true,
    // remove reports false, and entry finds nothing even after an update.
    for (int outside : {0, 3, -1}) {
        QVERIFY(notes.make(outside, std::make_unique<View>()));
        QVERIFY(!notes.remove(outside));
        notes.update(outside, fakeRecord("outside"));
        QVERIFY(!notes.entry(outside));
    }
    QCOMPARE(notes.total(), 2);
    QCOMPARE(notes.liveCount(), 2);

    const quint64 revision = notes.entry(1)->revision;
    notes.update(1, notes.entry(1)->record);
    QCOMPARE(notes.entry(1)->revision, revision);
    editText(notes, 1, "changed");
    QVERIFY(notes.entry(1)->revision != revision);

    // Gives slot 2 a view before the removal, so that the empty view(2) below shows that remove
    // has let go of it.
    notes.make(2, std::make_unique<View>());
    QVERIFY(notes.remove(2));
    QVERIFY(!notes.remove(2)); // counted once
    editText(notes, 2, "after its deletion");
    QVERIFY(notes.entry(2)->deleted && !notes.live(2) && !notes.view(2));
    // Removal empties the text but leaves the position: top still equals that of a new fakeRecord,
    // while the text is neither "note 2" nor the late edit.
    QCOMPARE(notes.entry(2)->record.top, fakeRecord("").top);
    QCOMPARE(notes.entry(2)->record.text, QString());
    QCOMPARE(notes.liveCount(), 1);
}

// Pins what a missing key reads as. These defaults are not the values for unreadable input:
// ringearly is 5 when its key is missing but 0 when its value makes no sense, and visible is true
// against false.
void tst_notestore::sectionWithOnlyText()
{
    TestState t;
    t.store->save(noteSection(1), "text", "only text");
    const NoteRecord note = readNote(*t.store, 1);
    QCOMPARE(note.text, "only text");
    QCOMPARE(note.left, 0.0);
    QCOMPARE(note.top, 0.0);
    QCOMPARE(note.height, designHeight);
    QCOMPARE(note.oldheight, 1425);
    QCOMPARE(note.width, designWidth);
    QCOMPARE(note.hasrung, true); // written without an alarm, it has none
    QCOMPARE(note.ringearly, 5);
    QCOMPARE(note.date, 0.0);
    QCOMPARE(note.time, 0.0);
    QCOMPARE(note.reoccur, 0);
    QCOMPARE(note.visible, true);
    QCOMPARE(note.ontop, false);
    QCOMPARE(note.allworkspaces, true);
    QCOMPARE(note.backcolor, std::nullopt);
    // A note in the settings' colours is written as before notes had colours of their own.
    writeNote(*t.store, 2, note);
    QVERIFY(!t.store->contains(noteSection(2), "backcolor"));
}

void tst_notestore::alarmOnlyWithItsKeys_data()
{
    QTest::addColumn<QString>("key"); // the one alarm key the section holds besides "text"
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("hasrung");
    QTest::newRow("none") << ""
                          << "" << true;
    QTest::newRow("date") << "date"
                          << "2026-12-24" << false;
    QTest::newRow("time") << "time"
                          << "18:00:00" << false;
    QTest::newRow("ringearly") << "ringearly"
                               << "10" << false;
    QTest::newRow("reoccur") << "reoccur"
                             << "1" << false;
    QTest::newRow("hasrung False") << "hasrung"
                                   << "False" << false;
    QTest::newRow("hasrung True") << "hasrung"
                                  << "True" << true;
    // The presence of the key decides, not its value: a date without content still makes an armed
    // alarm.
    QTest::newRow("date left empty") << "date"
                                     << "" << false;
}

// Any one of the alarm's keys makes an alarm, armed unless "hasrung" says otherwise.
void tst_notestore::alarmOnlyWithItsKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, hasrung);
    TestState t;
    t.store->save(noteSection(1), "text", "Dentist");
    if (!key.isEmpty())
        t.store->save(noteSection(1), key, value);
    QVERIFY(t.store->sync());
    QCOMPARE(readNote(t.reopen(), 1).hasrung, hasrung);
}

void tst_notestore::unreadableValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("left") << "left"
                          << "abc";
    QTest::newRow("top") << "top"
                         << "";
    // This does parse as a number, but it is far too large for a height and is treated like text
    // that is no number.
    QTest::newRow("height") << "height"
                            << "1e40";
    QTest::newRow("width") << "width"
                           << "wide";
    QTest::newRow("oldheight") << "oldheight"
                               << "40000";
    QTest::newRow("ringearly") << "ringearly"
                               << "soon";
    QTest::newRow("hasrung") << "hasrung"
                             << "maybe";
    // The pattern of the date is right, but February has no 30th day, so the calendar has to be
    // checked as well.
    QTest::newRow("date") << "date"
                          << "2026-02-30";
    QTest::newRow("time") << "time"
                          << "25:00";
    QTest::newRow("reoccur") << "reoccur"
                             << "weekly";
    // A repetition that no editor offers is none: a code the watch could not step would
    // ring again at every look.
    QTest::newRow("reoccur above yearly") << "reoccur"
                                          << "7";
    QTest::newRow("reoccur far out") << "reoccur"
                                     << "99";
    QTest::newRow("reoccur negative") << "reoccur"
                                      << "-1";
    QTest::newRow("visible") << "visible"
                             << "maybe";
    QTest::newRow("ontop") << "ontop"
                           << "up";
    // Unlike the other flags it stays true: a note on every workspace is the one that is found.
    QTest::newRow("allworkspaces") << "allworkspaces"
                                   << "here";
    // A colour that is none of the palette's leaves the note in the settings' colours.
    QTest::newRow("backcolor beyond the palette") << "backcolor"
                                                  << "16";
    QTest::newRow("forecolor no number") << "forecolor"
                                         << "red";
}

// A value that does not convert leaves that field alone: places and sizes stay with the
// new window, flags become false (but a note stays on every workspace), numbers, dates and times zero.
void tst_notestore::unreadableValues()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    TestState t;
    t.store->save(noteSection(1), key, value);
    const NoteRecord note = readNote(*t.store, 1);
    // Tells for every key whether the note shows that key's result for unreadable input; the whole
    // map is built for each row, but only the entry of the row's key is looked at. For width and
    // backcolor the "!" asks whether the optional is empty, not whether its value is zero.
    const QMap<QString, bool> unreadable{
        {"left", !note.left},
        {"top", !note.top},
        {"height", !note.height},
        {"width", !note.width},
        {"oldheight", note.oldheight == 0},
        {"ringearly", note.ringearly == 0},
        {"hasrung", !note.hasrung},
        {"date", note.date == 0},
        {"time", note.time == 0},
        {"reoccur", note.reoccur == 0},
        {"visible", !note.visible},
        {"ontop", !note.ontop},
        {"allworkspaces", note.allworkspaces},
        {"backcolor", !note.backcolor},
        {"forecolor", !note.forecolor},
    };
    // value gives false for a key that is not in the map, so a new data row without an entry above
    // fails instead of passing unnoticed.
    QVERIFY(unreadable.value(key));
    // The other fields are still read.
    QCOMPARE(note.width.has_value(), key != "width");
    QCOMPARE(note.ringearly, key == "ringearly" ? 0 : 5);
}

QUILLOS_TEST_GUILESS_MAIN(tst_notestore)
#include "tst_notestore.moc"
