/*
 * Tests the import of notes from the stores of other programs, the export to a folder, and the
 * rules in between: nearest palette colours, colour texts, the splitting of long texts, and the
 * history that keeps a note from being imported twice. Samples are read where they lie and
 * compared with the expected notes; tests that spoil, edit or move a store work on a copy in a
 * temporary directory. Snapshots of the files before and after an import tell whether reading left
 * the store alone. Records count in fifteenths of a pixel and in local time, so expected values
 * are converted before they are compared.
 */
#include "core/alarm.h"
#include "core/import/importhistory.h"
#include "core/import/noteexport.h"
#include "core/import/peers.h"
#include "core/import/peerstores.h"
#include "core/notestore.h"
#include "support/testmain.h"

#include <QDirIterator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>
#include <rapidcheck.h>

// The samples were written by the programs themselves (tests/core/peers, from each
// program's store as it left it).
static const QString peers = QStringLiteral(PEERS_DIR);

using namespace ImportRules;

namespace {

// What a test expects of one imported note; places and sizes in the other program's pixels.
struct Expected {
    QString text;
    double x, y, width, height;
    // Index into the palette; empty when the imported note should have no colour of its own.
    std::optional<qint16> back;
    bool visible = true;
    bool ontop = false;
    // Left invalid for a note without an alarm, whose record then has to be marked as having rung.
    QDateTime alarm{};
};

// Records break lines with CR LF, whatever the store they came from uses.
QString lines(std::initializer_list<const char *> parts)
{
    QStringList all;
    for (const char *part : parts)
        all << QString::fromUtf8(part);
    return all.join(QStringLiteral("\r\n"));
}

QDateTime utc(int hour, int minute)
{
    return QDateTime(QDate(2027, 1, 4), QTime(hour, minute), QTimeZone::utc());
}

// Every file under a folder with its bytes, to tell that reading changed nothing there.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Hidden files are listed too, or a hidden lock file left behind by reading would go
    // unnoticed. The map is compared as a whole, so an added, a missing and a changed file all
    // show.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        files.insert(it.filePath(), file.readAll());
    }
    return files;
}

// Neither path may end in a slash: the part of a file's path after the source folder is put behind
// the target as it is, so /from/new/a becomes /to/new/a with the slash it brings along. Hidden
// files are not copied.
void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy does not overwrite, so a file already at the target keeps its bytes.
        QFile::copy(file, target);
        // Copying takes over the permissions, and samples may be read-only; without the owner's
        // right to write, a test could not damage its copy.
        QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// A failed QVERIFY returns from this helper alone: the failure is recorded, but the calling test
// runs on. The old content is cut off, so shorter bytes leave no tail of it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

Q_DECLARE_METATYPE(Expected)
Q_DECLARE_METATYPE(Refusal)
Q_DECLARE_METATYPE(std::optional<Rgb>)

class tst_import : public QObject
{
    Q_OBJECT
private slots:
    void everySample_data();
    void everySample();
    void damagedCopiesAreRefused_data();
    void damagedCopiesAreRefused();
    void longTextsGoIntoFurtherNotes_data();
    void longTextsGoIntoFurtherNotes();
    void piecesHoldTheWholeText();
    void nearestPaletteColour_data();
    void nearestPaletteColour();
    void colourTexts_data();
    void colourTexts();
    void mailsOfEveryEncoding_data();
    void mailsOfEveryEncoding();
    void akonadiPartsOutsideAndDamaged();
    void secondImportAddsNothing();
    void exportThenImportGivesTheSameNotes();
    void storesFoundInTheirUsualPlaces();
};

void tst_import::everySample_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("peer");
    QTest::addColumn<QList<Expected>>("expected");

    // xpad wrote every pad's own colour as its default grey; the pad that follows the
    // default style shows default-style's.
    QTest::newRow("xpad") << peers + "/xpad" << int(Peer::Xpad)
                          << QList<Expected>{
                                 {"Secret: hidden pad", 500, 100, 377, 300, 15, false},
                                 {lines({"Buy milk and eggs", "see https://example.org"}), 903, 474, 377, 300, 14},
                                 {"Dentist Tuesday 10:00", 100, 100, 377, 300, 15}};
    // The alarm was set for 01:19 on the clock of the machine KNotes ran on, in UTC.
    const QDateTime alarm = QDateTime(QDate(2027, 1, 4), QTime(1, 19));
    QTest::newRow("KNotes, Akonadi")
        << peers + "/knotes-akonadi/akonadi.db" << int(Peer::KNotes)
        << QList<Expected>{{lines({"4 Jan 2027 01:15:33 UTC", "Call Tom about the invoice today"}), 0, 0, 300, 300, 14,
                            true, false, alarm},
                           {lines({"Groceries", "eggs, bread, coffee, tea"}), 300, 0, 300, 300, 10},
                           {lines({"Private", "This one will be hidden"}), 600, 0, 300, 300, 12, false, true}};
    // These notes come without a colour, at 137 by 95 pixels, each 22 pixels further right and
    // down than the one before. The Markdown files get the same places and size.
    QTest::newRow("KNotes, maildir")
        << peers + "/knotes-maildir" << int(Peer::KNotes)
        << QList<Expected>{
               {lines({"4 Jan 2027 01:15:33 UTC", "Call Tom about the invoice today"}), 22, 22, 137, 95, std::nullopt},
               {lines({"Groceries", "eggs, bread, coffee, tea"}), 44, 44, 137, 95, std::nullopt},
               {lines({"Private", "This one will be hidden"}), 66, 66, 137, 95, std::nullopt}};
    // The alarm is expected as a moment in UTC, unlike the Akonadi sample's time on the local
    // clock. In a zone one hour ahead the record has to say 02:19.
    QTest::newRow("KNotes, calendar")
        << peers + "/knotes-kde4/notes.ics" << int(Peer::KNotesCalendar)
        << QList<Expected>{{lines({"4 Jan 2027 01:15", "Call Tom about the invoice today"}), 0, 0, 300, 300, 14, true,
                            false, utc(1, 19)},
                           {lines({"Groceries", "eggs, bread, coffee, tea"}), 300, 0, 300, 300, 10},
                           {lines({"Private", "This one will be hidden"}), 600, 0, 300, 300, 12, false, true}};
    // Markup arrives as plain text: ticked and open items as [x] and [ ], list items with a dash,
    // and styles such as bold or large dropped with their words kept.
    QTest::newRow("Sticky")
        << peers + "/mint-sticky/notes.json" << int(Peer::MintSticky)
        << QList<Expected>{
               {lines({"Shopping", "Buy milk", "[x] eggs", "[ ] bread", "[ ] coffee #1 brand"}), 20, 20, 250, 200, 14},
               {lines({"Links", "- https://example.org", "- ask Tom Ann", "big code marked under small larger"}), 290,
                20, 260, 220, 10},
               {lines({"Dentist", "Tuesday 10:00"}), 560, 20, 250, 200, 12}};
    // Every note hidden: the program shows all or none, and its file says none.
    QTest::newRow("indicator-stickynotes")
        << peers + "/indicator-stickynotes/indicator-stickynotes" << int(Peer::IndicatorStickynotes)
        << QList<Expected>{{lines({"Call Tom about the invoice", "https://example.org"}), 40, 60, 200, 150, 10, false},
                           {"Groceries: eggs, bread, coffee", 300, 60, 250, 180, 10, false},
                           {"PIN is not here :)", 600, 60, 200, 150, 12, false}};
    QTest::newRow("Markdown folder")
        << peers + "/markdown" << int(Peer::TextFiles)
        << QList<Expected>{{lines({"# Shopping", "[ ] milk", "[x] eggs", "- bread"}), 22, 22, 137, 95, std::nullopt},
                           {lines({"Call Tom", "about the invoice"}), 44, 44, 137, 95, std::nullopt}};
}

void tst_import::everySample()
{
    QFETCH(QString, path);
    QFETCH(int, peer);
    QFETCH(QList<Expected>, expected);
    // A store may be a folder or a single file. For a file the folder around it is taken, or a
    // journal written next to it would not be seen.
    const QMap<QString, QByteArray> before = snapshot(QFileInfo(path).isDir() ? path : QFileInfo(path).absolutePath());

    // Only the path is given; which program the store belongs to has to be found out from what
    // lies there.
    const Imported imported = readStoreAt(path);
    QVERIFY2(!imported.refused, qPrintable(imported.detail));
    QCOMPARE(int(imported.peer), peer);
    QCOMPARE(imported.skipped, 0);
    QCOMPARE(imported.notes.size(), expected.size());
    QSet<QString> identities;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const NoteRecord &got = imported.notes[i].record;
        const Expected &want = expected[i];
        QCOMPARE(got.text, want.text);
        // 903 pixels become 13545. An absent place reads as -1, which equals none of the expected
        // ones.
        QCOMPARE(got.left.value_or(-1), want.x * 15);
        QCOMPARE(got.top.value_or(-1), want.y * 15);
        // Sizes are compared to the nearest pixel, places exactly. An absent size comes out as 0
        // pixels and fails.
        QCOMPARE(qRound(got.width.value_or(-1) / 15), qRound(want.width));
        QCOMPARE(qRound(got.height.value_or(-1) / 15), qRound(want.height));
        QCOMPARE(got.backcolor, want.back);
        QCOMPARE(got.visible, want.visible);
        QCOMPARE(got.ontop, want.ontop);
        QCOMPARE(got.hasrung, !want.alarm.isValid());
        if (want.alarm.isValid()) {
            // A record holds the day and the time of the local clock in two values, so the moment
            // is converted first. Near midnight the zone changes the day as well.
            const QDateTime local = want.alarm.toLocalTime();
            QCOMPARE(datePart(got.date), local.date());
            QCOMPARE(timePart(got.time), local.time());
            QCOMPARE(got.reoccur, qint16(OneTime));
        }
        // A note of its own colour keeps text that reads on it.
        if (got.backcolor)
            QVERIFY(contrastRatio(*paletteColor(*got.backcolor), *paletteColor(got.forecolor.value_or(-1))) >= 3);
        // The set drops repeats and empty names are left out, so its size equals the number of
        // notes only if each has a name and no two share one.
        if (!imported.notes[i].identity.isEmpty())
            identities.insert(imported.notes[i].identity);
    }
    // Sticky's file and plain text files give their notes no lasting name, so the import must not
    // claim one: none is expected for them.
    const bool namesItsNotes = peer != int(Peer::MintSticky) && peer != int(Peer::TextFiles);
    QCOMPARE(identities.size(), namesItsNotes ? expected.size() : 0);
    // Only read: not a byte changed, no lock file or journal left beside the store.
    QCOMPARE(snapshot(QFileInfo(path).isDir() ? path : QFileInfo(path).absolutePath()), before);
}

void tst_import::damagedCopiesAreRefused_data()
{
    QTest::addColumn<QString>("sample");  // under peers, copied
    QTest::addColumn<QString>("damaged"); // the file spoilt in the copy
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("read"); // what is imported, in the copy
    QTest::addColumn<Refusal>("refusal");

    // The first bytes of a PNG picture. The length is given because there are NULs among them.
    const QByteArray garbage("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18);
    // The damaged column may be a wildcard: info-* spoils the info file of each pad and leaves the
    // other files whole. An empty read column imports the folder of the copy itself.
    QTest::newRow("xpad, every info file") << "xpad"
                                           << "info-*" << garbage << "" << Refusal::Damaged;
    // The right first bytes with no database behind them count as damage, not as a file of an
    // unknown kind.
    QTest::newRow("Akonadi, cut short") << "knotes-akonadi"
                                        << "akonadi.db" << QByteArray("SQLite format 3\0garbage", 24) << "akonadi.db"
                                        << Refusal::Damaged;
    // Empty bytes tell the test to put a working database with another table in the file's place.
    QTest::newRow("Akonadi, another database") << "knotes-akonadi"
                                               << "akonadi.db" << QByteArray() << "akonadi.db" << Refusal::Damaged;
    QTest::newRow("maildir, every mail") << "knotes-maildir"
                                         << "new/*" << garbage << "" << Refusal::Damaged;
    QTest::newRow("calendar, cut short") << "knotes-kde4"
                                         << "notes.ics" << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VJOURNAL\r\nUID:x\r\n")
                                         << "notes.ics" << Refusal::Damaged;
    QTest::newRow("Sticky, cut short") << "mint-sticky"
                                       << "notes.json" << QByteArray("{\n    \"Group 1\": [\n        {") << "notes.json"
                                       << Refusal::Damaged;
    QTest::newRow("indicator-stickynotes, cut short")
        << "indicator-stickynotes"
        << "indicator-stickynotes" << QByteArray("{\"notes\": [{\"uuid\": \"d1") << "indicator-stickynotes"
        << Refusal::Damaged;
    // The same bytes as in the rows for xpad and the maildir. There the folder still tells whose
    // store it is, so they are damage; a single file that is no text is foreign.
    QTest::newRow("a picture") << "markdown"
                               << "list.md" << garbage << "list.md" << Refusal::Foreign;
    // Whole JSON without notes in it is foreign, while Sticky's own JSON cut short is damaged.
    QTest::newRow("JSON of something else")
        << "mint-sticky"
        << "notes.json" << QByteArray("{\"name\": \"value\"}") << "notes.json" << Refusal::Foreign;
}

void tst_import::damagedCopiesAreRefused()
{
    QFETCH(QString, sample);
    QFETCH(QString, damaged);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, read);
    QFETCH(Refusal, refusal);
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(sample);
    copyTree(peers + QLatin1Char('/') + sample, copy);
    const QFileInfo pattern(copy + QLatin1Char('/') + damaged);
    for (const QString &name : pattern.dir().entryList({pattern.fileName()}, QDir::Files))
        writeFile(pattern.dir().filePath(name), bytes);
    if (damaged == QLatin1String("akonadi.db") && bytes.isEmpty()) {
        // A database of another program: SQLite, but none of Akonadi's tables.
        QFile::remove(copy + "/akonadi.db");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
            db.setDatabaseName(copy + "/akonadi.db");
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec("CREATE TABLE other (id INTEGER)"));
        }
        // Stands behind the block because a connection may be removed only when no QSqlDatabase or
        // query uses it any more.
        QSqlDatabase::removeDatabase("other");
    }
    // Taken after the damage was done, as it is the damaged copy that reading must leave as it is.
    const QMap<QString, QByteArray> before = snapshot(copy);

    const Imported imported = readStoreAt(read.isEmpty() ? copy : copy + QLatin1Char('/') + read);
    QCOMPARE(imported.refused, std::optional(refusal));
    // A refused store gives no notes at all, not those that could still be read.
    QVERIFY(imported.notes.isEmpty());
    QCOMPARE(snapshot(copy), before);
}

void tst_import::longTextsGoIntoFurtherNotes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("sizes");

    const QString line = QString(98, QLatin1Char('a')) + QStringLiteral("\r\n"); // 100 characters
    // Twenty lines make 2000 characters. The last break is replaced by two letters, so the text
    // ends in letters and meets the limit exactly, which must not cut it.
    QTest::newRow("2000 characters: one note")
        << line.repeated(20).chopped(2) + QStringLiteral("bb") << QList<int>{2000};
    QTest::newRow("cut after a line") << line.repeated(25) << QList<int>{1998, 500};
    // Each word takes five characters with its blank, so the limit falls behind a blank. The blank
    // stays in the first note: unlike a line break it is not dropped, and 2000 + 500 is the whole
    // text.
    QTest::newRow("one long line: between words") << QStringLiteral("word ").repeated(500) << QList<int>{2000, 500};
    QTest::newRow("no blank: at the limit") << QString(4500, QLatin1Char('x')) << QList<int>{2000, 2000, 500};
    // A character beyond the basic plane is two: never one half in each note.
    QTest::newRow("a character in two halves")
        << QString(1999, QLatin1Char('x')) + QString::fromUtf8("😀😀") << QList<int>{1999, 4};
}

void tst_import::longTextsGoIntoFurtherNotes()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, sizes);
    Imported imported;
    NoteRecord record = newRecord();
    record.text = text;
    // A place above zero, so that a further note put higher than the first would show.
    record.top = 1000;
    addNote(imported, QStringLiteral("peer/1"), record);
    QCOMPARE(imported.notes.size(), sizes.size());
    QString joined;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const ImportedNote &note = imported.notes[i];
        QCOMPARE(note.record.text.size(), sizes[i]);
        // Each emoji takes two UTF-16 units. In the last row 1999 letters and one emoji would make
        // 2001, so the cut comes before the pair and the sizes are 1999 and 4, not 2000 and 3.
        QVERIFY(!note.record.text.at(0).isLowSurrogate());
        // The first note keeps the name the other program gave it and the further ones add their
        // number, counted from 2: peer/1, peer/1#2, peer/1#3. The history can then know each of
        // them again.
        QCOMPARE(note.identity, i == 0 ? QStringLiteral("peer/1") : QStringLiteral("peer/1#%1").arg(i + 1));
        QVERIFY(note.record.top.value_or(0) >= 1000);
        joined += note.record.text;
    }
    // Nothing is lost but the line breaks between the notes.
    QString whole = text;
    // Counts two characters for each break lost at a cut. For the 25 lines the notes hold 2498
    // characters and 24 of the 25 breaks, and 2498 + 2 = 2500.
    QCOMPARE(joined.size() + (text.count(QStringLiteral("\r\n")) - joined.count(QStringLiteral("\r\n"))) * 2,
             whole.size());
}

// Whatever the text: every piece fits a note, none starts with a character's second half,
// and the pieces in turn give the text back, but for a line break where one was cut.
void tst_import::piecesHoldTheWholeText()
{
    // The parts are those that matter to a cut: words, blanks, line breaks, and a character of two
    // UTF-16 units that must stay whole.
    const auto parts = rc::gen::elementOf(std::vector<std::string>{"a", "word ", " ", "\r\n", "😀", "ß"});
    const bool held = rc::check("pieces hold the whole text", [&] {
        // The raised size lets a text grow to some thousand parts. Small texts would seldom reach
        // the limit, and the cutting would go untried.
        const auto chosen = *rc::gen::resize(3000, rc::gen::container<std::vector<std::string>>(parts));
        QString text;
        for (const std::string &part : chosen)
            text += QString::fromStdString(part);
        const QStringList pieces = notePieces(text);
        qsizetype at = 0;
        // The position walks through the text: each piece has to begin right there, or two
        // characters on where a break was dropped. The skip is not open to the first piece, so
        // nothing may be lost at the start.
        for (const QString &piece : pieces) {
            RC_ASSERT(piece.size() <= noteLength);
            RC_ASSERT(piece.isEmpty() || !piece.at(0).isLowSurrogate());
            if (at > 0 && !QStringView(text).mid(at).startsWith(piece))
                at += 2; // the line break the cut took
            RC_ASSERT(QStringView(text).mid(at).startsWith(piece));
            at += piece.size();
        }
        // Without this a text whose end was dropped would pass, as the loop only looks at pieces
        // that are there.
        RC_ASSERT(at == text.size());
    });
    // RapidCheck reports a failing text itself and returns false; only this makes it a failure of
    // the Qt test.
    QVERIFY(held);
}

void tst_import::nearestPaletteColour_data()
{
    QTest::addColumn<Rgb>("color");
    QTest::addColumn<int>("index");
    QTest::newRow("KNotes' yellow") << Rgb{255, 255, 0} << 14;
    // This colour and the next are also read as texts in colourTexts, as #8ff0a4 and 246,97,81.
    // Their indexes 10 and 12 are those expected of the second and third note in the Akonadi and
    // calendar samples, so a change of the measure would show there too.
    QTest::newRow("pale green") << Rgb{0x8f, 0xf0, 0xa4} << 10;
    QTest::newRow("pale red") << Rgb{0xf6, 0x61, 0x51} << 12;
    QTest::newRow("xpad's default yellow") << Rgb{255, 238, 153} << 14;
    // Two greys that have to part: the lighter goes to 15, the darker in the next row to 7.
    QTest::newRow("light grey") << Rgb{238, 238, 236} << 15;
    QTest::newRow("silver") << Rgb{190, 192, 188} << 7;
    QTest::newRow("near black") << Rgb{20, 10, 30} << 0;
    QTest::newRow("navy") << Rgb{0, 0, 120} << 1;
    QTest::newRow("teal") << Rgb{0, 128, 128} << 3;
    QTest::newRow("cornflower") << Rgb{100, 149, 237} << 9;
}

void tst_import::nearestPaletteColour()
{
    QFETCH(Rgb, color);
    QFETCH(int, index);
    QCOMPARE(int(nearestPaletteIndex(color)), index);
}

void tst_import::colourTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<Rgb>>("color");
    using C = std::optional<Rgb>;
    QTest::newRow("KNotes' calendar") << "#8ff0a4" << C(Rgb{143, 240, 164});
    QTest::newRow("xpad") << "rgb(238,238,236)" << C(Rgb{238, 238, 236});
    QTest::newRow("KNotes' display file") << "246,97,81" << C(Rgb{246, 97, 81});
    QTest::newRow("blanks") << " rgb( 1 , 2 , 3 ) " << C(Rgb{1, 2, 3});
    // A colour needs six hex digits, or exactly three numbers from 0 to 255 with the bracket
    // closed if it was opened. Nothing is clamped: 256 refuses the text and does not become 255.
    for (const char *wrong : {"", "#12345", "#gg0000", "rgb(256,0,0)", "1,2", "1,,2", "1,2,3,4", "rgb(1,2,3", "-1,2,3"})
        QTest::newRow(wrong) << wrong << C();
}

void tst_import::colourTexts()
{
    QFETCH(QString, text);
    QFETCH(std::optional<Rgb>, color);
    QCOMPARE(parseColor(text), color);
}

void tst_import::mailsOfEveryEncoding_data()
{
    QTest::addColumn<QByteArray>("mail");
    QTest::addColumn<QString>("text");
    // The subject becomes the first line of the note and the body follows it. The transfer
    // encoding has to be undone before the charset is applied, as one letter may take two bytes:
    // C3 BC is ü.
    QTest::newRow("base64, an encoded subject")
        << QByteArray("Subject: =?utf-8?q?Gr=C3=BC=C3=9Fe?=\nContent-Type: text/plain; charset=utf-8\n"
                      "Content-Transfer-Encoding: base64\n\nYXVzIEvDtmxu\n")
        << QString::fromUtf8("Grüße\r\naus Köln");
    // Markup turns into lines: list items get a dash, a line break tag splits the line, and &amp;
    // becomes a plain ampersand. The style sheet's content must not end up in the text.
    QTest::newRow("rich text with a list")
        << QByteArray("Subject: List\r\nContent-Type: text/html\r\n\r\n<html><head><style>p {}</style>"
                      "</head><body><ul><li>one &amp; two</li><li>three</li></ul><p>a<br>b</p>")
        << lines({"List", "- one & two", "- three", "a", "b"});
    // The single byte E9 is é in Latin-1 and no valid UTF-8, so the charset the mail names has to
    // be followed.
    QTest::newRow("Latin-1") << QByteArray("Subject: x\nContent-Type: text/plain; charset=iso-8859-1\n\n\xe9t\xe9")
                             << QString::fromUtf8("x\r\nété");
    // The raw mail holds no NUL; it appears only once =00 is decoded, in the subject and in the
    // body. It has to be dropped after decoding, so a=00b gives ab.
    QTest::newRow("a NUL an encoding hides") << QByteArray("Subject: =?utf-8?q?a=00b?=\nContent-Type: text/plain\n"
                                                           "Content-Transfer-Encoding: quoted-printable\n\nc=00d\n")
                                             << QStringLiteral("ab\r\ncd");
}

void tst_import::mailsOfEveryEncoding()
{
    QFETCH(QByteArray, mail);
    QFETCH(QString, text);
    QTemporaryDir maildir;
    // Only cur is made, without new and tmp beside it, and the folder must still be read.
    QDir().mkpath(maildir.filePath("cur"));
    writeFile(maildir.filePath("cur/1.vm:2,S"), mail);
    const Imported imported = readNotesMaildir(maildir.path());
    QCOMPARE(imported.notes.size(), 1);
    QCOMPARE(imported.notes[0].record.text, text);
    // What follows the colon in the file name are maildir flags, which change when the mail is
    // read or marked. The name is taken from before it, or the same note would look new later.
    QCOMPARE(imported.notes[0].identity, QStringLiteral("knotes/maildir/1.vm"));
}

// A mail Akonadi keeps in a file of its own is read there; a note whose attributes are
// damaged comes without them, counted; one whose mail is gone is left out, counted.
void tst_import::akonadiPartsOutsideAndDamaged()
{
    QTemporaryDir scratch;
    const QString folder = scratch.filePath("akonadi");
    copyTree(peers + "/knotes-akonadi", folder);
    QFile payload(peers + "/knotes-maildir/new/1799025450270.R956.vm");
    QVERIFY(payload.open(QIODevice::ReadOnly));
    // The table names just the file, 8_r0; the folder 08 comes from the part's number and has to
    // be worked out by the reader.
    QDir().mkpath(folder + "/file_db_data/08");
    writeFile(folder + "/file_db_data/08/8_r0", payload.readAll());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "edit");
        db.setDatabaseName(folder + "/akonadi.db");
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Item 2's mail (part 8) outside, item 1's display attribute (part 5) cut short,
        // item 3's mail (part 13) in a file that is not there.
        QVERIFY(query.exec("UPDATE PartTable SET storage = 1, data = CAST('8_r0' AS BLOB) WHERE id = 8"));
        QVERIFY(query.exec("UPDATE PartTable SET data = substr(data, 1, 100) WHERE id = 5"));
        QVERIFY(query.exec("UPDATE PartTable SET storage = 1, data = CAST('13_r0' AS BLOB) WHERE id = 13"));
    }
    // By now the block has released the connection, so the changes are in the file before it is
    // imported.
    QSqlDatabase::removeDatabase("edit");

    // The second path does not exist, so no note can come from a maildir in place of the database.
    const Imported imported = readAkonadiNotes(folder + "/akonadi.db", scratch.filePath("no maildir"));
    QVERIFY(!imported.refused);
    // Counts what was lost, not the notes left out: item 1 comes without its display attribute and
    // item 3 does not come at all. Three items thus give two notes and a count of two.
    QCOMPARE(imported.skipped, 2);
    QCOMPARE(imported.notes.size(), 2);
    QCOMPARE(imported.notes[0].record.text, lines({"4 Jan 2027 01:15:33 UTC", "Call Tom about the invoice today"}));
    QCOMPARE(imported.notes[0].record.backcolor, std::nullopt);
    QVERIFY(!imported.notes[0].record.hasrung); // its alarm is another part, whole
    QCOMPARE(imported.notes[1].record.text, lines({"Groceries", "eggs, bread, coffee, tea"}));
    QCOMPARE(imported.notes[1].record.backcolor, std::optional<qint16>(10));
}

void tst_import::secondImportAddsNothing()
{
    QTemporaryDir state;
    // Only the path matters, as it tells one store's history from another's; the test does not
    // create the file.
    const QString store = state.filePath("quillo32.ini");
    const Imported first = readStoreAt(peers + "/xpad");
    {
        ImportHistory history(state.path(), store);
        const ImportPlan plan = planImport(first, history);
        QCOMPARE(plan.fresh.size(), 3);
        // Planning alone records nothing: each note has to be remembered, and the history saved,
        // before a later run knows it.
        for (const ImportedNote &note : plan.fresh)
            history.remember(note);
        QVERIFY(history.save());
        // The history tells about the user's notes, so neither the group nor others may read it.
        QCOMPARE(QFile(history.fileName()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    }
    const ImportHistory again(state.path(), store);
    QCOMPARE(planImport(first, again).fresh.size(), 0);
    QCOMPARE(planImport(first, again).known, 3);
    // Notes without names of their own (Sticky's) are known by their text.
    const Imported sticky = readStoreAt(peers + "/mint-sticky/notes.json");
    // Opened again on what xpad's notes left in it, so the notes of a second program are added to
    // a history that is not empty.
    ImportHistory history(state.path(), store);
    for (const ImportedNote &note : planImport(sticky, history).fresh)
        history.remember(note);
    QVERIFY(history.save());
    QCOMPARE(planImport(sticky, ImportHistory(state.path(), store)).fresh.size(), 0);
    // Another store has a history of its own.
    QCOMPARE(planImport(first, ImportHistory(state.path(), state.filePath("other.ini"))).fresh.size(), 3);
}

void tst_import::exportThenImportGivesTheSameNotes()
{
    NoteRecord alarmed = newRecord();
    alarmed.text = lines({"Call Tom", "about the invoice"});
    // Half a unit: an export that rounds places to whole numbers would fail on it.
    alarmed.left = 1234.5;
    alarmed.top = 99;
    alarmed.width = 3000;
    alarmed.height = 2000;
    alarmed.oldheight = 270;
    alarmed.hasrung = false;
    alarmed.ringearly = 10;
    alarmed.date = dateValue(QDate(2027, 3, 1));
    alarmed.time = timeValue(QTime(9, 30));
    alarmed.reoccur = Weekly;
    alarmed.ontop = true;
    alarmed.allworkspaces = false;
    alarmed.backcolor = 12;
    alarmed.forecolor = 15;
    NoteRecord plain = newRecord();
    plain.text = QString::fromUtf8("ünïcode \"quoted\" / slashed");
    plain.visible = false;
    NoteRecord empty = newRecord();
    // The second text of each pair is the caption, which the file's name is made from.
    const QList<ExportedNote> notes{{alarmed, "Call Tom"}, {plain, "ünïcode \"quoted\" / slashed"}, {empty, ""}};

    QTemporaryDir folder;
    // Takes the name the first note would get, so the export has to go on to the next free one.
    writeFile(folder.filePath("Call Tom.txt"), "kept");
    const ExportResult result = exportNotes(folder.path(), notes, "untitled");
    // One text file for each of the three notes, and the JSON file with all their values.
    QCOMPARE(result.written, 4);
    QVERIFY(result.failed.isEmpty());
    // A file that was there stays as it was; a caption that makes no file name is untitled.
    QCOMPARE(snapshot(folder.path()).value(folder.filePath("Call Tom.txt")), QByteArray("kept"));
    // Text files break lines with LF alone and end in one, while the record holds CR LF. The exact
    // lines come back from the JSON file, not from these.
    QCOMPARE(snapshot(folder.path()).value(folder.filePath("Call Tom (2).txt")),
             QByteArray("Call Tom\nabout the invoice\n"));
    // Two notes end up here, the one whose caption has quotes and a slash and the one with an
    // empty caption, so the second gets a number.
    QVERIFY(QFile::exists(folder.filePath("untitled.txt")));
    QVERIFY(QFile::exists(folder.filePath("untitled (2).txt")));

    const Imported back = readStoreAt(folder.filePath(exportJsonName));
    QVERIFY2(!back.refused, qPrintable(back.detail));
    QCOMPARE(back.peer, Peer::Quillos);
    QCOMPARE(back.notes.size(), notes.size());
    for (qsizetype i = 0; i < notes.size(); ++i) {
        // Value for value as the store keeps them.
        QCOMPARE(noteValues(back.notes[i].record), noteValues(notes[i].record));
        // The expected record is made from the original's values as readNote takes them from a
        // section of the store. The imported note is thus held to what saving and loading would
        // give.
        QCOMPARE(back.notes[i].record, readNote([&] {
                     QList<IniFile::Entry> section;
                     for (const auto &[key, value] : noteValues(notes[i].record))
                         section.append({key, value});
                     return section;
                 }()));
    }
}

void tst_import::storesFoundInTheirUsualPlaces()
{
    QTemporaryDir home;
    // The folders are passed in and not asked of the system, so the test finds nothing of the user
    // who runs it.
    const UserFolders folders{home.path(), home.filePath("config"), home.filePath("data")};
    copyTree(peers + "/xpad", folders.config + "/xpad");
    copyTree(peers + "/knotes-akonadi", folders.data + "/akonadi");
    copyTree(peers + "/knotes-kde4", folders.home + "/.kde/share/apps/knotes");
    copyTree(peers + "/mint-sticky", folders.config + "/sticky");
    // This goes to .config under the home, which is not the config folder named above: the
    // program's file has to be looked for there whatever the configured folder is.
    copyTree(peers + "/indicator-stickynotes", folders.home + "/.config");
    // Without Akonadi's database, the maildir where the notes resource's settings say.
    QTemporaryDir other;
    const UserFolders maildirOnly{other.path(), other.filePath("config"), other.filePath("data")};
    copyTree(peers + "/knotes-maildir", maildirOnly.data + "/my notes");
    QDir().mkpath(maildirOnly.config);
    // The path is written with a variable, which must be replaced by the data folder passed in and
    // not by the one in the environment. It also has a blank in it and a slash at its end.
    writeFile(maildirOnly.config + "/akonadi_akonotes_resource_0rc", "[General]\nPath[$e]=$XDG_DATA_HOME/my notes/\n");
    const QList<FoundStore> maildir = findPeerStores(maildirOnly);
    QCOMPARE(maildir.size(), 1);
    QCOMPARE(maildir[0].read.notes.size(), 3);

    QMap<Peer, qsizetype> counts;
    for (const FoundStore &found : findPeerStores(folders)) {
        // Each store found was read already, so finding one and failing to read it would show
        // here.
        QVERIFY(!found.read.refused);
        counts.insert(found.read.peer, found.read.notes.size());
    }
    const QMap<Peer, qsizetype> expected{{Peer::Xpad, 3},
                                         {Peer::KNotes, 3},
                                         {Peer::KNotesCalendar, 3},
                                         {Peer::MintSticky, 3},
                                         {Peer::IndicatorStickynotes, 3}};
    QCOMPARE(counts, expected);
    // None of these folders exists, which gives an empty list and no error.
    QVERIFY(findPeerStores({home.filePath("nobody"), home.filePath("nobody/c"), home.filePath("nobody/d")}).isEmpty());
}

QUILLOS_TEST_GUILESS_MAIN(tst_import)
#include "tst_import.moc"
