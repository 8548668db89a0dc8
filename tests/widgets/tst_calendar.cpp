/*
 * Builds a frmcal on a fresh TestState for each case, drives it through its child widgets or with
 * key events, and compares what its labels show with dates worked out beforehand. The grid is read
 * by object name: Label1(k) below frmcal::dayCells is a day cell and the next seven are the
 * weekday names. Weeks start on Sunday, so day d sits in cell firstCell + d - 1, where firstCell
 * is 0 for a month that starts on a Sunday and 6 for a Saturday. How a visit to the calendar ended
 * is read from its visibility together with pickeddate.
 */
#include "alarm/frmcal.h"
#include "platform/palettecolor.h"
#include "platform/screen.h"
#include "support/fakes.h"
#include "support/testmain.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QtTest>

namespace {

// The result of paletteColor() is dereferenced at once, so index must be one it has a colour for.
QColor paletteAt(int index)
{
    return toColor(*paletteColor(index));
}

// One text per day cell, in cell order and with empty cells kept, so that a position in the list
// is a cell number.
QStringList dayTexts(frmcal &cal)
{
    QStringList texts;
    for (int k = 0; k < frmcal::dayCells; ++k)
        texts << cal.findChild<QLabel *>(QStringLiteral("Label1(%1)").arg(k))->text();
    return texts;
}

// Reads the mark from each label's background colour. The offset of 100 matters for cell 0: a
// plain -k would give 0 there and pass for a marked first cell.
QList<int> markedCells(frmcal &cal)
{
    QList<int> marked;
    for (int k = 0; k < frmcal::dayCells; ++k) {
        const QColor back =
            cal.findChild<QLabel *>(QStringLiteral("Label1(%1)").arg(k))->palette().color(QPalette::Window);
        if (back == paletteAt(12))
            marked << k;
        else if (back != paletteAt(15))
            marked << -k - 100; // neither white nor marked: shows up as a mismatch
    }
    return marked;
}

} // namespace

// The calendar on its own: its grid of days, its year and month, and how clicks and keys
// pick a day or none.
class tst_calendar : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs a test once for each row of the _data slot named after it. The column names and
    // types there must match the QFETCH lines of the test.
    void grid_data();
    void grid();
    void keepsTheMonthAcrossYears();
    void startsNoEarlierThan1964();
    void dayNamesFitInTheirFrame_data();
    void dayNamesFitInTheirFrame();
    void clicks_data();
    void clicks();
    void keys_data();
    void keys();
    void daysNamedWhole_data();
    void daysNamedWhole();
    void tabWalksMonthYearAndDays();
};

void tst_calendar::grid_data()
{
    QTest::addColumn<QString>("startdate");
    QTest::addColumn<int>("firstCell");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("markedCell");
    // 1 February 2000 was a Tuesday, cell 2, so the 10th is marked in cell 2 + 10 - 1 = 11.
    QTest::newRow("February 2000") << "2000-02-10" << 2 << 29 << 11;
    QTest::newRow("February 2001") << "2001-02-10" << 4 << 28 << 13;
    // The furthest a month can reach: 31 days from cell 6 end in cell 6 + 31 - 1 = 36.
    QTest::newRow("31 days from a Saturday") << "2026-08-31" << 6 << 31 << 36;
    QTest::newRow("30 days from a Saturday") << "2025-11-01" << 6 << 30 << 6;
    QTest::newRow("from a Sunday") << "2026-02-28" << 0 << 28 << 27;
}

void tst_calendar::grid()
{
    QFETCH(QString, startdate);
    QFETCH(int, firstCell);
    QFETCH(int, days);
    QFETCH(int, markedCell);
    TestState t;
    frmcal cal(*t.state, startdate);
    // Starts with all cells empty, so the comparison also fails on a number left over before the
    // 1st or after the last day.
    QStringList expected(frmcal::dayCells, QString());
    for (int d = 1; d <= days; ++d)
        expected[firstCell + d - 1] = QString::number(d);
    QCOMPARE(dayTexts(cal), expected);
    QCOMPARE(markedCells(cal), QList<int>{markedCell});
    QCOMPARE(cal.findChild<QLabel *>("lblyear")->text(), startdate.left(4));
}

void tst_calendar::keepsTheMonthAcrossYears()
{
    TestState t;
    frmcal cal(*t.state, QStringLiteral("2000-02-10"));
    auto *months = cal.findChild<QComboBox *>("cbomonth");
    auto *years = cal.findChild<QScrollBar *>("HScroll1");
    // Moving the scroll bar has to redraw the grid by itself. February 2001 starts on a Thursday,
    // which puts the 1st in cell 4.
    years->setValue(2001);
    QCOMPARE(cal.findChild<QLabel *>("lblyear")->text(), "2001");
    QCOMPARE(months->currentIndex(), 1);
    QCOMPARE(dayTexts(cal).at(4), "1");
    QCOMPARE(markedCells(cal), QList<int>{13}); // the 10th again, in 2001
    // The mark belongs to the month of the start date: March has a 10th too, but shows none.
    months->setCurrentIndex(2);
    QCOMPARE(markedCells(cal), QList<int>{});
}

void tst_calendar::startsNoEarlierThan1964()
{
    TestState t;
    // Only the year is raised to the minimum; month and day stay, so the 15th is marked in cell 0
    // + 15 - 1 = 14.
    frmcal cal(*t.state, QStringLiteral("1950-03-15"));
    QCOMPARE(cal.findChild<QLabel *>("lblyear")->text(), "1964");
    QCOMPARE(cal.findChild<QScrollBar *>("HScroll1")->value(), 1964);
    QCOMPARE(cal.findChild<QScrollBar *>("HScroll1")->minimum(), 1964);
    QCOMPARE(cal.findChild<QComboBox *>("cbomonth")->currentIndex(), 2);
    QCOMPARE(dayTexts(cal).at(0), "1"); // 1 March 1964 was a Sunday
    QCOMPARE(markedCells(cal), QList<int>{14});
}

void tst_calendar::dayNamesFitInTheirFrame_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("English") << 0;
    QTest::newRow("German") << 1;
}

void tst_calendar::dayNamesFitInTheirFrame()
{
    QFETCH(int, language);
    TestState t;
    t.state->settings.setLanguage(languageFromStored(qint16(language)));
    frmcal cal(*t.state, QStringLiteral("2026-12-24"));
    cal.show();
    const auto *frame = cal.findChild<QFrame *>("Shape2");
    // A null rectangle intersects nothing, so the first header passes the overlap check below.
    QRect before;
    for (int d = frmcal::dayCells; d < frmcal::dayCells + 7; ++d) {
        const auto *header = cal.findChild<QLabel *>(QStringLiteral("Label1(%1)").arg(d));
        // geometry() is relative to the header's parent, so checking it against the frame's
        // contentsRect() relies on Shape2 being that parent.
        const QRect shown = header->geometry();
        QVERIFY2(frame->contentsRect().contains(shown), qPrintable(header->text()));
        QVERIFY2(shown.width() >= header->fontMetrics().horizontalAdvance(header->text()), qPrintable(header->text()));
        QVERIFY2(!shown.intersects(before), qPrintable(header->text()));
        before = shown;
    }
}

void tst_calendar::clicks_data()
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

void tst_calendar::clicks()
{
    QFETCH(QString, target);
    QFETCH(bool, closes);
    QFETCH(QString, picked);
    TestState t;
    frmcal cal(*t.state, QStringLiteral("2026-12-24"));
    cal.show();
    // findChild() searches only below the window, so the window itself needs a case of its own.
    QWidget *clicked = target == "frmcal" ? &cal : cal.findChild<QWidget *>(target);
    QVERIFY(clicked);
    // The background and the frames: a point in the gap left of the first cell.
    const QPoint at = target == "frmcal" || target == "Shape1"
                          ? clicked->mapFrom(&cal, QPoint(twipsToPixelsX(30), twipsToPixelsY(900)))
                          : clicked->rect().center();
    QTest::mouseClick(clicked, Qt::LeftButton, {}, at);
    QCOMPARE(cal.isVisible(), !closes);
    // An empty text stands for no date picked, which tells a plain close from a choice.
    QCOMPARE(cal.pickeddate ? shortDateText(*cal.pickeddate, QLocale()) : QString(), picked);
}

void tst_calendar::keys_data()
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
    // Seven steps right lead from the 24th to 31 December. The first page down keeps the 31st in
    // January, the second is cut to 28 February.
    QTest::newRow("page down to a shorter month")
        << K{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,    Qt::Key_Right,   Qt::Key_Right,
             Qt::Key_Right, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_PageDown}
        << QDate(2027, 2, 28) << "";
    QTest::newRow("Enter picks") << K{Qt::Key_Left, Qt::Key_Return} << QDate(2026, 12, 23) << "2026-12-23";
    QTest::newRow("Escape picks nothing") << K{Qt::Key_Left, Qt::Key_Escape} << QDate(2026, 12, 23) << "";
}

void tst_calendar::keys()
{
    QFETCH(QList<int>, keys);
    QFETCH(QDate, selected);
    QFETCH(QString, picked);
    TestState t;
    frmcal cal(*t.state, QStringLiteral("2026-12-24"));
    cal.show();
    QCOMPARE(cal.selectedDay(), QDate(2026, 12, 24));
    // The keys go to the window itself, whichever cell has the focus.
    for (int key : keys)
        QTest::keyClick(&cal, Qt::Key(key));
    QCOMPARE(cal.selectedDay(), selected);
    QCOMPARE(cal.findChild<QComboBox *>("cbomonth")->currentIndex(), selected.month() - 1);
    QCOMPARE(cal.findChild<QLabel *>("lblyear")->text(), QString::number(selected.year()));
    // Only these two keys close the calendar, and in the rows they come last.
    const bool closed = keys.last() == Qt::Key_Return || keys.last() == Qt::Key_Escape;
    QCOMPARE(cal.isVisible(), !closed);
    QCOMPARE(cal.pickeddate ? shortDateText(*cal.pickeddate, QLocale()) : QString(), picked);
    if (!closed) {
        // The day stands out with a frame, and has the focus for screen readers.
        const auto *cell = qobject_cast<QLabel *>(cal.focusWidget());
        QVERIFY(cell);
        QCOMPARE(cell->text(), QString::number(selected.day()));
        QCOMPARE(cell->frameShape(), QFrame::Box);
    }
}

// A key of 0 means none is pressed. Cell 36 is empty in all the months reached: the longest reach
// is January 2027, from cell 5 to cell 35.
void tst_calendar::daysNamedWhole_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("name");
    QTest::newRow("the day it opens at") << 0 << 0 << "Thursday, 24 December 2026";
    QTest::newRow("German") << 1 << 0 << "Donnerstag, 24. Dezember 2026";
    QTest::newRow("a month later, and a year") << 0 << int(Qt::Key_PageDown) << "Sunday, 24 January 2027";
    QTest::newRow("a month earlier, German") << 1 << int(Qt::Key_PageUp) << "Dienstag, 24. November 2026";
}

// A screen reader hears the day the keyboard is on, and so the month it went to.
void tst_calendar::daysNamedWhole()
{
    QFETCH(int, language);
    QFETCH(int, key);
    QFETCH(QString, name);
    TestState t;
    t.state->settings.setLanguage(Language(language));
    frmcal cal(*t.state, QStringLiteral("2026-12-24"));
    cal.show();
    if (key)
        QTest::keyClick(&cal, Qt::Key(key));
    QCOMPARE(cal.focusWidget()->accessibleName(), name);
    // An empty cell says nothing.
    QCOMPARE(cal.findChild<QLabel *>("Label1(36)")->accessibleName(), QString());
}

void tst_calendar::tabWalksMonthYearAndDays()
{
    TestState t;
    frmcal cal(*t.state, QStringLiteral("2026-12-24"));
    cal.show();
    QVERIFY(QTest::qWaitForWindowActive(&cal));
    // The calendar opens with the focus on the start date's cell, from where the Tab order is
    // followed.
    QWidget *day = cal.focusWidget();
    auto *month = cal.findChild<QComboBox *>("cbomonth");
    auto *year = cal.findChild<QScrollBar *>("HScroll1");
    QTest::keyClick(day, Qt::Key_Tab);
    QCOMPARE(cal.focusWidget(), month);
    QTest::keyClick(month, Qt::Key_Tab);
    QCOMPARE(cal.focusWidget(), year);
    // The year changes with the keyboard staying on it.
    QTest::keyClick(year, Qt::Key_Right);
    QCOMPARE(cal.selectedDay(), QDate(2027, 12, 24));
    QCOMPARE(cal.focusWidget(), year);
    QTest::keyClick(year, Qt::Key_Tab);
    // The cell is asked for anew, as 24 December moves from cell 25 in 2026 to cell 26 in 2027.
    QCOMPARE(cal.focusWidget()->accessibleName(), "Friday, 24 December 2027");
    QTest::keyClick(cal.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(cal.focusWidget(), year);
}

// The class with Q_OBJECT is declared in a .cpp file, so the output of moc has to be included
// after it.
QUILLOS_TEST_MAIN(tst_calendar)
#include "tst_calendar.moc"
