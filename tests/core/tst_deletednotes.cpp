/*
 * Tests the list of deleted notes on three levels: the bounding of entries by age and count, the
 * text they are written to, and the bin that keeps them in a file. The tests do not read the
 * clock: one fixed moment is passed in as the present and entries are placed before it by seconds,
 * so the limits can be tried exactly. The bin is tried in temporary directories, where opening the
 * same file with a second bin shows what was written and not just held in memory.
 */
#include "core/deletednotes.h"
#include "core/notemerge.h"
#include "support/testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QDateTime now = QDateTime(QDate(2027, 1, 4), QTime(12, 0), Qt::UTC);

// The id serves as the text too. More seconds mean an older entry: 60 gives 11:59:00 on the fixed
// day.
DeletedNoteEntry deletedAgo(const QString &id, qint64 seconds)
{
    NoteRecord record;
    record.text = id;
    return {id, now.addSecs(-seconds), record};
}

// Every value a note has, none at its default.
NoteRecord fullRecord()
{
    NoteRecord record;
    // The text holds what has a meaning in an ini file: a line break, an equals sign, brackets, a
    // semicolon and quotes. Unless they are escaped, the note comes back cut or changed.
    record.text = "Dentist\r\nTuesday = 9:00 [room 3]; \"bring card\"";
    record.left = 1500;
    record.top = 2250.5;
    record.height = 1425;
    record.oldheight = 270;
    record.width = 3000;
    record.hasrung = false;
    record.ringearly = 15;
    // Days are counted from 1899-12-30, so this is 4 January 2027; 0.375 of a day is 9:00.
    record.date = 46391;
    record.time = 0.375;
    record.reoccur = 2;
    record.visible = true;
    record.ontop = true;
    record.allworkspaces = false;
    record.backcolor = 12;
    // Zero is a set value, which reading must keep apart from an absent one.
    record.forecolor = 0;
    return record;
}

QStringList idsOf(const std::vector<DeletedNoteEntry> &entries)
{
    QStringList ids;
    for (const DeletedNoteEntry &entry : entries)
        ids.append(entry.id);
    return ids;
}

} // namespace

class tst_deletednotes : public QObject
{
    Q_OBJECT
private slots:
    void boundByAgeAndCount_data();
    void boundByAgeAndCount();
    void roundTripKeepsEveryValue();
    void damagedTextReadsAsNone_data();
    void damagedTextReadsAsNone();
    void binOutlivesARunAndGivesANoteBackOnce();
    void damagedFileIsSetAsideAndTheBinStartsEmpty();
    void fileStaysBoundedOverManyDeletions();
};

void tst_deletednotes::boundByAgeAndCount_data()
{
    QTest::addColumn<std::vector<DeletedNoteEntry>>("entries");
    QTest::addColumn<QStringList>("kept");
    const qint64 day = 24 * 3600;
    // The entries go in oldest first, so the row also shows that bounding sorts them.
    QTest::newRow("newest first") << std::vector{deletedAgo("old", 3 * day), deletedAgo("new", 60)}
                                  << QStringList{"new", "old"};
    // The limit itself still counts as kept: 7776000 seconds stay, 7776001 go.
    QTest::newRow("90 days kept, a second more not")
        << std::vector{deletedAgo("edge", 90 * day), deletedAgo("gone", 90 * day + 1)} << QStringList{"edge"};
    DeletedNoteEntry again = deletedAgo("twice", 60);
    QTest::newRow("deleted twice: the later") << std::vector{deletedAgo("twice", day), again} << QStringList{"twice"};
    std::vector<DeletedNoteEntry> many;
    // Entry i was deleted i seconds ago, so 0 is the newest and the three highest numbers have to
    // go.
    for (int i = 0; i < deletionsKeptMost + 3; ++i)
        many.push_back(deletedAgo(QString::number(i), i));
    QStringList newest;
    for (int i = 0; i < deletionsKeptMost; ++i)
        newest.append(QString::number(i));
    QTest::newRow("beyond the count: the newest") << many << newest;
}

void tst_deletednotes::boundByAgeAndCount()
{
    QFETCH(std::vector<DeletedNoteEntry>, entries);
    QFETCH(QStringList, kept);
    boundDeletedNotes(entries, now);
    QCOMPARE(idsOf(entries), kept);
    // Both deletions have the same id, so only the time tells that the later one, 60 seconds ago,
    // was kept.
    if (kept == QStringList{"twice"})
        QCOMPARE(entries.front().deletedAt, now.addSecs(-60));
}

void tst_deletednotes::roundTripKeepsEveryValue()
{
    // An untitled note, in the colours of the settings.
    NoteRecord untitled;
    // Only place and size are set and the rest stays at its defaults, the opposite of fullRecord.
    untitled.left = untitled.top = 0;
    untitled.height = designHeight;
    untitled.width = designWidth;
    const std::vector<DeletedNoteEntry> entries{{"a1", now.addSecs(-5), fullRecord()},
                                                {"b2", now.addDays(-2), untitled}};
    const std::optional<std::vector<DeletedNoteEntry>> read = readDeletedNotes(deletedNotesText(entries));
    QVERIFY(read);
    QCOMPARE(read->size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        QVERIFY2((*read)[i] == entries[i], qPrintable(entries[i].id));
    // Empty text is a valid list without entries, not damage: the optional holds a value.
    QVERIFY(readDeletedNotes(QByteArray()) && readDeletedNotes(QByteArray())->empty());
}

void tst_deletednotes::damagedTextReadsAsNone_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray whole = deletedNotesText({{"a1", now, fullRecord()}});
    QTest::newRow("cut short in its section") << whole.left(whole.indexOf("id="));
    QTest::newRow("no time of deletion") << whole.left(whole.indexOf("deleted="));
    QTest::newRow("a time that is none") << QByteArray(whole).replace("deleted=2027", "deleted=yesterday");
    // A section that reads well but is no note refuses the whole text; it is not skipped.
    QTest::newRow("a section of no note") << whole + "\n[Settings]\nTotal=1\n";
    // The length is given because a NUL comes first, where a plain C string would end.
    QTest::newRow("not an ini file") << QByteArray("\x00\x01[[[\xff garbage", 15);
}

void tst_deletednotes::damagedTextReadsAsNone()
{
    QFETCH(QByteArray, text);
    QVERIFY(!readDeletedNotes(text));
}

void tst_deletednotes::binOutlivesARunAndGivesANoteBackOnce()
{
    QTemporaryDir dir;
    // The state folder does not exist yet, so the bin has to make it.
    const QString file = dir.filePath("state/deleted.ini");
    {
        DeletedNotes bin(file);
        bin.add({"a1", now.addSecs(-60), fullRecord()}, now);
        bin.add(deletedAgo("b2", 30), now);
    }
    // Masking out the owner's reading and writing leaves what others may do, which must be
    // nothing: the file holds the texts of notes.
    QCOMPARE(QFile(file).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
             QFile::Permissions());
    DeletedNotes bin(file);
    QCOMPARE(idsOf(bin.entries(now)), (QStringList{"b2", "a1"}));
    const std::optional<DeletedNoteEntry> taken = bin.take("a1", now);
    QVERIFY(taken);
    QCOMPARE(taken->record, fullRecord());
    QVERIFY(!bin.take("a1", now));
    bin.add(deletedAgo("c3", 0), now);
    // The other bin is still alive here, so taking and adding must have reached the file at once
    // and not on destruction.
    QCOMPARE(idsOf(DeletedNotes(file).entries(now)), (QStringList{"c3", "b2"}));
    // Ninety days on, they have gone with their deletions.
    QVERIFY(DeletedNotes(file).entries(now.addDays(91)).empty());
}

void tst_deletednotes::damagedFileIsSetAsideAndTheBinStartsEmpty()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("deleted.ini");
    const QByteArray damaged = deletedNotesText({{"a1", now, fullRecord()}}).chopped(10);
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(damaged);
    }
    // Must stand before the bin is used. The test also fails if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read: kept as .*deleted.ini.damaged"));
    DeletedNotes bin(file);
    QVERIFY(bin.entries(now).empty());
    QFile aside(file + ".damaged");
    QVERIFY(aside.open(QIODevice::ReadOnly));
    // The damaged bytes are kept unaltered, so what is left of the notes is not lost.
    QCOMPARE(aside.readAll(), damaged);
    // The next deletion starts a new file beside it.
    bin.add(deletedAgo("b2", 0), now);
    QCOMPARE(idsOf(bin.entries(now)), QStringList{"b2"});
}

void tst_deletednotes::fileStaysBoundedOverManyDeletions()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("deleted.ini");
    DeletedNotes bin(file);
    // Each entry is a second newer than the one before it; the last was deleted one second ago.
    for (int i = 0; i < 3 * deletionsKeptMost; ++i)
        bin.add(deletedAgo(QString::number(i), 3 * deletionsKeptMost - i), now);
    const std::optional<std::vector<DeletedNoteEntry>> inFile = [&file] {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? readDeletedNotes(in.readAll()) : std::nullopt;
    }();
    QVERIFY(inFile);
    // The file may run up to twice the count, while entries() gives the count exactly. This leaves
    // room for not trimming at every deletion.
    QVERIFY(inFile->size() <= std::size_t(2 * deletionsKeptMost));
    const std::vector<DeletedNoteEntry> kept = bin.entries(now);
    QCOMPARE(kept.size(), std::size_t(deletionsKeptMost));
    QCOMPARE(kept.front().id, QString::number(3 * deletionsKeptMost - 1));
}

QUILLOS_TEST_GUILESS_MAIN(tst_deletednotes)
#include "tst_deletednotes.moc"
