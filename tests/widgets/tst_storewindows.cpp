#include "app/runningprogram.h"
#include "core/lifecycle.h"
#include "core/notestore.h"
#include "core/settings.h"
#include "core/storesync.h"
#include "note/quillo.h"
#include "support/fakes.h"
#include "support/testmain.h"
#include "tray/frmmain.h"
#include "tray/loadnotes.h"
#include "tray/storewindows.h"
#include "tray/traymenus.h"

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

namespace {

NoteRecord shownNote(const QString &text)
{
    NoteRecord note;
    note.text = text;
    note.visible = true;
    note.hasrung = true;
    note.left = 1500;
    note.top = 1500;
    return note;
}

// Notes are numbered from 1 in the store. The total is written as well, but the caller still has
// to call sync().
void putNotes(SettingsStore &store, const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i)
        writeNote(store, i + 1, shownNote(texts[i]));
    store.save(settingsSection, totalKey, QString::number(texts.size()));
}

// The laptop, running the program too, writes its version of the store beside it, and the
// sync tool renames that over the store.
bool replaceFromLaptop(TestState &t, const std::function<NoteSet(NoteSet)> &change)
{
    const QString other = t.dir.filePath(".quillo32.ini.tmp");
    if (!QFile::copy(t.iniPath, other))
        return false;
    {
        SettingsStore laptop(other);
        const NoteSet before = readNoteSet(laptop);
        NoteSet after = change(before);
        // The laptop runs this program too: a note it changed names the version it was made from.
        const NoteIndex was(before);
        for (StoredNote &note : after.notes)
            if (const StoredNote *earlier = was.find(note.id); earlier && !sameContent(earlier->record, note.record))
                note.history.prepend(earlier->version());
        for (std::size_t i = 0; i < after.notes.size(); ++i)
            writeNote(laptop, int(i) + 1, after.notes[i].record);
        labelNotes(laptop, after);
        if (!laptop.sync())
            return false;
    }
    return QFile::remove(t.iniPath) && QFile::rename(other, t.iniPath);
}

// The laptop's new text for one note, stamped now.
std::function<NoteSet(NoteSet)> newText(const TestState &t, int position, const QString &text)
{
    return [&t, position, text](NoteSet set) {
        StoredNote &note = set.notes[std::size_t(position - 1)];
        note.record.text = text;
        note.stamp = t.clock.now();
        return set;
    };
}

QString storedText(const TestState &t, int position)
{
    return readNote(SettingsStore(t.iniPath), position).text;
}

QStringList liveTexts(const AppState &state)
{
    QStringList texts;
    for (int slot = 1; slot <= state.notes.total(); ++slot)
        if (const quillo *note = quillo::live(state, slot))
            texts.append(note->isVisible() ? note->text() : QStringLiteral("(hidden) ") + note->text());
    return texts;
}

// Counts the paints of a window.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget &window) { window.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

// The running program over a store that a sync tool replaces: the windows follow.
class tst_storewindows : public QObject
{
    Q_OBJECT
private slots:
    void storeReplacedByRenameIsTakenOverLive();
    void takingOverTouchesOnlyWhatDiffers_data();
    void takingOverTouchesOnlyWhatDiffers();
    void onlyTheNoteChangedOutsideIsTakenOver();
    void secondChangeOutsideBeforeASaveStays();
};

void tst_storewindows::storeReplacedByRenameIsTakenOverLive()
{
    TestState t;
    putNotes(*t.store, {"Alpha", "Beta"});
    QVERIFY(t.store->sync());
    t.reopen();
    AppState &state = *t.state;
    state.phase = AppState::Phase::Loading;
    LoadSettings(state);
    QTemporaryDir stateHome;
    RunningProgram program(state, stateHome.path());
    program.followOutside();
    frmmain &main = program.main;
    state.phase = AppState::Phase::Running;

    // The laptop edits Alpha, deletes Beta and makes Gamma.
    QVERIFY(saveAll(state));
    QVERIFY(replaceFromLaptop(t, [&t](const NoteSet &before) {
        NoteSet after;
        after.notes = {before.notes[0], {newNoteId(), t.clock.now(), shownNote("Gamma from laptop"), {}}};
        after.notes[0].record.text = "Alpha edited on laptop";
        after.deleted.insert(before.notes[1].id, t.clock.now());
        return after;
    }));

    QTRY_COMPARE(liveTexts(state), QStringList({"Alpha edited on laptop", "Gamma from laptop"}));
    QCOMPARE(main.menus().listquillos(1)->text(), "Alpha edited on laptop");
    QVERIFY(!main.menus().listquillos(2));
    QCOMPARE(main.menus().listquillos(3)->text(), "Gamma from laptop");
    QVERIFY(main.menus().listquillos(3)->isChecked());

    QVERIFY(saveAll(state));
    SettingsStore &stored = t.reopen();
    QCOMPARE(stored.get(settingsSection, totalKey, ""), "2");
    QCOMPARE(readNote(stored, 1).text, "Alpha edited on laptop");
    QCOMPARE(readNote(stored, 2).text, "Gamma from laptop");
}

void tst_storewindows::takingOverTouchesOnlyWhatDiffers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("left");
    QTest::addColumn<int>("textsSet");
    QTest::addColumn<bool>("painted");

    QTest::newRow("the record it shows") << "Alpha" << 1500.0 << 0 << false;
    QTest::newRow("another text") << "Alpha edited elsewhere" << 1500.0 << 1 << true;
    QTest::newRow("another place") << "Alpha" << 3000.0 << 0 << true;
}

// A merge may hand a note the record it already shows (a place written in whole pixels
// where the store read had less than a pixel more): the note neither lays its text out
// again nor repaints; what differs is set once.
void tst_storewindows::takingOverTouchesOnlyWhatDiffers()
{
    QFETCH(QString, text);
    QFETCH(double, left);
    QFETCH(int, textsSet);
    QFETCH(bool, painted);

    TestState t;
    putNotes(*t.store, {"Alpha"});
    QVERIFY(t.store->sync());
    t.reopen();
    AppState &state = *t.state;
    LoadSettings(state);
    frmmain main(state);
    QVERIFY(LoadNotes(state, main));
    StoreWindows windows(state, main);
    quillo &note = *quillo::live(state, 1);
    auto *box = note.findChild<QPlainTextEdit *>("txtquillo");
    QVERIFY(box);
    // Drawn once, as a note is long before a merge comes.
    PaintCount count(note);
    QTRY_VERIFY(count.paints > 0);
    QCoreApplication::processEvents();
    count.paints = 0;
    const QSignalSpy texts(box, &QPlainTextEdit::textChanged);

    NoteRecord record = note.record();
    record.text = text;
    record.left = left;
    windows.takeOver(1, record);
    QCoreApplication::processEvents();

    QCOMPARE(texts.count(), textsSet);
    QCOMPARE(count.paints > 0, painted);
    QCOMPARE(note.text(), text);
    QCOMPARE(note.left(), left);
}

// Notes whose places the store holds to less than a pixel (from a screen of another
// resolution) are written in whole pixels; the laptop changes one of them after that.
void tst_storewindows::onlyTheNoteChangedOutsideIsTakenOver()
{
    TestState t;
    for (int position = 1; position <= 3; ++position) {
        NoteRecord note = shownNote(QStringLiteral("Note %1").arg(position));
        note.left = 1500 + 7 * position;
        writeNote(*t.store, position, note);
    }
    t.store->save(settingsSection, totalKey, "3");
    QVERIFY(t.store->sync());
    t.reopen();
    AppState &state = *t.state;
    LoadSettings(state);
    QTemporaryDir stateHome;
    RunningProgram program(state, stateHome.path());
    CountingWindows counted(program.windows);
    program.followOutside(counted);
    QVERIFY(saveAll(state));

    QVERIFY(replaceFromLaptop(t, newText(t, 2, "Note 2 edited on laptop")));
    QTRY_COMPARE(liveTexts(state), QStringList({"Note 1", "Note 2 edited on laptop", "Note 3"}));
    QCOMPARE(counted.takenOver, QList<int>{2});
}

// The laptop changes a note twice before the program here saves: the second change is
// neither written over nor taken back.
void tst_storewindows::secondChangeOutsideBeforeASaveStays()
{
    TestState t;
    putNotes(*t.store, {"Alpha"});
    QVERIFY(t.store->sync());
    t.reopen();
    AppState &state = *t.state;
    LoadSettings(state);
    QTemporaryDir stateHome;
    RunningProgram program(state, stateHome.path());
    program.followOutside();
    QVERIFY(saveAll(state));

    QVERIFY(replaceFromLaptop(t, newText(t, 1, "Alpha once")));
    QTRY_COMPARE(liveTexts(state), QStringList{"Alpha once"});
    QVERIFY(replaceFromLaptop(t, newText(t, 1, "Alpha twice")));
    QTRY_COMPARE(liveTexts(state), QStringList{"Alpha twice"});
    // Long enough for the store's watcher to report anything written after the merge.
    QTest::qWait(1000);
    QCOMPARE(storedText(t, 1), "Alpha twice");
    QCOMPARE(liveTexts(state), QStringList{"Alpha twice"});
}

QUILLOS_TEST_MAIN(tst_storewindows)
#include "tst_storewindows.moc"
