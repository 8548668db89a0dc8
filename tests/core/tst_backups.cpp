/*
 * Checks which daily copies of the note store are kept, how long to wait before the next look,
 * which notes a backup gives back, and the copying itself in a temporary folder. The rules are
 * tested as plain functions on dates and note sets; the last test runs the Backups class on real
 * files. Ages are counted back from one fixed Monday, because the weekly rule depends on the
 * weekday.
 */
#include "core/backups.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A Monday.
const QDate today(2027, 1, 4);

// Keeps the order of the ages, so rising ages give the newest day first, the order the results are
// compared in.
QList<QDate> daysAgo(const QList<int> &ages)
{
    QList<QDate> days;
    for (int age : ages)
        days.append(today.addDays(-age));
    return days;
}

// Replaces what the file held. A QVERIFY that fails here returns from this helper alone: the test
// is marked as failed, but its caller runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that can't be opened reads as empty, so a missing copy fails the comparison with its
// expected text.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

StoredNote note(const QString &id, const QString &text)
{
    NoteRecord record;
    record.text = text;
    return {id, {}, record, {}};
}

QStringList texts(const std::vector<StoredNote> &notes)
{
    QStringList texts;
    for (const StoredNote &n : notes)
        texts.append(n.record.text);
    return texts;
}

} // namespace

class tst_backups : public QObject
{
    Q_OBJECT
private slots:
    void daysKept_data();
    void daysKept();
    void aCopyEveryDayForTwoMonths();
    void nextLook_data();
    void nextLook();
    void notesToRestoreAddsOnlyWhatIsMissing();
    void keepCopiesTheStoreOnceADay();
};

void tst_backups::daysKept_data()
{
    QTest::addColumn<QList<QDate>>("days");
    QTest::addColumn<QList<QDate>>("kept");
    QTest::newRow("the last seven days") << daysAgo({0, 1, 2, 3, 4, 5, 6}) << daysAgo({0, 1, 2, 3, 4, 5, 6});
    // Ages 7 to 13 are Monday to Tuesday of the weeks before: the newest of each week stays.
    QTest::newRow("one a week after") << daysAgo({7, 8, 9, 10, 11, 12, 13}) << daysAgo({7, 8});
    // The limit is 30 days inclusive: age 30 stays, 31 goes.
    QTest::newRow("a month at most") << daysAgo({30, 31, 60}) << daysAgo({30});
    QTest::newRow("dated after today") << QList<QDate>{today.addDays(3)} << QList<QDate>{today.addDays(3)};
    QTest::newRow("none") << QList<QDate>() << QList<QDate>();
}

void tst_backups::daysKept()
{
    QFETCH(QList<QDate>, days);
    QFETCH(QList<QDate>, kept);
    QCOMPARE(backupDaysKept(days, today), kept);
}

// What the rule leaves when it runs every day: seven days, then a copy a week.
void tst_backups::aCopyEveryDayForTwoMonths()
{
    QList<QDate> kept;
    for (QDate day = today.addDays(-60); day <= today; day = day.addDays(1)) {
        kept.append(day);
        // Each day's result is the next day's input, as in real use. The new day is appended last
        // but expected first, so the function has to sort. Sundays remain at ages 15, 22 and 29;
        // the next, at 36, is past the limit.
        kept = backupDaysKept(kept, day);
    }
    // Before the last seven days: last Monday, the last of this week's days beyond them,
    // then the Sundays that ended the weeks before.
    QCOMPARE(kept, daysAgo({0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 22, 29}));
}

void tst_backups::nextLook_data()
{
    QTest::addColumn<QTime>("at");
    QTest::addColumn<int>("ms");
    QTest::newRow("noon: an hour") << QTime(12, 0) << 3600 * 1000;
    // The wait is an hour at most, but ends a second after midnight if that comes sooner: 30
    // seconds to midnight and one more make 31.
    QTest::newRow("just before midnight") << QTime(23, 59, 30) << 31 * 1000;
    QTest::newRow("at midnight: an hour") << QTime(0, 0) << 3600 * 1000;
    QTest::newRow("the last millisecond") << QTime(23, 59, 59, 999) << 1001;
}

void tst_backups::nextLook()
{
    QFETCH(QTime, at);
    QFETCH(int, ms);
    QCOMPARE(msUntilBackupLook(QDateTime(today, at)), ms);
}

void tst_backups::notesToRestoreAddsOnlyWhatIsMissing()
{
    NoteSet here;
    here.notes = {note("a", "Alpha"), note("b", "Beta changed here")};
    NoteSet backup;
    // "a" is here by its id, though its text differs, and "b2" by its text, though its id is new.
    // Gamma comes back once, its second copy without an id being dropped, and Delta needs no id to
    // be restored.
    backup.notes = {note("a", "Alpha as it was"), note("b2", "Beta changed here"), note("c", "Gamma"),
                    note("", "Gamma"), note("", "Delta, from an older program")};
    QCOMPARE(texts(notesToRestore(backup, here)), (QStringList{"Gamma", "Delta, from an older program"}));
    QVERIFY(notesToRestore(NoteSet(), here).empty());
}

void tst_backups::keepCopiesTheStoreOnceADay()
{
    QTemporaryDir dir;
    const QString store = dir.filePath("quillo32.ini");
    // Neither this folder nor the one above it exists yet; the first copy has to create both.
    const QString folder = dir.filePath("state/backups");
    Backups backups(folder, store);
    // No store yet: nothing to copy, nothing wrong.
    QVERIFY(backups.keep(today));
    QVERIFY(backups.days().isEmpty());

    writeFile(store, "[Quillo 1]\ntext=Alpha\n");
    QVERIFY(backups.keep(today.addDays(-40)));
    QVERIFY(backups.keep(today.addDays(-1)));
    writeFile(store, "[Quillo 1]\ntext=Alpha changed\n");
    // A file that is not named like a backup must neither count as a day nor be deleted by the
    // clearing out.
    writeFile(folder + "/notes.txt", "not a backup");
    QVERIFY(backups.keep(today));
    // The copy 40 days old is past the month and gone; the others are listed newest first.
    QCOMPARE(backups.days(), (QList<QDate>{today, today.addDays(-1)}));
    QCOMPARE(contents(backups.fileOf(today.addDays(-1))), "[Quillo 1]\ntext=Alpha\n");
    QCOMPARE(backups.fileOf(today), folder + "/quillo32-2027-01-04.ini");
    // Notes are private: neither the group nor others may read the copy.
    QCOMPARE(QFile(backups.fileOf(today)).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    // A second look the same day keeps the first copy of it.
    writeFile(store, "[Quillo 1]\ntext=Alpha changed again\n");
    QVERIFY(backups.keep(today));
    QCOMPARE(contents(backups.fileOf(today)), "[Quillo 1]\ntext=Alpha changed\n");
    QVERIFY(QFile::exists(folder + "/notes.txt"));
}

QUILLOS_TEST_GUILESS_MAIN(tst_backups)
#include "tst_backups.moc"
