/*
 * Drives the alarm editor through its own widgets and checks what it stores in the note. Most
 * tests give a note a known alarm, open the editor on it, change boxes by text, keys or clicks,
 * press a button and then read the note's alarm back. Questions go to a fake that records them and
 * gives prepared answers. The calendar, and the editor when the main window's menu item opens it,
 * block in their own event loop, so the probe that handles them has to be set up before the click
 * or trigger.
 */
#include "alarm/frmalarm.h"
#include "alarm/frmcal.h"
#include "fixture.h"
#include "modalprobe.h"
#include "note/notelook.h"
#include "platform/palettecolor.h"
#include "platform/topmost.h"
#include "support/testmain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// Functions, not constants: the date values' own constants may not exist yet when a
// constant here is made.
DateValue christmas()
{
    return dateValue(QDate(2026, 12, 24));
}

DateValue sixPm()
{
    return timeValue(QTime(18, 0));
}

// The running program with one note, whose alarm the editor edits.
struct EditorFixture : Fixture {
    // A note with an alarm for Christmas at six, five minutes early, weekly.
    void setAlarm(bool armed) { note->setAlarm({christmas(), sixPm(), 5, 2, !armed}); }
    // This initialiser runs after the Fixture base is complete, so the main window that newNote()
    // needs is already there. It is the first note, so a note added later is found at 2.
    quillo *note = newNote();
};

// Finds a child by its object name. The result is null if the name or type does not match, and the
// callers use it unchecked, so renaming a widget in the editor means changing the names here.
template <typename W = QWidget> W *in(QWidget *w, const char *name)
{
    return w->findChild<W *>(QLatin1String(name));
}

// The Base role is the background behind the text, which is how the editor marks a box it refuses.
QColor baseOf(QLineEdit *box)
{
    return box->palette().color(QPalette::Base);
}

// The result is dereferenced unchecked, so the index has to be one that paletteColor() knows.
QColor paletteAt(int index)
{
    return toColor(*paletteColor(index));
}

// A null point stands for the centre of the widget. QPoint(0, 0) is null too, so the exact top
// left corner cannot be clicked through this helper.
void click(QWidget *w, QPoint at = {})
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}

} // namespace

// Qt Test runs the private slots as tests in the order declared; a slot ending in _data fills the
// table of rows for its namesake, which then runs once for each row. Every test makes its own
// fixture, so no alarm carries over from one row to the next.
class tst_alarmeditor : public QObject
{
    Q_OBJECT
private slots:
    void opensWithTheNotesAlarm_data();
    void opensWithTheNotesAlarm();
    void minutesTakeDigitsUpTo59();
    void unreadableBoxesAreRefused_data();
    void unreadableBoxesAreRefused();
    void okArmsOnlyAfterAChange_data();
    void okArmsOnlyAfterAChange();
    void clear_data();
    void clear();
    void cancelStoresNothing();
    void pickedDayGoesToTheDateBox();
    void boxesShowAndReadTheLocalesForms_data();
    void boxesShowAndReadTheLocalesForms();
    void notesOnTopStayOnTop();
    void alarmItemEditsTheActiveNote();
    void editorKeys();
};

void tst_alarmeditor::opensWithTheNotesAlarm_data()
{
    // The number stored in the note and the text the box shows for it: 5 is padded to "05", but 0
    // stays "0".
    QTest::addColumn<int>("ringearly");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one digit gets a zero") << 5 << "05";
    QTest::newRow("zero stays alone") << 0 << "0";
    QTest::newRow("two digits") << 15 << "15";
}

void tst_alarmeditor::opensWithTheNotesAlarm()
{
    QFETCH(int, ringearly);
    QFETCH(QString, shown);
    EditorFixture f;
    f.setAlarm(true);
    NoteAlarm alarm = f.note->alarm();
    // Only the minutes differ by row; the date, time and repetition stay as setAlarm() gave them,
    // which is what the checks below rely on.
    alarm.ringearly = qint16(ringearly);
    f.note->setAlarm(alarm);
    f.note->setText(QStringLiteral("Buy milk\r\nand bread"));
    // The note's own look is made bold so that the check below proves the editor's copy of the
    // text does not take it over.
    f.t.state->settings.setFontBold(true);
    f.note->applyLook(NoteLook().with(f.t.state->settings));
    frmalarm editor(*f.t.state, *f.note);
    auto *text = in<QPlainTextEdit>(&editor, "txtquillo");
    // The note's text has "\r\n" between its lines, while the text widget gives back "\n".
    QCOMPARE(text->toPlainText(), "Buy milk\nand bread");
    QCOMPARE(text->palette().color(QPalette::Base), paletteAt(14));
    QCOMPARE(text->font().family(), "Arial");
    QVERIFY(!text->font().bold());
    QCOMPARE(in<QLineEdit>(&editor, "txtdate")->text(), "2026-12-24");
    QCOMPARE(in<QLineEdit>(&editor, "txttime")->text(), "18:00:00");
    QCOMPARE(in<QLineEdit>(&editor, "txtring")->text(), shown);
    QCOMPARE(in<QComboBox>(&editor, "cboreoccur")->currentIndex(), 2);
    QVERIFY(in(&editor, "cmdclear")->isEnabled());
    QVERIFY(f.t.questions.asked.isEmpty());
}

void tst_alarmeditor::minutesTakeDigitsUpTo59()
{
    EditorFixture f;
    frmalarm editor(*f.t.state, *f.note);
    editor.show();
    auto *ring = in<QLineEdit>(&editor, "txtring");
    // With everything selected, the first accepted digit replaces the text the box opened with.
    ring->selectAll();
    // The letter, the space and the minus sign are dropped without a warning, which leaves "7".
    QTest::keyClicks(ring, "x7 -");
    QCOMPARE(ring->text(), "7");
    QVERIFY(f.t.questions.asked.isEmpty());
    // A 5 typed after the 7 would make 75, so the box falls back to 59 and warns once.
    QTest::keyClick(ring, Qt::Key_5);
    QCOMPARE(ring->text(), "59");
    QCOMPARE(f.t.questions.asked.size(), 1);
    QCOMPARE(f.t.questions.asked[0].kind, Question::Kind::Warning);
    QCOMPARE(f.t.questions.asked[0].title, "Attention");
    QCOMPARE(f.t.questions.asked[0].text, "maximum value is 59 !");
    // The corrected text stays editable: 59 less its last digit is 5.
    QTest::keyClick(ring, Qt::Key_Backspace);
    QCOMPARE(ring->text(), "5");
}

void tst_alarmeditor::unreadableBoxesAreRefused_data()
{
    // The first column is the object name of the box to fill, the second the text that OK has to
    // refuse there.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("no such hour") << "txttime"
                                  << "25:00";
    QTest::newRow("no time at all") << "txttime"
                                    << "soon";
    QTest::newRow("a day") << "txttime"
                           << "2031-02-28";
    // Refused as a whole, although the part after the space would be a readable time by itself.
    QTest::newRow("a day and a time") << "txttime"
                                      << "2031-02-28 18:00:00";
    QTest::newRow("no minutes") << "txtring"
                                << "";
}

void tst_alarmeditor::unreadableBoxesAreRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    EditorFixture f;
    f.setAlarm(false);
    frmalarm editor(*f.t.state, *f.note);
    editor.show();
    // QApplication::focusWidget() is null unless one of the program's windows is active, so the
    // focus check below depends on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    auto *edit = in<QLineEdit>(&editor, qPrintable(box));
    edit->setText(text);
    click(in(&editor, "cmdok"));
    // A refusal keeps the editor open, colours the box, puts the focus in it and leaves the note's
    // alarm as it was.
    QVERIFY(editor.isVisible());
    QCOMPARE(baseOf(edit), paletteAt(12));
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(f.note->alarm().alarmtime, sixPm());
    QCOMPARE(f.note->alarm().ringearly, qint16(5));

    // The next key typed into the box takes the warning colour away, even though the text may
    // still be unreadable.
    QTest::keyClick(edit, Qt::Key_1);
    QCOMPARE(baseOf(edit), paletteAt(15));
}

void tst_alarmeditor::okArmsOnlyAfterAChange_data()
{
    // The text in the second column selects the steps in the test below, which compares it
    // literally, so the two have to be changed together.
    QTest::addColumn<bool>("armed");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("armedAfter");
    QTest::newRow("nothing, alarm off") << false << "" << false;
    QTest::newRow("nothing, alarm armed") << true << "" << true;
    QTest::newRow("time") << false << "time" << true;
    QTest::newRow("minutes") << false << "minutes" << true;
    QTest::newRow("repetition") << false << "repetition" << true;
    // Merely opening the calendar counts as a change, so OK arms the alarm with its old date.
    QTest::newRow("calendar opened, no day picked") << false << "calendar" << true;
    QTest::newRow("time typed back as it was") << false << "same time" << true;
    QTest::newRow("time, then away and back") << false << "time, away" << true;
}

void tst_alarmeditor::okArmsOnlyAfterAChange()
{
    QFETCH(bool, armed);
    QFETCH(QString, change);
    QFETCH(bool, armedAfter);
    EditorFixture f;
    f.setAlarm(armed);
    frmalarm editor(*f.t.state, *f.note);
    editor.show();
    // Matches "time" and "time, away" but not "same time", which does not begin with that word;
    // the expected time further down relies on the same distinction.
    if (change.startsWith("time"))
        in<QLineEdit>(&editor, "txttime")->setText("07:45");
    // Another window takes the activation and gives it back, to show that the editor does not
    // reload the note's alarm over the typed time when it becomes active again.
    if (change == "time, away") {
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
    }
    if (change == "same time") {
        auto *time = in<QLineEdit>(&editor, "txttime");
        time->selectAll();
        // Typed key by key, the text passes through "1", "18" and so on before it is "18:00:00"
        // again, so the box does change. Setting the same text in one go would change nothing.
        QTest::keyClicks(time, "18:00:00");
    }
    if (change == "minutes")
        in<QLineEdit>(&editor, "txtring")->setText("30");
    if (change == "repetition")
        in<QComboBox>(&editor, "cboreoccur")->setCurrentIndex(4);
    if (change == "calendar") {
        // The click lands near the calendar's corner and picks no day; if the calendar is still up
        // after that, the probe closes it as rejected.
        whenDialogOpens<frmcal>([](frmcal *cal) { QTest::mouseClick(cal, Qt::LeftButton, {}, QPoint(2, 2)); });
        click(in(&editor, "txtdate"));
        QVERIFY(editor.datechanged);
    }
    click(in(&editor, "cmdok"));
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    // hasrung is the opposite of armed. An armed alarm stays armed without any change, and one
    // that is off stays off.
    QCOMPARE(!f.note->alarm().hasrung, armedAfter);
    QCOMPARE(f.note->alarm().alarmdate, christmas());
    // Each field is compared with its new value only in the row that changed it: 07:45 for the
    // time, 30 for the minutes, 4 for the repetition. In the other rows it must still be 18:00, 5
    // or 2.
    QCOMPARE(f.note->alarm().alarmtime, change.startsWith("time") ? timeValue(QTime(7, 45)) : sixPm());
    QCOMPARE(f.note->alarm().ringearly, qint16(change == "minutes" ? 30 : 5));
    QCOMPARE(f.note->alarm().alarmreoccur, qint16(change == "repetition" ? 4 : 2));
}

void tst_alarmeditor::clear_data()
{
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("cleared");
    // Date and time appear in the question in the same form as in the editor's boxes.
    const QString english = "Delete alarm: 2026-12-24 18:00:00 ?";
    QTest::newRow("confirmed") << "True" << 0 << int(Answer::Yes) << "Attention" << english << true;
    QTest::newRow("refused") << "True" << 0 << int(Answer::No) << "Attention" << english << false;
    QTest::newRow("German") << "True" << 1 << int(Answer::Yes) << "Aufgepaßt"
                            << "Alarm entfernen: 2026-12-24 18:00:00 ?" << true;
    // An empty question means that none is expected. The prepared answer is No, so the alarm could
    // not be cleared here if the question were asked after all.
    QTest::newRow("not asked") << "False" << 0 << int(Answer::No) << ""
                               << "" << true;
}

void tst_alarmeditor::clear()
{
    QFETCH(QString, confirm);
    QFETCH(int, language);
    QFETCH(int, answer);
    QFETCH(QString, title);
    QFETCH(QString, question);
    QFETCH(bool, cleared);
    EditorFixture f;
    f.setAlarm(true);
    f.t.state->settings.setStoredText("confirmdelete", confirm);
    f.t.state->settings.setLanguage(Language(language));
    // The answer has to be in place before the click, because the question is put and answered
    // while the click is being handled.
    f.t.questions.answers = {Answer(answer)};
    frmalarm editor(*f.t.state, *f.note);
    editor.show();
    in<QLineEdit>(&editor, "txtring")->setText("30"); // dropped by Clear
    click(in(&editor, "cmdclear"));

    QCOMPARE(f.t.questions.asked.size(), question.isEmpty() ? 0 : 1);
    if (!question.isEmpty()) {
        QCOMPARE(f.t.questions.asked[0].kind, Question::Kind::YesNo);
        QCOMPARE(f.t.questions.asked[0].title, title);
        QCOMPARE(f.t.questions.asked[0].text, question);
    }
    // A refused question leaves the editor open; otherwise clearing closes it.
    QCOMPARE(editor.isVisible(), !cleared);
    // Clearing only marks the alarm as rung. The date stays in the note, and the minutes are still
    // 5 and not the 30 typed above.
    QCOMPARE(f.note->alarm().hasrung, cleared);
    QCOMPARE(f.note->alarm().ringearly, qint16(5));
    QCOMPARE(f.note->alarm().alarmdate, christmas());
}

void tst_alarmeditor::cancelStoresNothing()
{
    EditorFixture f;
    f.setAlarm(false);
    frmalarm editor(*f.t.state, *f.note);
    editor.show();
    in<QLineEdit>(&editor, "txttime")->setText("07:45");
    in<QComboBox>(&editor, "cboreoccur")->setCurrentIndex(0);
    click(in(&editor, "cmdcancel"));
    QVERIFY(!editor.isVisible());
    QCOMPARE(f.note->alarm().alarmtime, sixPm());
    QCOMPARE(f.note->alarm().alarmreoccur, qint16(2));
    // The edits would have armed the alarm on OK, so it must still be off after Cancel.
    QVERIFY(f.note->alarm().hasrung);
}

void tst_alarmeditor::pickedDayGoesToTheDateBox()
{
    EditorFixture f;
    f.setAlarm(false);
    frmalarm editor(*f.t.state, *f.note);
    editor.show();
    QString caption;
    QPoint place;
    // The title and position are copied out while the calendar is up. The click below returns only
    // after the calendar has closed, so the captured locals are filled by then.
    whenDialogOpens<frmcal>([&](frmcal *cal) {
        caption = cal->windowTitle();
        place = cal->pos();
        // December 2026 begins on a Tuesday: the 3rd is cell 4.
        click(cal->findChild<QLabel *>("Label1(4)"));
    });
    click(in(&editor, "txtdate"));
    QCOMPARE(caption, "current: 2026-12-24");
    // The calendar opens at the editor's left edge, as far down as the OK button lies inside the
    // editor.
    QCOMPARE(place, editor.pos() + QPoint(0, in(&editor, "cmdok")->y()));
    QCOMPARE(in<QLineEdit>(&editor, "txtdate")->text(), "2026-12-03");
    click(in(&editor, "cmdok"));
    QCOMPARE(f.note->alarm().alarmdate, dateValue(QDate(2026, 12, 3)));
    // The alarm started as rung, so picking a day has armed it as well as moved its date.
    QVERIFY(!f.note->alarm().hasrung);
}

void tst_alarmeditor::boxesShowAndReadTheLocalesForms_data()
{
    // The forms differ in more than their order: German pads the day to 03.12.2026, American
    // writes 12/3/2026, and neither shows seconds.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("picked");
    QTest::newRow("German") << "de_DE"
                            << "24.12.2026"
                            << "18:00"
                            << "03.12.2026";
    QTest::newRow("American") << "en_US"
                              << "12/24/2026"
                              << "6:00 PM"
                              << "12/3/2026";
}

void tst_alarmeditor::boxesShowAndReadTheLocalesForms()
{
    QFETCH(QString, locale);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, picked);
    // The default locale is global to the process. The destructor sets it back to C even when a
    // failed check returns early, so later tests see their usual forms. Declared before the
    // fixture, it also outlasts the fixture and the editors.
    struct InLocale {
        explicit InLocale(const QString &name) { QLocale::setDefault(QLocale(name)); }
        ~InLocale() { QLocale::setDefault(QLocale::c()); }
    } inLocale(locale);
    EditorFixture f;
    f.setAlarm(true);
    frmalarm editor(*f.t.state, *f.note);
    editor.show();
    QCOMPARE(in<QLineEdit>(&editor, "txtdate")->text(), date);
    QCOMPARE(in<QLineEdit>(&editor, "txttime")->text(), time);
    // OK with untouched boxes must give back the same date and time, so "6:00 PM" has to count as
    // 18:00.
    click(in(&editor, "cmdok"));
    QCOMPARE(f.note->alarm().alarmdate, christmas());
    QCOMPARE(f.note->alarm().alarmtime, sixPm());

    // The first editor has closed, so a second one is opened on the stored alarm for the calendar
    // part.
    frmalarm again(*f.t.state, *f.note);
    again.show();
    QString caption;
    whenDialogOpens<frmcal>([&](frmcal *cal) {
        caption = cal->windowTitle();
        click(cal->findChild<QLabel *>("Label1(4)"));
    });
    click(in(&again, "txtdate"));
    // Only the end of the title is compared, as that is where the date stands in the locale's
    // form.
    QVERIFY2(caption.endsWith(date), qPrintable(caption));
    QCOMPARE(in<QLineEdit>(&again, "txtdate")->text(), picked);
    click(in(&again, "cmdok"));
    QCOMPARE(f.note->alarm().alarmdate, dateValue(QDate(2026, 12, 3)));
}

void tst_alarmeditor::notesOnTopStayOnTop()
{
    EditorFixture f;
    f.main->addnewquillo();
    quillo *hidden = quillo::at(*f.t.state, 2);
    // Both notes are meant to stay on top, but one is hidden: putting the first back on top
    // afterwards must not bring the second into view.
    f.note->topme = true;
    hidden->topme = true;
    hidden->setShown(false);
    f.main->chooseNote(f.note->slot);
    whenDialogOpens<frmalarm>([&](frmalarm *editor) {
        // As a window system does when the editor comes above it.
        MakeNotTopmost(f.note);
        click(in(editor, "cmdcancel"));
    });
    // Returns only once the editor has closed, so the checks below see what was done to the notes
    // after that.
    f.main->findChild<QAction *>("quilloalarm")->trigger();
    QVERIFY(f.note->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(hidden->isHidden());
}

void tst_alarmeditor::alarmItemEditsTheActiveNote()
{
    EditorFixture f;
    f.main->addnewquillo();
    quillo *second = quillo::at(*f.t.state, 2);
    second->setText(QStringLiteral("the second"));
    // The second note is made the active one; the text the editor shows and the alarm it stores
    // have to belong to it and not to the first.
    f.main->chooseNote(2);
    QString shown;
    whenDialogOpens<frmalarm>([&](frmalarm *editor) {
        shown = editor->findChild<QPlainTextEdit *>("txtquillo")->toPlainText();
        in<QLineEdit>(editor, "txtring")->setText("10");
        click(in(editor, "cmdok"));
    });
    f.main->findChild<QAction *>("quilloalarm")->trigger();
    QCOMPARE(shown, "the second");
    QCOMPARE(second->alarm().ringearly, qint16(10));
    QVERIFY(!second->alarm().hasrung);
    // A new note's alarm counts as rung, so this shows that the first note was left alone.
    QVERIFY(f.note->alarm().hasrung);
}

// Space opens the calendar from the date box; Enter is OK and Escape Cancel, as clicked.
void tst_alarmeditor::editorKeys()
{
    EditorFixture f;
    f.setAlarm(false);
    {
        // The inner block ends this editor before the second one opens on the same note with the
        // date it stored.
        frmalarm editor(*f.t.state, *f.note);
        editor.show();
        // What the box does not show, it says: Space opens the calendar.
        QCOMPARE(in(&editor, "txtdate")->accessibleDescription(), "Space opens the calendar");
        bool opened = false;
        whenDialogOpens<frmcal>([&](frmcal *cal) {
            opened = true;
            // The right arrow moves from the 24th to the 25th, and Enter picks that day.
            QTest::keyClick(cal, Qt::Key_Right);
            QTest::keyClick(cal, Qt::Key_Enter);
        });
        QTest::keyClick(in(&editor, "txtdate"), Qt::Key_Space);
        QVERIFY(opened);
        QCOMPARE(in<QLineEdit>(&editor, "txtdate")->text(), "2026-12-25");
        // Return is pressed in the time box, not on the button, and still acts as OK.
        QTest::keyClick(in(&editor, "txttime"), Qt::Key_Return);
        QVERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(f.note->alarm().alarmdate, dateValue(QDate(2026, 12, 25)));
    }
    frmalarm editor(*f.t.state, *f.note);
    editor.show();
    in<QLineEdit>(&editor, "txtring")->setText("30");
    // Escape drops the 30 typed above, so the note keeps its 5 minutes.
    QTest::keyClick(in(&editor, "txtring"), Qt::Key_Escape);
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Rejected));
    QCOMPARE(f.note->alarm().ringearly, 5);
}

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included at its
// end.
QUILLOS_TEST_MAIN(tst_alarmeditor)
#include "tst_alarmeditor.moc"
