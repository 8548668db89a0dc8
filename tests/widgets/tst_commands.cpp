/*
 * Sends commands through `runFromOutside` to a program built by `Fixture` and compares the answer
 * with what then happened to the notes, the menu items and the dialogs. An empty optional means
 * the command was taken; a string is the reason for refusing it. Each test builds its own
 * `Fixture`, so notes and flags do not carry over from one data row to the next. The dialog test
 * also depends on the event loop: the answer comes back first, the dialog opens later, and a probe
 * has to be set in between.
 */
#include "about/frmabout.h"
#include "core/appstate.h"
#include "fixture.h"
#include "menuprobe.h"
#include "modalprobe.h"
#include "overview/frmoverview.h"
#include "settings/frmset.h"
#include "support/testmain.h"
#include "tray/commands.h"

#include <QtTest>
#include <optional>

using Phase = AppState::Phase;
// `addColumn` and `QFETCH` keep a column's value by its meta type, so the enum has to be declared
// here before a test table can hold it.
Q_DECLARE_METATYPE(Phase)

// The commands as a caller from outside the program gives them (D-Bus, the command line).
class tst_commands : public QObject
{
    Q_OBJECT
private slots:
    void refusedWhileTheProgramCannotTakeThem_data();
    void refusedWhileTheProgramCannotTakeThem();
    void newNoteTakesTextAsPastedTextIs_data();
    void newNoteTakesTextAsPastedTextIs();
    void hideAllAndShowAllKeepTheMenuInStep();
    void overviewToggleKeepsItsCheckMark();
    void dialogsFromOutsideAreAnsweredAsTheyOpen();
};

void tst_commands::refusedWhileTheProgramCannotTakeThem_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<bool>("alarmbusy");
    QTest::addColumn<QString>("why"); // none when the command runs
    QTest::newRow("launching") << Phase::Launching << false << "still starting";
    QTest::newRow("loading") << Phase::Loading << false << "still starting";
    QTest::newRow("shutting down") << Phase::ShuttingDown << false << "shutting down";
    QTest::newRow("an alarm waits") << Phase::Running << true << "alarm is waiting";
    QTest::newRow("running") << Phase::Running << false << "";
}

void tst_commands::refusedWhileTheProgramCannotTakeThem()
{
    QFETCH(Phase, phase);
    QFETCH(bool, alarmbusy);
    QFETCH(QString, why);
    Fixture f;
    f.t.state->phase = phase;
    // Held in an optional so that only the alarm row creates it, and then until the test ends. It
    // is declared after the fixture and so goes before the state it refers to.
    std::optional<AppState::AlarmWindowUp> busy;
    if (alarmbusy)
        busy.emplace(*f.t.state);
    const std::optional<QString> refused = f.main->commands().runFromOutside(Command::NewNote, {.text = "x"});
    QCOMPARE(refused.has_value(), !why.isEmpty());
    if (refused)
        QVERIFY2(refused->contains(why), qPrintable(*refused));
    // A refused command must leave nothing behind: the "running" row ends with one note, the other
    // four with none.
    QCOMPARE(f.t.state->notes.total(), why.isEmpty() ? 1 : 0);
    QVERIFY(f.t.questions.asked.isEmpty());
}

void tst_commands::newNoteTakesTextAsPastedTextIs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("caption");
    QTest::newRow("none") << ""
                          << ""
                          << "untitled";
    QTest::newRow("plain") << "Call Tom"
                           << "Call Tom"
                           << "Call Tom";
    QTest::newRow("@ stays") << "tom@example.org"
                             << "tom@example.org"
                             << "tom@example.org";
    // A lone "\n" becomes "\r\n" and an existing "\r\n" is not doubled. In the caption each break
    // turns into one space.
    QTest::newRow("lines") << "one\ntwo\r\nthree"
                           << "one\r\ntwo\r\nthree"
                           << "one two three";
    // 5000 characters are cut to 2000, and the caption shows the first 30 and three dots. In the
    // row below, 1999 characters and a break make 2001, so the break goes as a whole and 1999
    // stay.
    QTest::newRow("cut at the limit") << QString(5000, 'a') << QString(2000, 'a') << QString(30, 'a') + "...";
    // A line break counts two characters and is never cut in two.
    QTest::newRow("a break at the limit")
        << QString(1999, 'a') + "\nb" << QString(1999, 'a') << QString(30, 'a') + "...";
}

void tst_commands::newNoteTakesTextAsPastedTextIs()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QFETCH(QString, caption);
    Fixture f;
    f.main->loadOverview();
    QVERIFY(!f.main->commands().runFromOutside(Command::NewNote, {.text = text}));
    // The fixture starts without notes, so the one just made has number 1, in the state as in the
    // menu's list.
    const quillo *note = quillo::live(*f.t.state, 1);
    QVERIFY(note && note->isVisible());
    QCOMPARE(note->text(), kept);
    QCOMPARE(note->captstr, caption);
    QCOMPARE(f.main->menus().listquillos(1)->text(), caption);
}

void tst_commands::hideAllAndShowAllKeepTheMenuInStep()
{
    Fixture f;
    quillo *first = f.newNote();
    quillo *second = f.newNote();
    Commands &commands = f.main->commands();
    QAction *hideall = menuItem(*f.main, "hideall");

    QVERIFY(!commands.runFromOutside(Command::HideAll));
    QVERIFY(!first->isVisible() && !second->isVisible());
    QCOMPARE(hideall->text(), "show all");
    QVERIFY(f.t.state->allhiddenflag);

    QVERIFY(!commands.runFromOutside(Command::ShowAll));
    QVERIFY(first->isVisible() && second->isVisible());
    QCOMPARE(hideall->text(), "hide all");
    QVERIFY(!f.t.state->allhiddenflag);

    // The item runs what it offers.
    hideall->trigger();
    // After `ShowAll` the item read "hide all", so triggering it has to hide both notes again.
    QVERIFY(!first->isVisible() && !second->isVisible());
}

void tst_commands::overviewToggleKeepsItsCheckMark()
{
    Fixture f;
    f.main->loadOverview();
    QAction *item = menuItem(*f.main, "showoverview");
    // The order matters: the first toggle shows the overview, the second hides it.
    for (const bool shown : {true, false}) {
        QVERIFY(!f.main->commands().runFromOutside(Command::ToggleOverview));
        QCOMPARE(f.main->overview()->isVisible(), shown);
        QCOMPARE(item->isChecked(), shown);
    }
}

void tst_commands::dialogsFromOutsideAreAnsweredAsTheyOpen()
{
    Fixture f;
    Commands &commands = f.main->commands();
    // The answer goes out before the dialog opens: nobody need be at the screen.
    QCOMPARE(commands.runFromOutside(Command::Settings), std::nullopt);
    QVERIFY(!QApplication::activeModalWidget());

    // A mark that the probe has not run yet. An empty optional could not serve, because that is
    // the answer expected from the second request.
    std::optional<QString> again = QStringLiteral("not asked");
    std::optional<QString> other;
    whenDialogOpens<frmset>([&](frmset *) {
        again = commands.runFromOutside(Command::Settings);
        other = commands.runFromOutside(Command::About);
    });
    // Runs the event loop until the probe has replaced the mark. `!again` is tested first, so an
    // empty optional is not dereferenced.
    QTRY_VERIFY(!again || *again != "not asked");
    // Asked for again, the open one is all there is; another one waits for it.
    QCOMPARE(again, std::nullopt);
    QVERIFY(other && other->contains("waiting for an answer"));
    // Gives the event loop time to open a second settings dialog, had the repeated request queued
    // one.
    QTest::qWait(50);
    QVERIFY(!QApplication::activeModalWidget());

    bool aboutOpened = false;
    whenDialogOpens<frmabout>([&](frmabout *) { aboutOpened = true; });
    QCOMPARE(commands.runFromOutside(Command::About), std::nullopt);
    QTRY_VERIFY(aboutOpened);
}

QUILLOS_TEST_MAIN(tst_commands)
#include "tst_commands.moc"
