/*
 * Checks the recovery copy, a second file next to the store that keeps a run's unsaved notes and
 * settings. A call of changed() schedules the copy, which is written after a delay or at once by
 * write(). In the next run restore() takes it into the store in memory, and a successful saveAll
 * removes it, while a failed one leaves a fresh copy behind. Throughout, the store's own file must
 * appear only when the store is synced.
 */
#include "core/lifecycle.h"
#include "core/notestore.h"
#include "core/recovery.h"
#include "core/settings.h"
#include "support/fakes.h"
#include "support/testmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace std::chrono_literals;

namespace {

// A run with one note and a recovery copy that follows changes after a short delay.
struct Run {
    explicit Run(const QString &text)
    {
        makeNote(state().notes, fakeRecord(text));
        // This is a plain pointer to a member of the same Run, so the state must not use it once
        // the Run is gone.
        state().recovery = &recovery;
    }
    AppState &state() { return *t.state; }

    // Has to stand before recovery, whose initialiser reads t.state. Members are built in this
    // order and destroyed in reverse, so the snapshot goes while the state it refers to still
    // exists.
    TestState t;
    RecoverySnapshot recovery{*t.state, 50ms};
};

// The file is flushed and closed when the QFile goes out of scope, so the content is complete on
// disk once the helper returns.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

#ifdef Q_OS_UNIX
// Gives the permission bits together with setuid, setgid and sticky, or -1 if stat fails, so a
// missing file cannot pass for one with some mode.
int modeOf(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
#endif

} // namespace

class tst_recovery : public QObject
{
    Q_OBJECT
private slots:
    void storeIsWrittenOnlyWhenSynced();
    void copyFollowsChangesAndLeavesTheStoreAlone();
    void startUpChangesMakeNoCopy();
    void nextRunTakesTheCopy();
    void savedStoreRemovesTheCopy();
    void unwritableStoreKeepsAFreshCopy();
    void fileWithoutNotesIsNoCopy_data();
    void fileWithoutNotesIsNoCopy();
    void storeAndCopyAreTheUsersAlone_data();
    void storeAndCopyAreTheUsersAlone();
};

void tst_recovery::storeIsWrittenOnlyWhenSynced()
{
    TestState t;
    t.store->save(settingsSection, "font", "Courier");
    // Runs the pending events by hand, so that a write put off to the event loop would happen now
    // and be noticed by the next check.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!QFile::exists(t.iniPath));
    QVERIFY(t.store->sync());
    QCOMPARE(t.reopen().get(settingsSection, "font", ""), "Courier");
}

void tst_recovery::copyFollowsChangesAndLeavesTheStoreAlone()
{
    Run run("typed a moment ago");
    run.t.store->save(settingsSection, "ovrl", "120"); // kept by the overview, not by "save all"
    // The run has a single note, so this section lies beyond the Total of 1 and must not be among
    // the copy's sections checked below.
    run.t.store->save("Quillo 9", "text", "beyond the count");
    // The font is set through the state, the overview's "ovrl" straight in the store, and the copy
    // has to hold both.
    run.state().settings.setFont("Courier");
    run.state().changed();
    QVERIFY(run.recovery.pending());
    // Changes that never rest do not put the copy off.
    QElapsedTimer typing;
    typing.start();
    // Changes come about every 5 ms against a delay of 50 ms. If each change restarted the delay,
    // the copy would never be written while they go on, and the loop would end only at its limit
    // of 5 seconds.
    while (!QFile::exists(run.recovery.fileName()) && typing.elapsed() < 5000) {
        run.state().changed();
        QTest::qWait(5);
    }
    QVERIFY(!run.recovery.pending());
    QCOMPARE(run.recovery.fileName(), run.t.iniPath + ".recovery");

    const SettingsStore copy(run.recovery.fileName());
    QCOMPARE(copy.get(settingsSection, "Total", ""), "1");
    QCOMPARE(copy.get(settingsSection, "font", ""), "Courier");
    QCOMPARE(copy.get(settingsSection, "ovrl", ""), "120");
    QCOMPARE(readNote(copy, 1).text, "typed a moment ago");
    QStringList sections = copy.sections();
    sections.sort();
    QCOMPARE(sections, QStringList({noteSection(1), settingsSection}));
    QVERIFY(!QFile::exists(run.t.iniPath));
}

void tst_recovery::startUpChangesMakeNoCopy()
{
    Run run("loaded");
    // While the phase is Loading, changed() must not schedule a copy; otherwise merely reading the
    // notes at start-up would do so.
    run.state().phase = AppState::Phase::Loading;
    run.state().changed();
    QVERIFY(!run.recovery.pending());
}

void tst_recovery::nextRunTakesTheCopy()
{
    Run crashed("only in the copy");
    QVERIFY(crashed.recovery.write());

    // The first run wrote its copy but never synced the store, as if it had ended abruptly. The
    // reopened store and a second snapshot play the next run, which finds the copy by its file
    // name.
    SettingsStore &store = crashed.t.reopen();
    RecoverySnapshot next(*crashed.t.state);
    QVERIFY(next.restore());
    QCOMPARE(readNote(store, 1).text, "only in the copy");
    QCOMPARE(store.get(settingsSection, "Total", ""), "1");
    // Taken in memory only: the store is written by the next save, and the copy stays
    // until then.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!QFile::exists(crashed.t.iniPath));
    QVERIFY(QFile::exists(next.fileName()));
}

void tst_recovery::savedStoreRemovesTheCopy()
{
    Run run("saved");
    run.state().changed();
    QVERIFY(run.recovery.write());
    // At this point one copy is on disk and another change has been announced. The save has to
    // remove the first and cancel what is pending, or a copy would turn up again after a
    // successful save.
    run.state().changed();
    QVERIFY(saveAll(run.state()));
    QVERIFY(!QFile::exists(run.recovery.fileName()));
    QVERIFY(!run.recovery.pending());
    QCOMPARE(readNote(run.t.reopen(), 1).text, "saved");
}

void tst_recovery::unwritableStoreKeepsAFreshCopy()
{
    Run run("kept");
    // A folder where the store's file should be: the folder itself stays writable.
    QVERIFY(QDir().mkpath(run.t.iniPath));
    run.state().changed();
    QVERIFY(!saveAll(run.state()));
    // The failed save does not wait for the delay: nothing is pending any more, and the file
    // already holds the note.
    QVERIFY(!run.recovery.pending());
    QCOMPARE(readNote(SettingsStore(run.recovery.fileName()), 1).text, "kept");
}

void tst_recovery::fileWithoutNotesIsNoCopy_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbage") << QByteArray("\x00\xff\xfe[[[=\n\x01");
    // This is a readable settings file, but it lacks Total, and without that count it is not
    // accepted as a copy.
    QTest::newRow("settings without a count") << QByteArray("[Settings]\nfont=Courier\n");
}

void tst_recovery::fileWithoutNotesIsNoCopy()
{
    QFETCH(QByteArray, content);
    TestState t;
    t.store->save(settingsSection, "font", "Arial");
    RecoverySnapshot recovery(*t.state);
    writeFile(recovery.fileName(), content);
    QVERIFY(!recovery.restore());
    // A refused copy leaves the store as it was: the Courier of the last row must not replace
    // Arial.
    QCOMPARE(t.store->get(settingsSection, "font", ""), "Arial");
}

void tst_recovery::storeAndCopyAreTheUsersAlone_data()
{
    QTest::addColumn<int>("before"); // the store's mode; -1 when there is none yet
    QTest::addColumn<int>("after");
    // The result is 0600 in every row: wider modes are narrowed by the save, and a file that is
    // already private stays so.
    QTest::newRow("a new store") << -1 << 0600;
    QTest::newRow("readable by all") << 0644 << 0600;
    QTest::newRow("readable by the group") << 0640 << 0600;
    QTest::newRow("private") << 0600 << 0600;
    QTest::newRow("open to the group's and others' programs") << 0611 << 0600;
}

void tst_recovery::storeAndCopyAreTheUsersAlone()
{
#ifdef Q_OS_UNIX
    QFETCH(int, before);
    QFETCH(int, after);
    // The usual mask, which leaves new files readable by all.
    const mode_t usual = 022;
    // The mask belongs to the whole process, and umask returns the previous one, which is kept to
    // be put back at the end. Under 022 an ordinary new file would get 0644, so a mode of 0600 has
    // to come from the code that writes the files.
    const mode_t mask = ::umask(usual);
    Run run("private");
    if (before >= 0) {
        writeFile(run.t.iniPath, "[Settings]\nTotal=0\n");
        // Sets the mode outright, because the one a file gets at its creation depends on the mask.
        QCOMPARE(::chmod(QFile::encodeName(run.t.iniPath).constData(), mode_t(before)), 0);
    }
    QVERIFY(run.recovery.write());
    QCOMPARE(modeOf(run.recovery.fileName()), 0600);
    saveAll(run.state());
    QCOMPARE(modeOf(run.t.iniPath), after);
    // The program's own mask is back once the files are written.
    QCOMPARE(::umask(mask), usual);
#else
    QSKIP("file modes are a matter of Unix");
#endif
}

QUILLOS_TEST_GUILESS_MAIN(tst_recovery)
#include "tst_recovery.moc"
