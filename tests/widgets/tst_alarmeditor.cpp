#include "alarm/frmalarm.h"
#include "alarm/frmcal.h"
#include "core/settings.h"
#include "modalprobe.h"
#include "note/quillo.h"
#include "platform/palettecolor.h"
#include "platform/screen.h"
#include "platform/topmost.h"
#include "support/fakes.h"
#include "tray/frmmain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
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

struct Fixture {
    Fixture()
    {
        LoadSettings(*t.state);
        main = std::make_unique<frmmain>(*t.state);
        main->addnewquillo();
        note = quillo::at(*t.state, 1);
    }
    // A note with an alarm for Christmas at six, five minutes early, weekly.
    void setAlarm(bool armed)
    {
        note->alarmdate = christmas();
        note->alarmtime = sixPm();
        note->ringearly = 5;
        note->alarmreoccur = 2;
        note->hasrung = !armed;
    }
    template <typename W = QWidget>
    W *in(QWidget *w, const char *name)
    {
        return w->findChild<W *>(QLatin1String(name));
    }
    TestState t;
    std::unique_ptr<frmmain> main;
    quillo *note;
};

QColor baseOf(QLineEdit *box)
{
    return box->palette().color(QPalette::Base);
}

QColor paletteAt(int index)
{
    return toColor(*paletteColor(index));
}

void click(QWidget *w, QPoint at = {})
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}

QStringList dayTexts(frmcal &cal)
{
    QStringList texts;
    for (int k = 0; k < frmcal::dayCells; ++k)
        texts << cal.findChild<QLabel *>(QStringLiteral("Label1(%1)").arg(k))->text();
    return texts;
}

QList<int> markedCells(frmcal &cal)
{
    QList<int> marked;
    for (int k = 0; k < frmcal::dayCells; ++k) {
        const QColor back = cal.findChild<QLabel *>(QStringLiteral("Label1(%1)").arg(k))->palette().color(QPalette::Window);
        if (back == paletteAt(12))
            marked << k;
        else if (back != paletteAt(15))
            marked << -k - 100; // neither white nor marked: shows up as a mismatch
    }
    return marked;
}

} // namespace

class tst_alarmeditor : public QObject
{
    Q_OBJECT
private slots:
    void opensWithTheNotesAlarm_data();
    void opensWithTheNotesAlarm();
    void textsInBothLanguages_data();
    void textsInBothLanguages();
    void minutesTakeDigitsUpTo59();
    void unreadableBoxesAreRefused_data();
    void unreadableBoxesAreRefused();
    void okArmsOnlyAfterAChange_data();
    void okArmsOnlyAfterAChange();
    void clear_data();
    void clear();
    void cancelStoresNothing();
    void pickedDayGoesToTheDateBox();
    void notesOnTopStayOnTop();
    void alarmItemEditsTheActiveNote();

    void calendarGrid_data();
    void calendarGrid();
    void calendarKeepsTheMonthAcrossYears();
    void calendarStartsNoEarlierThan1964();
    void calendarInBothLanguages();
    void calendarClicks_data();
    void calendarClicks();
    void calendarKeys_data();
    void calendarKeys();
    void editorKeys();
};

void tst_alarmeditor::opensWithTheNotesAlarm_data()
{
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
    Fixture f;
    f.setAlarm(true);
    f.note->ringearly = qint16(ringearly);
    f.note->setText(QStringLiteral("Buy milk\r\nand bread"));
    f.t.state->settings.fontbold = QStringLiteral("1");
    f.note->applyFont(f.t.state->settings);
    frmalarm editor(*f.t.state, *f.note);
    auto *text = f.in<QPlainTextEdit>(&editor, "txtquillo");
    QCOMPARE(text->toPlainText(), "Buy milk\nand bread");
    QCOMPARE(text->palette().color(QPalette::Base), paletteAt(14));
    QCOMPARE(text->font().family(), "Arial");
    QVERIFY(!text->font().bold());
    QCOMPARE(f.in<QLineEdit>(&editor, "txtdate")->text(), "2026-12-24");
    QCOMPARE(f.in<QLineEdit>(&editor, "txttime")->text(), "18:00:00");
    QCOMPARE(f.in<QLineEdit>(&editor, "txtring")->text(), shown);
    QCOMPARE(f.in<QComboBox>(&editor, "cboreoccur")->currentIndex(), 2);
    QVERIFY(f.in(&editor, "cmdclear")->isEnabled());
    QVERIFY(f.t.questions.asked.isEmpty());
}

void tst_alarmeditor::textsInBothLanguages_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("English") << 0 << QStringList{"Date:", "Time:", "minutes earlier", "Type:", "Clear", "Cancel"}
                             << QStringList{"one time", "daily", "weekly", "monthly", "yearly"};
    QTest::newRow("German") << 1 << QStringList{"Datum:", "Zeit:", "Minuten früher", "Typ:", "Löschen", "Abbruch"}
                            << QStringList{"einmal", "taeglich", "woechentlich", "monatlich", "jaehrlich"};
}

void tst_alarmeditor::textsInBothLanguages()
{
    QFETCH(int, language);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, entries);
    Fixture f;
    f.t.state->settings.language = qint16(language);
    frmalarm editor(*f.t.state, *f.note);
    QCOMPARE(editor.windowTitle(), "Alarm");
    QStringList shown;
    for (const char *name : {"Label1", "Label2", "Label5", "Label6"})
        shown << f.in<QLabel>(&editor, name)->text();
    for (const char *name : {"cmdclear", "cmdcancel"})
        shown << f.in<QPushButton>(&editor, name)->text();
    QCOMPARE(shown, captions);
    auto *cbo = f.in<QComboBox>(&editor, "cboreoccur");
    QStringList items;
    for (int i = 0; i < cbo->count(); ++i)
        items << cbo->itemText(i);
    QCOMPARE(items, entries);
    QCOMPARE(f.in<QLabel>(&editor, "Label3")->text(), "Quillo:");
    QCOMPARE(f.in<QLabel>(&editor, "Label4")->text(), "Alarm:");
}

void tst_alarmeditor::minutesTakeDigitsUpTo59()
{
    Fixture f;
    frmalarm editor(*f.t.state, *f.note);
    editor.show();
    auto *ring = f.in<QLineEdit>(&editor, "txtring");
    ring->selectAll();
    QTest::keyClicks(ring, "x7 -");
    QCOMPARE(ring->text(), "7");
    QVERIFY(f.t.questions.asked.isEmpty());
    QTest::keyClick(ring, Qt::Key_5);
    QCOMPARE(ring->text(), "59");
    QCOMPARE(f.t.questions.asked.size(), 1);
    QCOMPARE(f.t.questions.asked[0].kind, Question::Kind::Warning);
    QCOMPARE(f.t.questions.asked[0].title, "Attention");
    QCOMPARE(f.t.questions.asked[0].text, "maximum value is 59 !");
    QTest::keyClick(ring, Qt::Key_Backspace);
    QCOMPARE(ring->text(), "5");
}

void tst_alarmeditor::unreadableBoxesAreRefused_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("no such hour") << "txttime" << "25:00";
    QTest::newRow("no time at all") << "txttime" << "soon";
    QTest::newRow("a day") << "txttime" << "2031-02-28";
    QTest::newRow("a day and a time") << "txttime" << "2031-02-28 18:00:00";
    QTest::newRow("no minutes") << "txtring" << "";
}

void tst_alarmeditor::unreadableBoxesAreRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    Fixture f;
    f.setAlarm(false);
    frmalarm editor(*f.t.state, *f.note);
    editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    auto *edit = f.in<QLineEdit>(&editor, qPrintable(box));
    edit->setText(text);
    click(f.in(&editor, "cmdok"));
    QVERIFY(editor.isVisible());
    QCOMPARE(baseOf(edit), paletteAt(12));
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(f.note->alarmtime, sixPm());
    QCOMPARE(f.note->ringearly, qint16(5));

    QTest::keyClick(edit, Qt::Key_1);
    QCOMPARE(baseOf(edit), paletteAt(15));
}

void tst_alarmeditor::okArmsOnlyAfterAChange_data()
{
    QTest::addColumn<bool>("armed");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("armedAfter");
    QTest::newRow("nothing, alarm off") << false << "" << false;
    QTest::newRow("nothing, alarm armed") << true << "" << true;
    QTest::newRow("time") << false << "time" << true;
    QTest::newRow("minutes") << false << "minutes" << true;
    QTest::newRow("repetition") << false << "repetition" << true;
    QTest::newRow("calendar opened, no day picked") << false << "calendar" << true;
    QTest::newRow("time typed back as it was") << false << "same time" << true;
    QTest::newRow("time, then away and back") << false << "time, away" << true;
}

void tst_alarmeditor::okArmsOnlyAfterAChange()
{
    QFETCH(bool, armed);
    QFETCH(QString, change);
    QFETCH(bool, armedAfter);
    Fixture f;
    f.setAlarm(armed);
    frmalarm editor(*f.t.state, *f.note);
    editor.show();
    if (change.startsWith("time"))
        f.in<QLineEdit>(&editor, "txttime")->setText("07:45");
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
        auto *time = f.in<QLineEdit>(&editor, "txttime");
        time->selectAll();
        QTest::keyClicks(time, "18:00:00");
    }
    if (change == "minutes")
        f.in<QLineEdit>(&editor, "txtring")->setText("30");
    if (change == "repetition")
        f.in<QComboBox>(&editor, "cboreoccur")->setCurrentIndex(4);
    if (change == "calendar") {
        whenDialogOpens<frmcal>([](frmcal *cal) { QTest::mouseClick(cal, Qt::LeftButton, {}, QPoint(2, 2)); });
        click(f.in(&editor, "txtdate"));
        QVERIFY(editor.datechanged);
    }
    click(f.in(&editor, "cmdok"));
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QCOMPARE(!f.note->hasrung, armedAfter);
    QCOMPARE(f.note->alarmdate, christmas());
    QCOMPARE(f.note->alarmtime, change.startsWith("time") ? timeValue(QTime(7, 45)) : sixPm());
    QCOMPARE(f.note->ringearly, qint16(change == "minutes" ? 30 : 5));
    QCOMPARE(f.note->alarmreoccur, qint16(change == "repetition" ? 4 : 2));
}

void tst_alarmeditor::clear_data()
{
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("cleared");
    const QString english = "Delete alarm: 2026-12-24 18:00:00 ?";
    QTest::newRow("confirmed") << "True" << 0 << int(Answer::Yes) << "Attention" << english << true;
    QTest::newRow("refused") << "True" << 0 << int(Answer::No) << "Attention" << english << false;
    QTest::newRow("German") << "True" << 1 << int(Answer::Yes) << "Aufgepaßt"
                            << "Alarm löschen: 2026-12-24 18:00:00 ?" << true;
    QTest::newRow("not asked") << "False" << 0 << int(Answer::No) << "" << "" << true;
}

void tst_alarmeditor::clear()
{
    QFETCH(QString, confirm);
    QFETCH(int, language);
    QFETCH(int, answer);
    QFETCH(QString, title);
    QFETCH(QString, question);
    QFETCH(bool, cleared);
    Fixture f;
    f.setAlarm(true);
    f.t.state->settings.confirmdelete = confirm;
    f.t.state->settings.language = qint16(language);
    f.t.questions.answers = {Answer(answer)};
    frmalarm editor(*f.t.state, *f.note);
    editor.show();
    f.in<QLineEdit>(&editor, "txtring")->setText("30"); // dropped by Clear
    click(f.in(&editor, "cmdclear"));

    QCOMPARE(f.t.questions.asked.size(), question.isEmpty() ? 0 : 1);
    if (!question.isEmpty()) {
        QCOMPARE(f.t.questions.asked[0].kind, Question::Kind::YesNo);
        QCOMPARE(f.t.questions.asked[0].title, title);
        QCOMPARE(f.t.questions.asked[0].text, question);
    }
    QCOMPARE(editor.isVisible(), !cleared);
    QCOMPARE(f.note->hasrung, cleared);
    QCOMPARE(f.note->ringearly, qint16(5));
    QCOMPARE(f.note->alarmdate, christmas());
}

void tst_alarmeditor::cancelStoresNothing()
{
    Fixture f;
    f.setAlarm(false);
    frmalarm editor(*f.t.state, *f.note);
    editor.show();
    f.in<QLineEdit>(&editor, "txttime")->setText("07:45");
    f.in<QComboBox>(&editor, "cboreoccur")->setCurrentIndex(0);
    click(f.in(&editor, "cmdcancel"));
    QVERIFY(!editor.isVisible());
    QCOMPARE(f.note->alarmtime, sixPm());
    QCOMPARE(f.note->alarmreoccur, qint16(2));
    QVERIFY(f.note->hasrung);
}

void tst_alarmeditor::pickedDayGoesToTheDateBox()
{
    Fixture f;
    f.setAlarm(false);
    frmalarm editor(*f.t.state, *f.note);
    editor.show();
    QString caption;
    QPoint place;
    whenDialogOpens<frmcal>([&](frmcal *cal) {
        caption = cal->windowTitle();
        place = cal->pos();
        // December 2026 begins on a Tuesday: the 3rd is cell 4.
        click(cal->findChild<QLabel *>("Label1(4)"));
    });
    click(f.in(&editor, "txtdate"));
    QCOMPARE(caption, "current: 2026-12-24");
    QCOMPARE(place, editor.pos() + QPoint(0, f.in(&editor, "cmdok")->y()));
    QCOMPARE(f.in<QLineEdit>(&editor, "txtdate")->text(), "2026-12-03");
    click(f.in(&editor, "cmdok"));
    QCOMPARE(f.note->alarmdate, dateValue(QDate(2026, 12, 3)));
    QVERIFY(!f.note->hasrung);
}

void tst_alarmeditor::notesOnTopStayOnTop()
{
    Fixture f;
    f.main->addnewquillo();
    quillo *hidden = quillo::at(*f.t.state, 2);
    f.note->topme = true;
    hidden->topme = true;
    hidden->setShown(false);
    f.t.state->activenote = f.note->slot;
    whenDialogOpens<frmalarm>([&](frmalarm *editor) {
        // As a window system does when the editor comes above it.
        MakeNotTopmost(f.note);
        click(f.in(editor, "cmdcancel"));
    });
    f.main->findChild<QAction *>("quilloalarm")->trigger();
    QVERIFY(f.note->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(hidden->isHidden());
}

void tst_alarmeditor::alarmItemEditsTheActiveNote()
{
    Fixture f;
    f.main->addnewquillo();
    quillo *second = quillo::at(*f.t.state, 2);
    second->setText(QStringLiteral("the second"));
    f.t.state->activenote = 2;
    QString shown;
    whenDialogOpens<frmalarm>([&](frmalarm *editor) {
        shown = editor->findChild<QPlainTextEdit *>("txtquillo")->toPlainText();
        f.in<QLineEdit>(editor, "txtring")->setText("10");
        click(f.in(editor, "cmdok"));
    });
    f.main->findChild<QAction *>("quilloalarm")->trigger();
    QCOMPARE(shown, "the second");
    QCOMPARE(second->ringearly, qint16(10));
    QVERIFY(!second->hasrung);
    QVERIFY(f.note->hasrung);
}

void tst_alarmeditor::calendarGrid_data()
{
    QTest::addColumn<QString>("startdate");
    QTest::addColumn<int>("firstCell");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("markedCell");
    QTest::newRow("February 2000") << "2000-02-10" << 2 << 29 << 11;
    QTest::newRow("February 2001") << "2001-02-10" << 4 << 28 << 13;
    QTest::newRow("31 days from a Saturday") << "2026-08-31" << 6 << 31 << 36;
    QTest::newRow("30 days from a Saturday") << "2025-11-01" << 6 << 30 << 6;
    QTest::newRow("from a Sunday") << "2026-02-28" << 0 << 28 << 27;
}

void tst_alarmeditor::calendarGrid()
{
    QFETCH(QString, startdate);
    QFETCH(int, firstCell);
    QFETCH(int, days);
    QFETCH(int, markedCell);
    TestState t;
    frmcal cal(*t.state, startdate);
    QStringList expected(frmcal::dayCells, QString());
    for (int d = 1; d <= days; ++d)
        expected[firstCell + d - 1] = QString::number(d);
    QCOMPARE(dayTexts(cal), expected);
    QCOMPARE(markedCells(cal), QList<int>{markedCell});
    QCOMPARE(cal.findChild<QLabel *>("lblyear")->text(), startdate.left(4));
}

void tst_alarmeditor::calendarKeepsTheMonthAcrossYears()
{
    TestState t;
    frmcal cal(*t.state, QStringLiteral("2000-02-10"));
    auto *months = cal.findChild<QComboBox *>("cbomonth");
    auto *years = cal.findChild<QScrollBar *>("HScroll1");
    years->setValue(2001);
    QCOMPARE(cal.findChild<QLabel *>("lblyear")->text(), "2001");
    QCOMPARE(months->currentIndex(), 1);
    QCOMPARE(dayTexts(cal).at(4), "1");
    QCOMPARE(markedCells(cal), QList<int>{13}); // the 10th again, in 2001
    months->setCurrentIndex(2);
    QCOMPARE(markedCells(cal), QList<int>{});
}

void tst_alarmeditor::calendarStartsNoEarlierThan1964()
{
    TestState t;
    frmcal cal(*t.state, QStringLiteral("1950-03-15"));
    QCOMPARE(cal.findChild<QLabel *>("lblyear")->text(), "1964");
    QCOMPARE(cal.findChild<QScrollBar *>("HScroll1")->value(), 1964);
    QCOMPARE(cal.findChild<QScrollBar *>("HScroll1")->minimum(), 1964);
    QCOMPARE(cal.findChild<QComboBox *>("cbomonth")->currentIndex(), 2);
    QCOMPARE(dayTexts(cal).at(0), "1"); // 1 March 1964 was a Sunday
    QCOMPARE(markedCells(cal), QList<int>{14});
}

void tst_alarmeditor::calendarInBothLanguages()
{
    TestState t;
    frmcal english(*t.state, QStringLiteral("2026-12-24"));
    t.state->settings.language = 1;
    frmcal german(*t.state, QStringLiteral("2026-12-24"));
    QCOMPARE(english.windowTitle(), "current: 2026-12-24");
    QCOMPARE(german.windowTitle(), "momentan: 2026-12-24");
    QStringList headers[2];
    for (int d = 37; d < 44; ++d) {
        headers[0] << english.findChild<QLabel *>(QStringLiteral("Label1(%1)").arg(d))->text();
        headers[1] << german.findChild<QLabel *>(QStringLiteral("Label1(%1)").arg(d))->text();
    }
    QCOMPARE(headers[0], QStringList({"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
    QCOMPARE(headers[1], QStringList({"Son", "Mon", "Die", "Mit", "Don", "Fre", "Sam"}));
    QCOMPARE(english.findChild<QComboBox *>("cbomonth")->currentText(), "December");
    QCOMPARE(german.findChild<QComboBox *>("cbomonth")->itemText(2), "März");
}

void tst_alarmeditor::calendarClicks_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("picked");
    // December 2026: cells 2 to 32 hold the days.
    QTest::newRow("a day") << "Label1(10)" << true << "2026-12-09";
    QTest::newRow("the last day") << "Label1(32)" << true << "2026-12-31";
    QTest::newRow("an empty cell") << "Label1(0)" << true << "";
    QTest::newRow("a weekday header") << "Label1(40)" << true << "";
    QTest::newRow("the background") << "frmcal" << true << "";
    QTest::newRow("the frame of the days") << "Shape1" << true << "";
    QTest::newRow("the year") << "lblyear" << false << "";
}

void tst_alarmeditor::calendarClicks()
{
    QFETCH(QString, target);
    QFETCH(bool, closes);
    QFETCH(QString, picked);
    TestState t;
    frmcal cal(*t.state, QStringLiteral("2026-12-24"));
    cal.show();
    QWidget *clicked = target == "frmcal" ? &cal : cal.findChild<QWidget *>(target);
    QVERIFY(clicked);
    // The background and the frames: a point in the gap left of the first cell.
    const QPoint at = target == "frmcal" || target == "Shape1"
        ? clicked->mapFrom(&cal, QPoint(twipsToPixelsX(30), twipsToPixelsY(900)))
        : clicked->rect().center();
    click(clicked, at);
    QCOMPARE(cal.isVisible(), !closes);
    QCOMPARE(cal.pickeddate ? shortDateText(*cal.pickeddate) : QString(), picked);
}

void tst_alarmeditor::calendarKeys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QDate>("selected"); // the day the keyboard stands at, shown in its month
    QTest::addColumn<QString>("picked"); // by Enter; empty: none
    using K = QList<int>;
    QTest::newRow("right and left") << K{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left} << QDate(2026, 12, 25) << "";
    QTest::newRow("down a week") << K{Qt::Key_Down} << QDate(2026, 12, 31) << "";
    QTest::newRow("down into the next year") << K{Qt::Key_Down, Qt::Key_Down} << QDate(2027, 1, 7) << "";
    QTest::newRow("up a week") << K{Qt::Key_Up} << QDate(2026, 12, 17) << "";
    QTest::newRow("page up keeps the day") << K{Qt::Key_PageUp} << QDate(2026, 11, 24) << "";
    QTest::newRow("page down to a shorter month") << K{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
                                                        Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_PageDown,
                                                        Qt::Key_PageDown}
                                                  << QDate(2027, 2, 28) << "";
    QTest::newRow("Enter picks") << K{Qt::Key_Left, Qt::Key_Return} << QDate(2026, 12, 23) << "2026-12-23";
    QTest::newRow("Escape picks nothing") << K{Qt::Key_Left, Qt::Key_Escape} << QDate(2026, 12, 23) << "";
}

void tst_alarmeditor::calendarKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(QDate, selected);
    QFETCH(QString, picked);
    TestState t;
    frmcal cal(*t.state, QStringLiteral("2026-12-24"));
    cal.show();
    QCOMPARE(cal.selectedDay(), QDate(2026, 12, 24));
    for (int key : keys)
        QTest::keyClick(&cal, Qt::Key(key));
    QCOMPARE(cal.selectedDay(), selected);
    QCOMPARE(cal.findChild<QComboBox *>("cbomonth")->currentIndex(), selected.month() - 1);
    QCOMPARE(cal.findChild<QLabel *>("lblyear")->text(), QString::number(selected.year()));
    const bool closed = keys.last() == Qt::Key_Return || keys.last() == Qt::Key_Escape;
    QCOMPARE(cal.isVisible(), !closed);
    QCOMPARE(cal.pickeddate ? shortDateText(*cal.pickeddate) : QString(), picked);
    if (!closed) {
        // The day stands out with a frame, and has the focus for screen readers.
        const auto *cell = qobject_cast<QLabel *>(cal.focusWidget());
        QVERIFY(cell);
        QCOMPARE(cell->text(), QString::number(selected.day()));
        QCOMPARE(cell->frameShape(), QFrame::Box);
    }
}

// Space opens the calendar from the date box; Enter is OK and Escape Cancel, as clicked.
void tst_alarmeditor::editorKeys()
{
    Fixture f;
    f.setAlarm(false);
    {
        frmalarm editor(*f.t.state, *f.note);
        editor.show();
        bool opened = false;
        whenDialogOpens<frmcal>([&](frmcal *cal) {
            opened = true;
            QTest::keyClick(cal, Qt::Key_Right);
            QTest::keyClick(cal, Qt::Key_Enter);
        });
        QTest::keyClick(f.in(&editor, "txtdate"), Qt::Key_Space);
        QVERIFY(opened);
        QCOMPARE(f.in<QLineEdit>(&editor, "txtdate")->text(), "2026-12-25");
        QTest::keyClick(f.in(&editor, "txttime"), Qt::Key_Return);
        QVERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(f.note->alarmdate, dateValue(QDate(2026, 12, 25)));
    }
    frmalarm editor(*f.t.state, *f.note);
    editor.show();
    f.in<QLineEdit>(&editor, "txtring")->setText("30");
    QTest::keyClick(f.in(&editor, "txtring"), Qt::Key_Escape);
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Rejected));
    QCOMPARE(f.note->ringearly, 5);
}

QTEST_MAIN(tst_alarmeditor)
#include "tst_alarmeditor.moc"
