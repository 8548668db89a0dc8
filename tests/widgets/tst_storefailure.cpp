/*
 * Checks who hears of a save that fails: the user who asked for it in a menu, but not one whose
 * session ends or who sent the command from outside. Each row blocks the store, adds one note and
 * gives one command, then reads the recovery copy and the questions the test state collected. The
 * last test is the counterpart with a store that can be written.
 */
#include "core/recovery.h"
#include "core/settings.h"
#include "menuprobe.h"
#include "support/fakes.h"
#include "support/testmain.h"
#include "tray/commands.h"
#include "tray/frmmain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// A store that cannot be written: a folder has its name. The folder it is in, where the
// recovery copy goes, stays writable.
void makeUnwritable(TestState &t)
{
    // mkpath makes missing parents too and is content with a folder that is already there. Without
    // the block every row would test a save that works, hence the abort.
    if (!QDir().mkpath(t.iniPath))
        qFatal("could not make the blocking folder");
}

} // namespace

class tst_storefailure : public QObject
{
    Q_OBJECT
private slots:
    void failedWriteIsTold_data();
    void failedWriteIsTold();
    void writtenStoreIsNotTold();
};

void tst_storefailure::failedWriteIsTold_data()
{
    QTest::addColumn<QString>("command");
    // The value of a Language as a number, cast back in the test; 1 is the German row.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title"); // none when nothing is told
    QTest::addColumn<QString>("text");
    QTest::newRow("save all") << "save all" << 0 << "Attention"
                              << "The Quillos could not be saved:\n";
    QTest::newRow("save all, German") << "save all" << 1 << "Aufgepasst"
                                      << "Die Quillos konnten nicht gespeichert werden:\n";
    QTest::newRow("Exit") << "Exit" << 0 << "Attention"
                          << "The Quillos could not be saved:\n";
    // A signal or the end of the session: nobody may be there to answer.
    QTest::newRow("an end the system asked for") << "system" << 0 << ""
                                                 << "";
    // Nor for a command from outside: the caller is told.
    QTest::newRow("save all from outside") << "save all from outside" << 0 << ""
                                           << "";
    QTest::newRow("Exit from outside") << "Exit from outside" << 0 << ""
                                       << "";
}

void tst_storefailure::failedWriteIsTold()
{
    QFETCH(QString, command);
    QFETCH(int, language);
    QFETCH(QString, title);
    QFETCH(QString, text);
    TestState t;
    makeUnwritable(t);
    LoadSettings(*t.state);
    t.state->settings.setLanguage(Language(language));
    // Declared before main and so destroyed after it: the state keeps a bare pointer to it, which
    // must stay good while the window goes.
    RecoverySnapshot recovery(*t.state);
    t.state->recovery = &recovery;
    frmmain main(*t.state);
    main.addnewquillo();

    // Both "save all" rows, English and German, fall through to the last branch. From outside,
    // SaveAll answers with the failure as text and Exit with no text.
    if (command == "Exit")
        menuItem(main, "exitquillos")->trigger();
    else if (command == "system")
        main.close();
    else if (command == "save all from outside")
        QVERIFY(main.commands().runFromOutside(Command::SaveAll).value_or("").contains("could not be written"));
    else if (command == "Exit from outside")
        QVERIFY(!main.commands().runFromOutside(Command::Exit));
    else
        menuItem(main, "savequillos")->trigger();

    // Whatever is told, the work is in the recovery copy.
    QCOMPARE(SettingsStore(recovery.fileName()).get(settingsSection, totalKey, ""), "1");
    // A failed comparison leaves the test here, so first() below is never called on an empty list.
    QCOMPARE(t.questions.asked.size(), title.isEmpty() ? 0 : 1);
    if (title.isEmpty())
        return;
    const Question told = t.questions.asked.first();
    QCOMPARE(told.kind, Question::Kind::Warning);
    QCOMPARE(told.title, title);
    QVERIFY2(told.text.startsWith(text), qPrintable(told.text));
    QVERIFY(told.text.endsWith("quillo32.ini"));
}

// Saves by the menu and then closes, so neither way of writing may ask anything when the store is
// writable.
void tst_storefailure::writtenStoreIsNotTold()
{
    TestState t;
    LoadSettings(*t.state);
    frmmain main(*t.state);
    main.addnewquillo();
    menuItem(main, "savequillos")->trigger();
    main.close();
    QVERIFY(t.questions.asked.isEmpty());
    QVERIFY(QFile::exists(t.iniPath));
}

QUILLOS_TEST_MAIN(tst_storefailure)
#include "tst_storefailure.moc"
