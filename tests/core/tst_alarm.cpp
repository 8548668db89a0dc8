/*
 * Checks when an alarm rings, what date it moves on to and how it is worded, with tables of rows
 * that Qt Test runs one by one. A slot ending in _data fills the table for the slot of the same
 * name, which fetches its columns by name, so a column and its QFETCH must agree in name and type.
 * Dates and times of day travel as separate DateValue numbers, built by the two helpers below. The
 * present moment is passed in as an argument, mostly noon on Sunday, 13 December 2026, so the
 * results don't depend on the day the tests run.
 */
#include "core/alarm.h"
#include "support/fakes.h"
#include "support/testmain.h"

#include <QtTest>

namespace {

// Midnight of the day as a DateValue; a row that wants a time inside its date adds a fraction to
// it.
DateValue day(int y, int m, int d)
{
    return dateValue(QDate(y, m, d));
}

// A time of day alone, with no date in it, as the alarm's time argument expects.
DateValue at(int h, int m, int s = 0)
{
    return timeValue(QTime(h, m, s));
}

} // namespace

class tst_alarm : public QObject
{
    Q_OBJECT
private slots:
    void dueTest_data();
    void dueTest();
    void fallsDue_data();
    void fallsDue();
    void nextDates_data();
    void nextDates();
    void upperLine_data();
    void upperLine();
};

void tst_alarm::dueTest_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<DateValue>("date");
    QTest::addColumn<DateValue>("time");
    QTest::addColumn<int>("ringearly");
    QTest::addColumn<bool>("due");
    const QDateTime noon(QDate(2026, 12, 13), QTime(12, 0));
    const DateValue today = day(2026, 12, 13);
    QTest::newRow("no warning, exactly on time") << noon << today << at(12, 0) << 0 << true;
    QTest::newRow("no warning, a second early") << noon << today << at(12, 0, 1) << 0 << false;
    // The warning is in minutes and is taken off the alarm's time: 12:05 less 5 is 12:00, which is
    // due at noon, while 12:05:01 gives 12:00:01 and is a second short.
    QTest::newRow("warning ends exactly now") << noon << today << at(12, 5) << 5 << true;
    QTest::newRow("warning ends a second later") << noon << today << at(12, 5, 1) << 5 << false;
    QTest::newRow("45 minutes of warning") << noon << today << at(12, 45) << 45 << true;
    QTest::newRow("warning longer than the time of day, just after midnight")
        << QDateTime(QDate(2026, 12, 13), QTime(0, 0, 10)) << today << at(0, 3) << 5 << true;
    // 00:03 less 5 minutes would be 23:58 on the day before. At 23:59 that has passed, yet the
    // alarm is not due: a warning doesn't reach back over midnight into another day.
    QTest::newRow("warning longer than the time of day, a day early")
        << QDateTime(QDate(2026, 12, 12), QTime(23, 59)) << today << at(0, 3) << 5 << false;
    // Missed while the computer was off: it rings at once, not up to a day late.
    QTest::newRow("past day, time of day still to come") << noon << day(2026, 12, 12) << at(18, 0) << 0 << true;
    QTest::newRow("past day, time of day come") << noon << day(2026, 12, 1) << at(11, 0) << 0 << true;
    // A whole date in the time argument is far larger than a time of day. On a past day the time
    // no longer counts, so the alarm is due; with today's date, three rows down, it is not.
    QTest::newRow("past day, time box held a whole day") << noon << day(2026, 12, 1) << day(2026, 12, 1) << 0 << true;
    QTest::newRow("today, time passed") << noon << today << at(8, 30) << 0 << true;
    QTest::newRow("tomorrow, time passed") << noon << day(2026, 12, 14) << at(8, 30) << 0 << false;
    QTest::newRow("time box held a whole day") << noon << today << day(2026, 12, 13) << 0 << false;
    // Zero counts as a day long past, so the alarm is due, and a warning longer than the time does
    // not change that.
    QTest::newRow("date and time zero") << noon << 0.0 << 0.0 << 5 << true;
}

void tst_alarm::dueTest()
{
    QFETCH(QDateTime, now);
    QFETCH(DateValue, date);
    QFETCH(DateValue, time);
    QFETCH(int, ringearly);
    QFETCH(bool, due);
    ManualClock clock;
    clock.time = now;
    QCOMPARE(alarmDue(date, time, ringearly, clock.now()), due);
}

void tst_alarm::fallsDue_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<DateValue>("date");
    QTest::addColumn<DateValue>("time");
    QTest::addColumn<int>("ringearly");
    QTest::addColumn<QDateTime>("fallsDue");
    const QDate today(2026, 12, 13);
    const QDateTime noon(today, QTime(12, 0));
    const auto on = [](QDate d, int h, int m, int s = 0) { return QDateTime(d, QTime(h, m, s)); };
    // An alarm that is due already falls due now: the answer is noon, not the 11:00 that has gone
    // by.
    QTest::newRow("due now") << noon << dateValue(today) << at(11, 0) << 0 << noon;
    QTest::newRow("missed") << noon << day(2026, 12, 1) << at(18, 0) << 0 << noon;
    QTest::newRow("later today") << noon << dateValue(today) << at(18, 30) << 0 << on(today, 18, 30);
    QTest::newRow("later today, less its warning") << noon << dateValue(today) << at(18, 30) << 45 << on(today, 17, 45);
    QTest::newRow("in a week") << noon << day(2026, 12, 20) << at(7, 15, 30) << 5 << on(QDate(2026, 12, 20), 7, 10, 30);
    // Less its warning this would be 23:58 on the 13th; the answer stops at midnight, where the
    // alarm's own day begins.
    QTest::newRow("warning longer than the time of day")
        << noon << day(2026, 12, 14) << at(0, 3) << 5 << on(QDate(2026, 12, 14), 0, 0);
    // Never met on its day, so due as missed from the next.
    QTest::newRow("time box held a whole day")
        << noon << dateValue(today) << day(2026, 12, 13) << 0 << on(QDate(2026, 12, 14), 0, 0);
    // The half makes the date noon of the 14th, which doesn't match that day's plain date, so the
    // alarm first rings as missed when the 15th begins.
    QTest::newRow("a date value with a time in it")
        << noon << day(2026, 12, 14) + 0.5 << at(9, 0) << 0 << on(QDate(2026, 12, 15), 0, 0);
    // A moment away is a second away, so that a watch never wakes in a loop for it.
    QTest::newRow("half a second away") << on(today, 17, 59, 59).addMSecs(500) << dateValue(today) << at(18, 0) << 0
                                        << on(today, 18, 0).addMSecs(500);
}

// The moment found is the first at which the alarm is due: due then, and not a moment before.
void tst_alarm::fallsDue()
{
    QFETCH(QDateTime, now);
    QFETCH(DateValue, date);
    QFETCH(DateValue, time);
    QFETCH(int, ringearly);
    QFETCH(QDateTime, fallsDue);
    const QDateTime found = alarmFallsDue(date, time, ringearly, now);
    QCOMPARE(found, fallsDue);
    // Ties the two functions together: a caller that sleeps until the moment found must then see
    // the alarm as due.
    QVERIFY(alarmDue(date, time, ringearly, found));
    // The moment before is checked just where the answer is more than a second away. An alarm due
    // already was due before now as well, and in the half-second row the answer is 18:00:00.500,
    // so a millisecond earlier the alarm has been due since 18:00.
    if (found > now.addSecs(1))
        QVERIFY(!alarmDue(date, time, ringearly, found.addMSecs(-1)));
}

void tst_alarm::nextDates_data()
{
    QTest::addColumn<int>("reoccur");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("next");
    QTest::addColumn<QTime>("time"); // the alarm's time of day; the series moves on at noon
    const QDate sunday(2026, 12, 13);
    // Seen from noon, 11:30 has passed, so today's turn is used up and the series goes beyond
    // today; 18:00 is still to come, so today may be the next date.
    const QTime come(11, 30);
    const QTime ahead(18, 0);
    QTest::newRow("daily, due today") << int(Daily) << sunday << sunday << QDate(2026, 12, 14) << come;
    QTest::newRow("daily, three weeks old: tomorrow, not one ring a day")
        << int(Daily) << QDate(2026, 11, 22) << sunday << QDate(2026, 12, 14) << come;
    // Rung as missed in the morning, it still rings at its time today.
    QTest::newRow("daily, missed, today's time still to come")
        << int(Daily) << QDate(2026, 11, 22) << sunday << sunday << ahead;
    QTest::newRow("weekly, missed last week, today's time still to come")
        << int(Weekly) << QDate(2026, 12, 6) << sunday << sunday << ahead;
    // Steps of seven days from the 3rd give the 10th and the 17th. The 13th is not among them, so
    // the time still ahead today makes no difference.
    QTest::newRow("weekly, missed, today not on the series")
        << int(Weekly) << QDate(2026, 12, 3) << sunday << QDate(2026, 12, 17) << ahead;
    // Some 740,000 days behind, and still the answer is simply tomorrow.
    QTest::newRow("daily, from the year 1") << int(Daily) << QDate(1, 1, 1) << sunday << QDate(2026, 12, 14) << come;
    QTest::newRow("weekly, ten days old") << int(Weekly) << QDate(2026, 12, 3) << sunday << QDate(2026, 12, 17) << come;
    QTest::newRow("monthly from 31 January")
        << int(Monthly) << QDate(2027, 1, 31) << QDate(2027, 1, 31) << QDate(2027, 2, 28) << come;
    QTest::newRow("monthly from 31 January, leap year")
        << int(Monthly) << QDate(2028, 1, 31) << QDate(2028, 1, 31) << QDate(2028, 2, 29) << come;
    QTest::newRow("monthly goes on from the shortened day")
        << int(Monthly) << QDate(2027, 2, 28) << QDate(2027, 2, 28) << QDate(2027, 3, 28) << come;
    // The months from 31 October run 30 November, 30 December, 30 January and 28 February, the
    // first of them after 1 February.
    QTest::newRow("monthly catching up keeps the first shortening")
        << int(Monthly) << QDate(2026, 10, 31) << QDate(2027, 2, 1) << QDate(2027, 2, 28) << come;
    QTest::newRow("yearly from 29 February")
        << int(Yearly) << QDate(2024, 2, 29) << QDate(2024, 2, 29) << QDate(2025, 2, 28) << come;
    // 28 February 2028 has passed by 1 March 2028, so the next one is in 2029.
    QTest::newRow("yearly stays on the 28th, even in leap years")
        << int(Yearly) << QDate(2024, 2, 29) << QDate(2028, 3, 1) << QDate(2029, 2, 28) << come;
    QTest::newRow("a future date stays") << int(Daily) << QDate(2027, 1, 1) << sunday << QDate(2027, 1, 1) << come;
    QTest::newRow("one time keeps its date")
        << int(OneTime) << QDate(2026, 1, 1) << sunday << QDate(2026, 1, 1) << come;
    // 7 is none of the repeat codes used above; such an alarm is left on its date like a one-time
    // one.
    QTest::newRow("unknown code keeps its date") << 7 << QDate(2026, 1, 1) << sunday << QDate(2026, 1, 1) << come;
}

void tst_alarm::nextDates()
{
    QFETCH(int, reoccur);
    QFETCH(QDate, from);
    QFETCH(QDate, today);
    QFETCH(QDate, next);
    QFETCH(QTime, time);
    // The warning is 0 here, so the alarm's bare time is what is weighed against noon.
    const DateValue moved =
        nextAlarmDate(dateValue(from), timeValue(time), 0, qint16(reoccur), QDateTime(today, QTime(12, 0)));
    QCOMPARE(datePart(moved), next);
}

void tst_alarm::upperLine_data()
{
    QTest::addColumn<DateValue>("date");
    // The language as a stored number: 0 gives English and 1 German, while 2 falls back to
    // English.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("missed");
    // The action of the alarm's desktop notice.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("locale");
    QTest::newRow("due today") << day(2026, 12, 13) << 0 << "2026-12-13 - 18:30:00" << false << "Show note"
                               << "C";
    QTest::newRow("missed") << day(2026, 11, 22) << 0 << "missed: 2026-11-22 - 18:30:00" << true << "Show note"
                            << "C";
    QTest::newRow("missed, German") << day(2026, 11, 22) << 1 << "verpaßt: 2026-11-22 - 18:30:00" << true
                                    << "Notiz zeigen"
                                    << "C";
    QTest::newRow("missed, a language this version lacks")
        << day(2026, 11, 22) << 2 << "missed: 2026-11-22 - 18:30:00" << true << "Show note"
        << "C";
    QTest::newRow("German, in a German locale")
        << day(2026, 11, 22) << 1 << "verpaßt: 22.11.2026 - 18:30" << true << "Notiz zeigen"
        << "de_DE";
    QTest::newRow("English, in an American locale")
        << day(2026, 12, 13) << 0 << "12/13/2026 - 6:30 PM" << false << "Show note"
        << "en_US";
}

void tst_alarm::upperLine()
{
    QFETCH(DateValue, date);
    QFETCH(int, language);
    QFETCH(QString, text);
    QFETCH(bool, missed);
    QFETCH(QString, action);
    QFETCH(QString, locale);
    const Language shown = languageFromStored(qint16(language));
    // The line is made for 13 December, so an alarm of that day is not missed and one of 22
    // November is.
    const AlarmLine line = alarmLine(date, at(18, 30), QDate(2026, 12, 13), shown, QLocale(locale));
    QCOMPARE(line.text, text);
    QCOMPARE(line.missed, missed);

    // The notice puts the line above the note's text, its lines as the desktop writes them.
    const AlarmNotice notice = alarmNotice(QStringLiteral("Dentist"), QStringLiteral("Dentist\r\nat 9"), line, shown);
    QCOMPARE(notice.summary, "Dentist");
    // A blank line parts the alarm line from the note's text, and the note's CR LF becomes a
    // single line feed.
    QCOMPARE(notice.body, text + "\n\nDentist\nat 9");
    QCOMPARE(notice.action, action);
    // A note without text leaves the alarm line alone, with no blank line trailing after it.
    QCOMPARE(alarmNotice(QStringLiteral("untitled"), QString(), line, Language::English).body, text);
}

// Q_OBJECT stands in a source file here, so the moc output has to be included after the class.
QUILLOS_TEST_GUILESS_MAIN(tst_alarm)
#include "tst_alarm.moc"
