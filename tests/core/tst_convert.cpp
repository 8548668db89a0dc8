/*
 * Checks the conversions between text and stored values: booleans, 16-bit integers, the numeric
 * test, and dates held as a number of days. Apart from two tests that stand alone, the work is
 * done in pairs: a method ending in _data fills a table of named rows, and the slot of the same
 * name then runs once per row and fetches the columns by name and type. A refused text is an empty
 * optional, which some tables write as an empty stored text. The last two tables go through a
 * QLocale, in which a value has to survive being shown and read again.
 */
#include "core/convert.h"
#include "core/datevalue.h"
#include "support/testmain.h"

#include <QtTest>

using OptBool = std::optional<bool>;
using OptInt16 = std::optional<qint16>;
using OptDate = std::optional<DateValue>;
// Columns travel through QVariant, so the optionals used as columns must be known to the meta-type
// system; QFETCH then asks for exactly the type the column was added with.
Q_DECLARE_METATYPE(OptBool)
Q_DECLARE_METATYPE(OptInt16)
Q_DECLARE_METATYPE(OptDate)

class tst_convert : public QObject
{
    Q_OBJECT
private slots:
    void booleans_data();
    void booleans();
    void int16s_data();
    void int16s();
    void numericTest();
    void dateTexts_data();
    void dateTexts();
    void typedTimes_data();
    void typedTimes();
    void unreadableDates_data();
    void unreadableDates();
    void timesOfDay_data();
    void timesOfDay();
    void datesBeforeTheEpoch();
    void shownForms_data();
    void shownForms();
    void typedInTheLocale_data();
    void typedInTheLocale();
};

void tst_convert::booleans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptBool>("expected");
    QTest::newRow("True") << "True" << OptBool(true);
    QTest::newRow("any case") << "fAlSe" << OptBool(false);
    QTest::newRow("blanks") << " true " << OptBool(true);
    // A number counts by whether it is zero: 0 is false, while -1 and 0.5 are both true. A
    // fraction must not be cut to a whole number first, or 0.5 would turn false.
    QTest::newRow("zero") << "0" << OptBool(false);
    QTest::newRow("other number") << "-1" << OptBool(true);
    QTest::newRow("fraction") << "0.5" << OptBool(true);
    // Empty text and the word yes give no value at all, which a caller can tell from false.
    QTest::newRow("empty") << "" << OptBool();
    QTest::newRow("word") << "yes" << OptBool();
}

void tst_convert::booleans()
{
    QFETCH(QString, text);
    QFETCH(OptBool, expected);
    QCOMPARE(textToBoolean(text), expected);
}

void tst_convert::int16s_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptInt16>("expected");
    QTest::newRow("whole") << "1425" << OptInt16(1425);
    // 2.5 lies midway between 2 and 3 and goes to the even 2, while 3.5 goes to the even 4.
    // Rounding halves up would give 3 here, so it takes both rows to pin the rule down.
    QTest::newRow("half rounds to even, down") << "2.5" << OptInt16(2);
    QTest::newRow("half rounds to even, up") << "3.5" << OptInt16(4);
    QTest::newRow("negative half") << "-0.5" << OptInt16(0);
    // The range is judged after rounding: 32767.4 becomes 32767 and fits, 32767.5 goes to the even
    // 32768, one past the largest value, and is refused.
    QTest::newRow("largest") << "32767.4" << OptInt16(32767);
    QTest::newRow("rounds out of range") << "32767.5" << OptInt16();
    QTest::newRow("smallest") << "-32768" << OptInt16(-32768);
    QTest::newRow("too small") << "-32769" << OptInt16();
    // The words of a boolean are taken as numbers too, with -1 for true rather than 1.
    QTest::newRow("True") << "True" << OptInt16(-1);
    QTest::newRow("False") << "false" << OptInt16(0);
    QTest::newRow("exponent") << "1e3" << OptInt16(1000);
    // More than a double can hold: it has to end as no value, not wrapped or clamped to the
    // largest.
    QTest::newRow("huge exponent") << "1e400" << OptInt16();
    QTest::newRow("empty") << "" << OptInt16();
    // Leading digits are not enough; letters after them refuse the whole text.
    QTest::newRow("letters") << "12abc" << OptInt16();
}

void tst_convert::int16s()
{
    QFETCH(QString, text);
    QFETCH(OptInt16, expected);
    QCOMPARE(toInt16(text), expected);
}

void tst_convert::numericTest()
{
    // Digits may be missing on one side of the point, white space around the number includes tabs
    // and line ends, and the exponent's letter may have either case.
    for (const char *yes : {"0", "-7", "+3.25", ".5", "5.", " 12 ", "2E-3", "\t7\r\n", "1.e+5"})
        QVERIFY2(isNumeric(QLatin1String(yes)), yes);
    // The last text is a no-break space in Latin-1 before a 7, which does not count as white space
    // to skip. Its literal is split because the 7 would otherwise be read as one more digit of the
    // hex escape.
    for (const char *no : {"", " ", "-", ".", "1,5", "0x10", "1 2", "NaN", "inf", "1e", "e5", "1e+", "+-1", "1.2.3",
                           "\xa0"
                           "7"})
        QVERIFY2(!isNumeric(QLatin1String(no)), no);
}

void tst_convert::dateTexts_data()
{
    QTest::addColumn<DateValue>("value");
    QTest::addColumn<QString>("text");
    // Zero is also the day 1899-12-30, but its text is the time, since a plain time of day is
    // stored with day zero.
    QTest::newRow("zero is midnight") << 0.0 << "00:00:00";
    QTest::newRow("the epoch's next day") << 1.0 << "1899-12-31";
    QTest::newRow("a day") << dateValue(QDate(1997, 12, 13)) << "1997-12-13";
    QTest::newRow("a time of day") << timeValue(QTime(14, 30)) << "14:30:00";
    QTest::newRow("day and time") << dateTimeValue(QDateTime(QDate(2026, 2, 28), QTime(18, 0, 5)))
                                  << "2026-02-28 18:00:05";
    // Below zero the whole part still gives the day and the size of the fraction gives the time,
    // counted forward: day -1 is 1899-12-29 and 0.25 of a day is 06:00.
    QTest::newRow("before the epoch") << -1.25 << "1899-12-29 06:00:00";
}

void tst_convert::dateTexts()
{
    QFETCH(DateValue, value);
    QFETCH(QString, text);
    QCOMPARE(dateValueText(value), text);
    const auto back = parseDateValue(text);
    // A failed QVERIFY leaves the slot, so the empty optional is not dereferenced below.
    QVERIFY(back);
    // Texts are compared, so the last bits of the fraction do not matter: 14:30 is 0.60416... of a
    // day, which no double holds exactly.
    QCOMPARE(dateValueText(*back), text);
}

void tst_convert::typedTimes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("one-digit hour") << "7:45"
                                    << "07:45:00";
    QTest::newRow("without seconds") << "19:05"
                                     << "19:05:00";
    QTest::newRow("one-digit hour and seconds") << "7:45:30"
                                                << "07:45:30";
    QTest::newRow("day and one-digit hour") << "2026-12-24 8:00"
                                            << "2026-12-24 08:00:00";
}

void tst_convert::typedTimes()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const auto value = parseDateValue(typed);
    QVERIFY(value);
    QCOMPARE(dateValueText(*value), stored);
}

void tst_convert::unreadableDates_data()
{
    QTest::addColumn<QString>("text");
    // Nothing is completed or carried over: the 30th of February does not become the 2nd of March,
    // and a minute of one digit, an hour of three or words after the time refuse the text.
    for (const char *text : {"", "25:00", "12:60:00", "2026-02-30", "13.12.1997", "tomorrow", "2026-01-01 25:00",
                             "2026-01-01 10:00 extra", "7:5", "123:45"})
        QTest::newRow(*text ? text : "empty") << QString::fromLatin1(text);
}

void tst_convert::unreadableDates()
{
    QFETCH(QString, text);
    // The expected result is an empty optional and not a zero, because zero is a valid value,
    // midnight.
    QCOMPARE(parseDateValue(text), OptDate());
}

void tst_convert::timesOfDay_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty when the text is refused
    QTest::newRow("long form") << "18:00:05"
                               << "18:00:05";
    QTest::newRow("one-digit hour, no seconds") << "7:45"
                                                << "07:45:00";
    QTest::newRow("blanks around") << " 19:05 "
                                   << "19:05:00";
    QTest::newRow("midnight") << "00:00:00"
                              << "00:00:00";
    // parseDateValue takes a day, with or without a time; parseTimeOfDay has to refuse both.
    QTest::newRow("a day") << "2031-02-28"
                           << "";
    QTest::newRow("a day and a time") << "2031-02-28 18:00:00"
                                      << "";
    QTest::newRow("no such time") << "25:61:00"
                                  << "";
    QTest::newRow("no such hour") << "25:00"
                                  << "";
    QTest::newRow("a blank inside") << "7: 45"
                                    << "";
    QTest::newRow("more after it") << "18:00 tomorrow"
                                   << "";
    QTest::newRow("a word") << "soon"
                            << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_convert::timesOfDay()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const auto value = parseTimeOfDay(typed);
    // An empty optional turns into a null QString, which equals the empty text in the table.
    // Midnight has the value 0 but is still a value, so it gives 00:00:00.
    QCOMPARE(value ? dateValueText(*value) : QString(), stored);
}

void tst_convert::datesBeforeTheEpoch()
{
    // Six hours are a quarter of a day and are taken away from a day below zero: -1 - 0.25 =
    // -1.25. Adding them would give -0.75, which stands for another day.
    const DateValue v = dateTimeValue(QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    QCOMPARE(v, -1.25);
    QCOMPARE(datePart(v), QDate(1899, 12, 29));
    QCOMPARE(timePart(v), QTime(6, 0));
    // A hair below midnight is the next day's midnight, not the start of the same day.
    QCOMPARE(dateValueText(1.0 - 1e-9), QStringLiteral("1899-12-31"));
}

QUILLOS_TEST_GUILESS_MAIN(tst_convert)

void tst_convert::shownForms_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("shownTime");
    // Two-digit years of the short forms are shown whole: they would read back a century off.
    QTest::newRow("German") << "de_DE" << QTime(19, 5) << "04.01.2027"
                            << "19:05";
    QTest::newRow("American, afternoon") << "en_US" << QTime(19, 5) << "1/4/2027"
                                         << "7:05 PM";
    // On a twelve-hour clock midnight is 12, so 12 AM has to be read back as hour 0.
    QTest::newRow("American, midnight") << "en_US" << QTime(0, 0) << "1/4/2027"
                                        << "12:00 AM";
    QTest::newRow("British") << "en_GB" << QTime(7, 45) << "04/01/2027"
                             << "07:45";
    // Seconds are shown just when they are not zero: 7:45:30 has them here, 19:05:00 above does
    // not.
    QTest::newRow("Finnish, dots between hours and minutes") << "fi_FI" << QTime(7, 45, 30) << "4.1.2027"
                                                             << "7.45.30";
    QTest::newRow("German, with seconds") << "de_DE" << QTime(7, 45, 30) << "04.01.2027"
                                          << "07:45:30";
    // The mark for the afternoon stands before the digits, so reading cannot rely on finding it at
    // the end.
    QTest::newRow("Korean, the half of the day first") << "ko_KR" << QTime(19, 5) << "2027. 1. 4."
                                                       << "오후 7:05";
    QTest::newRow("no locale: the stored forms") << "C" << QTime(19, 5) << "2027-01-04"
                                                 << "19:05:00";
}

void tst_convert::shownForms()
{
    QFETCH(QString, locale);
    QFETCH(QTime, time);
    QFETCH(QString, date);
    QFETCH(QString, shownTime);
    const QLocale shownIn(locale);
    const DateValue day = dateValue(QDate(2027, 1, 4));
    QCOMPARE(shortDateText(day, shownIn), date);
    QCOMPARE(shortTimeText(timeValue(time), shownIn), shownTime);
    // Inside an optional the values are compared with ==, so reading has to give the same number
    // and not merely a near one.
    QCOMPARE(parseShortDate(date, shownIn), OptDate(day));
    QCOMPARE(parseShortTime(shownTime, shownIn), OptDate(timeValue(time)));
}

void tst_convert::typedInTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty when the text is refused
    QTest::newRow("American, evening") << "en_US"
                                       << "7:05 PM"
                                       << "19:05:00";
    // The stored 24-hour form is accepted beside the locale's own, here without AM or PM.
    QTest::newRow("American, the stored form") << "en_US"
                                               << "19:05"
                                               << "19:05:00";
    QTest::newRow("German, one-digit hour") << "de_DE"
                                            << "7:45"
                                            << "07:45:00";
    // Finnish times are shown with dots, yet a colon is understood as well.
    QTest::newRow("Finnish, with a colon") << "fi_FI"
                                           << "7:45"
                                           << "07:45:00";
    QTest::newRow("German, no such hour") << "de_DE"
                                          << "25:00"
                                          << "";
    QTest::newRow("German, a date") << "de_DE"
                                    << "04.01.2027"
                                    << "";
    QTest::newRow("American, a word") << "en_US"
                                      << "soon"
                                      << "";
}

void tst_convert::typedInTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // dateValueText writes the stored form whatever the locale, so one column serves all rows.
    const auto value = parseShortTime(typed, QLocale(locale));
    QCOMPARE(value ? dateValueText(*value) : QString(), stored);
}

#include "tst_convert.moc"
