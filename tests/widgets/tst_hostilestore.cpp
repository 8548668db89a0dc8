/*
 * Writes raw bytes where the program keeps its store, loads them as start-up would, and checks
 * which note texts come up. The data slot supplies pairs of store contents and expected texts;
 * LoadedStore writes the contents, runs the load steps and keeps the state and the main window
 * alive for the checks. Beyond the texts, each loaded note needs a menu entry and a place that
 * touches the primary screen. The values that the other keys and the settings end up with are not
 * compared, so for those a row asks only that loading survives them.
 */
#include "core/settings.h"
#include "core/settingsstore.h"
#include "note/quillo.h"
#include "support/fakes.h"
#include "support/testmain.h"
#include "tray/frmmain.h"
#include "tray/loadnotes.h"
#include "tray/traymenus.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// A store that the program did not write, or that something damaged, loaded the way
// start-up loads it.
struct LoadedStore {
    // The file is closed before load(), so that buffered bytes have reached the disk when the
    // store is opened again. A short write ends the run, because the row would otherwise test
    // other bytes than it names.
    explicit LoadedStore(const QByteArray &contents)
    {
        QFile file(t.iniPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            qFatal("could not write the fixture store");
        file.close();
        load();
    }
    void load()
    {
        t.reopen();
        // The settings are read before the main window is built on the same state, and the notes
        // come last because LoadNotes takes that window. The phase is Loading only while LoadNotes
        // runs.
        LoadSettings(*t.state);
        main = std::make_unique<frmmain>(*t.state);
        t.state->phase = AppState::Phase::Loading;
        LoadNotes(*t.state, *main);
        t.state->phase = AppState::Phase::Running;
    }
    QStringList texts() const
    {
        QStringList result;
        // Slots count from 1, so the loop includes total() itself.
        for (int slot = 1; slot <= t.state->notes.total(); ++slot)
            result.append(quillo::at(*t.state, slot)->text());
        return result;
    }
    // Declared before main, and so destroyed after it: the window was built on this state and must
    // go first.
    TestState t;
    std::unique_ptr<frmmain> main;
};

QByteArray note(int position, const QByteArray &keys)
{
    // note(2, "text=two") gives "[Quillo 2]", "text=two" and a line end. Further keys go into the
    // same string, separated by line ends.
    return "[Quillo " + QByteArray::number(position) + "]\n" + keys + "\n";
}

// The count is passed as bytes, not as a number, so that rows can write "nan" or "1e300" here.
QByteArray total(const QByteArray &count)
{
    return "[Settings]\nTotal=" + count + "\n";
}

// Every key of a note, each with the same value.
QByteArray everyNoteKey(const QByteArray &value)
{
    QByteArray keys;
    for (const char *key : {"text", "left", "top", "height", "oldheight", "width", "hasrung", "ringearly", "date",
                            "time", "reoccur", "visible", "ontop", "allworkspaces"})
        keys += QByteArray(key) + '=' + value + '\n';
    return keys;
}

// Every setting, each with the same value.
QByteArray everySetting(const QByteArray &value)
{
    QByteArray keys = "[Settings]\n";
    for (const char *key :
         {"Total",         "font",     "fontsize", "fontbold",   "fontitalic", "backcolor", "forecolor",
          "confirmdelete", "language", "wave",     "repeatwave", "defwidth",   "defheight", "captionsize",
          "showoverview",  "ovrl",     "ovrt",     "ovrw",       "ovrh",       "ovrtype"})
        keys += QByteArray(key) + '=' + value + '\n';
    return keys;
}

// 1,048,576 bytes. With the 14 keys of everyNoteKey that makes a store of about 14 MB, with the 20
// of everySetting about 20 MB.
const QByteArray megabytes(1 << 20, 'x');

} // namespace

class tst_hostilestore : public QObject
{
    Q_OBJECT
private slots:
    void loadsWithoutHarm_data();
    void loadsWithoutHarm();
    void unreadableStoreGivesNoNotes();
};

void tst_hostilestore::loadsWithoutHarm_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("texts"); // of the notes that come up, in their order

    QByteArray garbage;
    // 7919 is odd, so each run of 256 steps yields each byte value once, zero included, and 4096
    // steps make 16 such runs. The bytes are the same on each run of the test, so a failure can be
    // repeated.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919) % 256);
    const QByteArray two = total("2") + note(1, "text=one") + note(2, "text=two");

    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("binary garbage") << garbage << QStringList();
    // Cuts "two" and its line end, which leaves "text=" as the last line: the second note still
    // comes up, with an empty text.
    QTest::newRow("truncated in the last key") << two.chopped(4) << QStringList{"one", ""};
    QTest::newRow("truncated in a section name") << (total("2") + note(1, "text=one") + "[Quil") << QStringList{"one"};
    QTest::newRow("no sections") << QByteArray("just=a line\n") << QStringList();
    QTest::newRow("notes without settings") << note(1, "text=one") << QStringList{"one"};
    // The notes come up in the order of their section numbers, not of the file, and without gaps:
    // section 3 ends in slot 2.
    QTest::newRow("count far beyond the sections")
        << (total("32767") + note(3, "text=three") + note(1, "text=one")) << QStringList{"one", "three"};
    QTest::newRow("count beyond 16 bits") << (total("1e300") + note(1, "text=one")) << QStringList{"one"};
    QTest::newRow("count negative") << (total("-5") + note(2, "text=two")) << QStringList{"two"};
    QTest::newRow("count not a number") << (total("nan") + note(1, "text=one") + note(2, "text=two"))
                                        << QStringList{"one", "two"};
    QTest::newRow("count below the sections")
        << (total("1") + note(1, "text=one") + note(2, "text=two")) << QStringList{"one", "two"};
    // Only the exact form with a plain positive number makes a note. The count of 3 does not
    // conjure up notes for the sections that are not there.
    QTest::newRow("names that only look like note sections")
        << (total("3") + note(1, "text=one") + "[Quillo 02]\ntext=x\n[Quillo -1]\ntext=y\n[Quillo]\ntext=z\n")
        << QStringList{"one"};
    QTest::newRow("every key a word") << (total("1") + note(1, everyNoteKey("word"))) << QStringList{"word"};
    QTest::newRow("every key empty") << (total("1") + note(1, everyNoteKey(""))) << QStringList{""};
    // The commas do not split the value: the text comes back whole.
    QTest::newRow("every key a list") << (total("1") + note(1, everyNoteKey("1,2,3"))) << QStringList{"1,2,3"};
    // A text is cut to 2000 UTF-16 units, here from more than a million.
    QTest::newRow("every key megabytes") << (total("1") + note(1, everyNoteKey(megabytes)))
                                         << QStringList{QString(2000, 'x')};
    QTest::newRow("places not numbers") << (total("1") + note(1, "text=a\nleft=nan\ntop=inf\nwidth=-inf\nheight=1e39"))
                                        << QStringList{"a"};
    // 3e38 still fits a 32-bit float, unlike the 1e39 of the row above, but is far beyond an int.
    QTest::newRow("places huge") << (total("1") + note(1, "text=a\nleft=3e38\ntop=-3e38\nwidth=3e38\nheight=-2"))
                                 << QStringList{"a"};
    QTest::newRow("place beyond every screen")
        << (total("1") + note(1, "text=a\nleft=-900000\ntop=2000000")) << QStringList{"a"};
    // The last character takes four bytes in UTF-8 and two units in a QString, which makes 2001
    // units. A cut at 2000 would leave half a character behind, so the whole of it goes and 1999
    // remain.
    QTest::newRow("text beyond the limit, cut before a character of two units")
        << (total("1") + note(1, "text=" + QByteArray(1999, 'x') + "\xf0\x9f\x98\x80"))
        << QStringList{QString(1999, 'x')};
    QTest::newRow("alarm fields out of range")
        << (total("1") + note(1, "text=a\nringearly=99999\nreoccur=-32768\noldheight=-1e9\ndate=99999999"))
        << QStringList{"a"};
    // The bytes ff and fe are never valid, and c3 needs a continuation byte that "(" is not. Each
    // of the three becomes one replacement character, and the "(" survives.
    QTest::newRow("invalid UTF-8") << (total("1") + note(1, "text=\xff\xfe\xc3("))
                                   << QStringList{"\ufffd\ufffd\ufffd("};
    // The file holds the escapes themselves, in quotes. The expected text is put together from
    // parts because a C string would end at the zero character.
    QTest::newRow("control characters") << (total("1") + note(1, "text=\"a\\0b\\x1\\a\""))
                                        << QStringList{QString("a") + QChar(0) + "b\x01\a"};
    // Total is among these settings, so the count is unusable in this row and the next two as
    // well, and the note is still found.
    QTest::newRow("every setting a word") << (everySetting("word") + note(1, "text=one")) << QStringList{"one"};
    QTest::newRow("every setting huge") << (everySetting("1e30") + note(1, "text=one")) << QStringList{"one"};
    QTest::newRow("every setting megabytes") << (everySetting(megabytes) + note(1, "text=one")) << QStringList{"one"};
}

void tst_hostilestore::loadsWithoutHarm()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, texts);
    LoadedStore loaded(contents);
    QCOMPARE(loaded.texts(), texts);
    for (int slot = 1; slot <= loaded.t.state->notes.total(); ++slot) {
        QVERIFY(loaded.main->menus().listquillos(slot));
        // A place beyond every screen would leave the note out of reach.
        const QRect place = quillo::at(*loaded.t.state, slot)->geometry();
        // A partial overlap is enough. The row with left=-900000 passes only if loading moves the
        // note back.
        QVERIFY2(QGuiApplication::primaryScreen()->geometry().intersects(place), qPrintable(QDebug::toString(place)));
    }
}

// Takes the load steps one by one instead of using LoadedStore, whose constructor would stop the
// run when it cannot write the file.
void tst_hostilestore::unreadableStoreGivesNoNotes()
{
    TestState t;
    // A folder where the store file should be cannot be read as one.
    QVERIFY(QDir().mkpath(t.iniPath));
    t.reopen();
    LoadSettings(*t.state);
    frmmain main(*t.state);
    LoadNotes(*t.state, main);
    QCOMPARE(t.state->notes.total(), 0);
}

QUILLOS_TEST_MAIN(tst_hostilestore)
#include "tst_hostilestore.moc"
