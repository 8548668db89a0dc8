#include "core/lifecycle.h"
#include "core/notestore.h"
#include "core/recovery.h"
#include "core/settings.h"
#include "core/storesync.h"
#include "support/fakes.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// The notes on the screen, without windows.
struct FakeWindows final : NoteWindows {
    explicit FakeWindows(AppState &state)
        : state(state)
    {
    }
    void takeOver(int slot, const NoteRecord &record) override { state.notes.update(slot, record); }
    void remove(int slot) override { state.notes.remove(slot); }
    int add(const NoteRecord &record) override { return makeNote(state.notes, record); }
    void tell(const QString &message) override { told.append(message); }

    AppState &state;
    QStringList told;
};

// One run of the program over a store: its notes, the copies it keeps, its windows.
struct Run {
    Run(TestState &t, const QString &stateFolder, bool recovered = false)
        : t(t)
        , sync(*t.state, stateFolder)
        , windows(*t.state)
    {
        AppState &state = *t.state;
        state.sync = &sync;
        LoadSettings(state);
        sync.startUp(recovered);
        state.notes.setTotal(int(storedNotePositions(state.store, state.notes.total()).size()));
        for (int slot = 1; slot <= state.notes.total(); ++slot)
            makeNote(state.notes, readNote(state.store, slot), slot);
        sync.notesLoaded(windows);
    }
    QStringList texts() const
    {
        QStringList texts;
        for (int slot = 1; slot <= t.state->notes.total(); ++slot)
            if (const NoteEntry *note = t.state->notes.live(slot))
                texts.append(note->record.text);
        return texts;
    }

    TestState &t;
    StoreSync sync;
    FakeWindows windows;
};

// The notes in the store's file; read from a copy, as the toolkit would show the changes a
// store of the same file holds in memory.
QStringList storedTexts(const QString &iniPath)
{
    // A new folder for each call, as QFile::copy refuses to overwrite an existing file. It is
    // declared before the store and so outlives it.
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.ini");
    QFile::copy(iniPath, copy);
    const SettingsStore store(copy);
    QStringList texts;
    for (const StoredNote &note : readNoteSet(store).notes)
        texts.append(note.record.text);
    return texts;
}

// What a sync tool does: the store replaced by rename with another machine's version of it,
// made by `change` from the store as it is now.
void replaceOutside(const QString &iniPath, const std::function<void(SettingsStore &)> &change,
                    const QString &as = QString())
{
    const QString copy = iniPath + QStringLiteral(".syncing");
    {
        // The inner block ends this store's life before its file is renamed. Starting from a copy
        // of the real store keeps everything that `change` doesn't touch.
        SettingsStore other(copy);
        other.copyFrom(SettingsStore(iniPath));
        change(other);
        QVERIFY(other.sync());
    }
    // Without `as` the store itself is replaced. With it the store is left alone and the changed
    // version lands under the other name.
    const QString target = as.isEmpty() ? iniPath : as;
    // QFile::rename doesn't replace an existing file, so the target has to go first. A target that
    // doesn't exist is fine here.
    QFile::remove(target);
    QVERIFY(QFile::rename(copy, target));
}

// What a sync tool does with a file from elsewhere: renames it over the store.
void renameOver(const QString &iniPath, const QByteArray &bytes)
{
    QFile file(iniPath + QStringLiteral(".syncing"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QFile::remove(iniPath);
    QVERIFY(QFile::rename(file.fileName(), iniPath));
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Appends at the position after the stored total, counting from 1: with a total of "2" the note
// goes to position 3 and the total becomes "3". A store without a total counts as empty. The
// caller has to sync the store.
void addNote(SettingsStore &store, const QString &text)
{
    const int count = store.get(settingsSection, totalKey, "0").toInt() + 1;
    NoteRecord note;
    note.text = text;
    note.visible = true;
    writeNote(store, count, note);
    store.save(settingsSection, totalKey, QString::number(count));
}

// Changes the text and leaves the note's stamp as it was; a test that needs a later stamp writes
// it itself.
void setText(SettingsStore &store, int position, const QString &text)
{
    store.save(noteSection(position), "text", text);
}

// A store holding two notes, written by an older program.
void seed(TestState &t)
{
    addNote(*t.store, "Alpha");
    addNote(*t.store, "Beta");
    QVERIFY(t.store->sync());
    t.reopen();
}

} // namespace

class tst_storesync : public QObject
{
    Q_OBJECT
private slots:
    void storeReplacedWhileRunningIsMergedBeforeTheWrite();
    void noteChangedOnBothSidesIsKeptTwice();
    void deletionTravelsAndIsKept();
    void restoredNoteTravelsPastItsDeletion();
    void startAfterASilentOverwriteMerges();
    void startFromTheRecoveryCopyMergesTheStore();
    void aStartKnowsWhatChangedHereBeforeTheKill();
    void conflictCopyIsMergedAndPutAside();
    void missingStoreDeletesNothing();
    void fileThatIsNoStoreChangesNothing_data();
    void fileThatIsNoStoreChangesNothing();
    void storeThatIsNoStoreAtStartGivesTheNotesLastWritten();
    void conflictCopyOfAnOlderVersionRevertsNothing();
    void conflictCopyThatCannotBeMovedIsMergedOnce_data();
    void conflictCopyThatCannotBeMovedIsMergedOnce();

private:
    // One folder for the whole test object, so that two runs in one test can share it, as
    // startAfterASilentOverwriteMerges needs.
    QTemporaryDir m_stateHome;
};

void tst_storesync::storeReplacedWhileRunningIsMergedBeforeTheWrite()
{
    TestState t;
    seed(t);
    Run run(t, m_stateHome.path());
    QVERIFY(saveAll(*t.state));
    replaceOutside(t.iniPath, [](SettingsStore &other) {
        setText(other, 1, "Alpha edited on laptop");
        addNote(other, "Gamma from laptop");
    });
    QVERIFY(saveAll(*t.state));
    QCOMPARE(run.texts(), QStringList({"Alpha edited on laptop", "Beta", "Gamma from laptop"}));
    QCOMPARE(storedTexts(t.iniPath), run.texts());
    QCOMPARE(SettingsStore(t.iniPath).get(settingsSection, totalKey, ""), "3");
    QCOMPARE(run.windows.told.size(), 1);
    QVERIFY(run.windows.told[0].contains("1 changed, 1 new, 0 deleted"));

    // Every note now has an identity, which the next write keeps.
    const NoteSet stored = readNoteSet(SettingsStore(t.iniPath));
    QVERIFY(std::all_of(stored.notes.begin(), stored.notes.end(), [](const StoredNote &n) { return !n.id.isEmpty(); }));
    QVERIFY(saveAll(*t.state));
    QCOMPARE(readNoteSet(SettingsStore(t.iniPath)).notes[2].id, stored.notes[2].id);
    QCOMPARE(run.windows.told.size(), 1);
}

void tst_storesync::noteChangedOnBothSidesIsKeptTwice()
{
    TestState t;
    seed(t);
    Run run(t, m_stateHome.path());
    QVERIFY(saveAll(*t.state));
    editText(run.t.state->notes, 1, "Alpha here");
    t.clock.time = t.clock.time.addSecs(60);
    replaceOutside(t.iniPath, [&](SettingsStore &other) {
        setText(other, 1, "Alpha there");
        other.save(noteSection(1), "stamp", t.clock.time.addSecs(60).toUTC().toString(Qt::ISODate));
    });
    QVERIFY(saveAll(*t.state));
    QCOMPARE(run.texts(), QStringList({"Alpha there", "Beta", "Alpha here"}));
    QCOMPARE(storedTexts(t.iniPath), run.texts());
    QVERIFY(run.windows.told.last().contains("1 changed both here and elsewhere are now kept twice"));
}

void tst_storesync::deletionTravelsAndIsKept()
{
    TestState t;
    seed(t);
    Run run(t, m_stateHome.path());
    QVERIFY(saveAll(*t.state));
    const QString alphaId = readNoteSet(SettingsStore(t.iniPath)).notes[0].id;
    run.windows.remove(1);
    // The other machine has not seen the deletion yet and adds a note.
    replaceOutside(t.iniPath, [](SettingsStore &other) { addNote(other, "Gamma"); });
    QVERIFY(saveAll(*t.state));
    QCOMPARE(run.texts(), QStringList({"Beta", "Gamma"}));
    const NoteSet stored = readNoteSet(SettingsStore(t.iniPath));
    QVERIFY(stored.deleted.contains(alphaId));

    // Deleted there now: the note goes here too.
    t.clock.time = t.clock.time.addSecs(60);
    replaceOutside(t.iniPath, [&](SettingsStore &other) {
        NoteSet set = readNoteSet(other);
        set.deleted.insert(set.notes[0].id, t.clock.now());
        set.notes.erase(set.notes.begin());
        other.deleteSection(noteSection(2));
        writeNote(other, 1, set.notes[0].record);
        other.save(settingsSection, totalKey, "1");
        labelNotes(other, set);
    });
    run.sync.mergeOutside();
    QCOMPARE(run.texts(), QStringList({"Gamma"}));
}

void tst_storesync::restoredNoteTravelsPastItsDeletion()
{
    TestState t;
    seed(t);
    Run run(t, m_stateHome.path());
    QVERIFY(saveAll(*t.state));
    const QString alphaId = run.sync.idOf(1);
    QCOMPARE(alphaId, readNoteSet(SettingsStore(t.iniPath)).notes[0].id);
    const NoteRecord alpha = t.state->notes.entry(1)->record;
    run.windows.remove(1);
    QVERIFY(saveAll(*t.state));
    // What a machine that saw the deletion holds.
    const QByteArray sawDeletion = contents(t.iniPath);
    const NoteSet there = readNoteSet(SettingsStore::fromText(sawDeletion));
    QVERIFY(there.deleted.contains(alphaId));

    // Put back within the second the deletion was told in: the clock stands still here.
    run.sync.restored(run.windows.add(alpha), alphaId, t.clock.now());
    QVERIFY(saveAll(*t.state));
    const NoteSet restored = readNoteSet(SettingsStore(t.iniPath));
    QVERIFY(!restored.deleted.contains(alphaId));
    const auto back = std::find_if(restored.notes.begin(), restored.notes.end(),
                                   [&](const StoredNote &n) { return n.id == alphaId; });
    QVERIFY(back != restored.notes.end());
    QCOMPARE(back->record.text, "Alpha");
    QVERIFY(back->stamp > there.deleted.value(alphaId));

    // The machine that saw the deletion takes the note back.
    const MergeResult taken = mergeNotes(there, there, there, restored, t.clock.now());
    QCOMPARE(taken.added.size(), std::size_t(1));
    QCOMPARE(taken.added.front().id, alphaId);
    QVERIFY(!taken.merged.deleted.contains(alphaId));
    // One that writes its deletion again before it has seen the restore takes nothing here.
    renameOver(t.iniPath, sawDeletion);
    run.sync.mergeOutside();
    QCOMPARE(run.texts(), QStringList({"Beta", "Alpha"}));
    QVERIFY(saveAll(*t.state));
    QVERIFY(!readNoteSet(SettingsStore(t.iniPath)).deleted.contains(alphaId));
}

void tst_storesync::startAfterASilentOverwriteMerges()
{
    TestState t;
    seed(t);
    const QString before = t.dir.filePath("before.ini");
    {
        Run first(t, m_stateHome.path());
        QVERIFY(saveAll(*t.state));
        QVERIFY(QFile::copy(t.iniPath, before));
        editText(first.t.state->notes, 1, "Alpha, last words here");
        t.clock.time = t.clock.time.addSecs(60);
        QVERIFY(saveAll(*t.state));
    }
    // While this machine was off, the sync tool kept the other's later file, which was made
    // from the store before the last write here.
    QVERIFY(QFile::remove(t.iniPath));
    QVERIFY(QFile::rename(before, t.iniPath));
    replaceOutside(t.iniPath, [](SettingsStore &other) { setText(other, 2, "Beta from laptop"); });
    t.reopen();
    Run next(t, m_stateHome.path());
    QCOMPARE(next.texts(), QStringList({"Alpha, last words here", "Beta from laptop"}));
    QCOMPARE(next.windows.told.size(), 1);
    // Nothing is written until "save all" or the end.
    QCOMPARE(storedTexts(t.iniPath), QStringList({"Alpha", "Beta from laptop"}));
    QVERIFY(saveAll(*t.state));
    QCOMPARE(storedTexts(t.iniPath), next.texts());
}

void tst_storesync::conflictCopyIsMergedAndPutAside()
{
    TestState t;
    seed(t);
    Run run(t, m_stateHome.path());
    QVERIFY(saveAll(*t.state));
    const QString copy = t.dir.filePath("quillo32.sync-conflict-20261214-120000-ABCDEFG.ini");
    replaceOutside(
        t.iniPath, [](SettingsStore &other) { addNote(other, "only in the copy"); }, copy);
    run.sync.mergeOutside();
    QCOMPARE(run.texts(), QStringList({"Alpha", "Beta", "only in the copy"}));
    QVERIFY(!QFile::exists(copy));
    QVERIFY(QFile::exists(t.dir.filePath("conflicts/quillo32.sync-conflict-20261214-120000-ABCDEFG.ini")));
}

void tst_storesync::missingStoreDeletesNothing()
{
    TestState t;
    seed(t);
    Run run(t, m_stateHome.path());
    QVERIFY(saveAll(*t.state));
    QVERIFY(QFile::remove(t.iniPath));
    // A file that is gone must not be read as one whose notes were all deleted: both notes stay
    // and the save writes them again.
    QVERIFY(saveAll(*t.state));
    QCOMPARE(storedTexts(t.iniPath), QStringList({"Alpha", "Beta"}));
}

void tst_storesync::fileThatIsNoStoreChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("binary") << QByteArray("\x7f"
                                          "ELF\x02\x01\x01\0\0\0\xff\xfe",
                                          12);
    QTest::newRow("some other text") << QByteArray("just a shopping list\nmilk\n");
}

// An empty or foreign file renamed over the store deletes nothing here, nor, through the
// next write, anywhere else; it is kept aside and told of once.
void tst_storesync::fileThatIsNoStoreChangesNothing()
{
    QFETCH(QByteArray, bytes);
    TestState t;
    seed(t);
    Run run(t, m_stateHome.path());
    QVERIFY(saveAll(*t.state));
    renameOver(t.iniPath, bytes);
    run.sync.mergeOutside();
    QCOMPARE(run.texts(), QStringList({"Alpha", "Beta"}));
    QCOMPARE(run.windows.told.size(), 1);
    QVERIFY(run.windows.told[0].contains("changed nothing"));
    QFile aside(t.dir.filePath("conflicts/quillo32.ini.unreadable"));
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), bytes);

    QVERIFY(saveAll(*t.state));
    QCOMPARE(storedTexts(t.iniPath), QStringList({"Alpha", "Beta"}));
    QVERIFY(readNoteSet(SettingsStore(t.iniPath)).deleted.isEmpty());
    QCOMPARE(run.windows.told.size(), 1);
}

// Killed before it ever wrote the store, the program starts from its recovery copy; the
// store, changed outside since it was read, is merged with those notes all the same.
void tst_storesync::startFromTheRecoveryCopyMergesTheStore()
{
    TestState t;
    seed(t);
    for (int position : {1, 2})
        t.store->save(noteSection(position), "id", QString::number(position));
    QVERIFY(t.store->sync());
    t.reopen();
    {
        Run first(t, m_stateHome.path());
        editText(t.state->notes, 1, "Alpha, kept by the recovery copy");
        RecoverySnapshot(*t.state).write();
    }
    replaceOutside(t.iniPath, [](SettingsStore &other) { setText(other, 2, "Beta from laptop"); });
    t.reopen();
    QVERIFY(RecoverySnapshot(*t.state).restore());
    Run next(t, m_stateHome.path(), true);
    QCOMPARE(next.texts(), QStringList({"Alpha, kept by the recovery copy", "Beta from laptop"}));
}

// A note changed elsewhere while the program ran, then hidden here and changed elsewhere
// again, both from the version merged, with nothing written: after a kill and a start from
// the recovery copy each part still comes from the side that changed it.
void tst_storesync::aStartKnowsWhatChangedHereBeforeTheKill()
{
    TestState t;
    seed(t);
    const auto changeOutside = [&t](const QString &text, const QString &stamp) {
        const QString madeFrom = readNoteSet(SettingsStore(t.iniPath)).notes.at(1).version();
        replaceOutside(t.iniPath, [&](SettingsStore &other) {
            setText(other, 2, text);
            other.save(noteSection(2), "stamp", stamp);
            other.save(noteSection(2), "history", madeFrom);
        });
    };
    for (int position : {1, 2})
        t.store->save(noteSection(position), "id", QString::number(position));
    QVERIFY(t.store->sync());
    t.reopen();
    {
        Run first(t, m_stateHome.path());
        changeOutside("Beta from laptop", "2026-12-13T12:01:00Z");
        first.sync.mergeOutside();
        QCOMPARE(first.texts(), QStringList({"Alpha", "Beta from laptop"}));
        NoteRecord hidden = t.state->notes.entry(2)->record;
        hidden.visible = false;
        t.state->notes.update(2, hidden);
        t.clock.time = t.clock.time.addSecs(180);
        RecoverySnapshot(*t.state).write();
    }
    changeOutside("Beta from laptop, again", "2026-12-13T12:04:00Z");
    t.reopen();
    QVERIFY(RecoverySnapshot(*t.state).restore());
    Run next(t, m_stateHome.path(), true);
    QCOMPARE(next.texts(), QStringList({"Alpha", "Beta from laptop, again"}));
    QVERIFY(!t.state->notes.entry(2)->record.visible);
}

void tst_storesync::storeThatIsNoStoreAtStartGivesTheNotesLastWritten()
{
    TestState t;
    seed(t);
    {
        Run first(t, m_stateHome.path());
        t.state->settings.setCaptionSize(12);
        QVERIFY(saveAll(*t.state));
    }
    renameOver(t.iniPath, QByteArray());
    t.reopen();
    Run next(t, m_stateHome.path());
    QCOMPARE(next.texts(), QStringList({"Alpha", "Beta"}));
    QCOMPARE(t.state->settings.captionSize(), 12);
    QVERIFY(next.windows.told.value(0).contains("changed nothing"));
}

// The sync tool keeps the other machine's file, made before the last edit here, as a conflict
// copy: its older texts take nothing from the newer ones and make no notes of their own.
void tst_storesync::conflictCopyOfAnOlderVersionRevertsNothing()
{
    TestState t;
    seed(t);
    Run run(t, m_stateHome.path());
    QVERIFY(saveAll(*t.state));
    const QString older = t.dir.filePath("older.ini");
    QVERIFY(QFile::copy(t.iniPath, older));
    editText(run.t.state->notes, 1, "Alpha, edited since");
    t.clock.time = t.clock.time.addSecs(60);
    QVERIFY(saveAll(*t.state));
    editText(run.t.state->notes, 1, "Alpha, edited again");
    t.clock.time = t.clock.time.addSecs(60);
    QVERIFY(saveAll(*t.state));
    QVERIFY(QFile::rename(older, t.dir.filePath("quillo32.sync-conflict-20270104-101010-ABCDEFG.ini")));
    run.sync.mergeOutside();
    QCOMPARE(run.texts(), QStringList({"Alpha, edited again", "Beta"}));
    QVERIFY(run.windows.told.isEmpty());
}

void tst_storesync::conflictCopyThatCannotBeMovedIsMergedOnce_data()
{
    QTest::addColumn<bool>("link");
    QTest::newRow("a file where the folder would be") << false;
    QTest::newRow("a link planted there") << true;
}

// A copy stays where it is rather than go where a link planted at "conflicts" points.
void tst_storesync::conflictCopyThatCannotBeMovedIsMergedOnce()
{
    QFETCH(bool, link);
    TestState t;
    seed(t);
    Run run(t, m_stateHome.path());
    QVERIFY(saveAll(*t.state));
    QTemporaryDir elsewhere;
    if (link) {
        QVERIFY(QFile::link(elsewhere.path(), t.dir.filePath("conflicts")));
    } else {
        QFile blocker(t.dir.filePath("conflicts"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    const QString copy = t.dir.filePath("quillo32.sync-conflict-20270104-101010-ABCDEFG.ini");
    replaceOutside(
        t.iniPath, [](SettingsStore &other) { addNote(other, "Gamma"); }, copy);
    run.sync.mergeOutside();
    QCOMPARE(run.texts(), QStringList({"Alpha", "Beta", "Gamma"}));
    QVERIFY(QFile::exists(copy));
    run.windows.remove(3);
    QVERIFY(saveAll(*t.state));
    QVERIFY(saveAll(*t.state));
    QCOMPARE(run.texts(), QStringList({"Alpha", "Beta"}));
    QCOMPARE(run.windows.told.size(), 1);
    QVERIFY(QDir(elsewhere.path()).isEmpty());
}

// The class is defined in a .cpp file, so moc's output for it has to be included below the class.
QUILLOS_TEST_GUILESS_MAIN(tst_storesync)
#include "tst_storesync.moc"
