/*
 * Exercises frmmain the way a user reaches it: a tray click passed to trayCallback, menu actions
 * triggered by hand, and close(). Each test builds a TestState first and the window on top of it,
 * so anything the constructor has to see, such as a language or a note total, is set between the
 * two. trayCallback returns only once the menu has closed, so checks on an open menu are
 * registered beforehand and their results compared after the click. Widgets and actions are found
 * by object name, which ties these tests to the names the window gives them.
 */
#include "menuprobe.h"
#include "support/fakes.h"
#include "tray/frmmain.h"
#include "tray/traymenus.h"

#include "core/settings.h"
#include "support/testmain.h"

#include <QSystemTrayIcon>
#include <QtTest>

// QtTest runs the private slots as tests; one ending in _data only supplies rows to its namesake.
// The helper stays outside the slots section so that it is not run as a test.
class tst_frmmain : public QObject
{
    Q_OBJECT
private slots:
    void commandsOnNotesNeedLiveNotes_data();
    void commandsOnNotesNeedLiveNotes();
    void forgottenMenuClosesByItself();
    void noMenuDuringAnAlarm();
    void activeNoteMenuIsLabelledButNeverInTheTray();
    void hideAllKeepsItsMeaningAcrossLanguages();
    void toolTips();
    void saveAllWritesTheStore();
    void closingSavesOnce();

private:
    static QAction *item(const frmmain &w, const char *name) { return w.findChild<QAction *>(name); }
};

void tst_frmmain::commandsOnNotesNeedLiveNotes_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("no notes") << 0 << 0 << false;
    // Notes that were made and then deleted must not count: 2 made and 2 removed gives the same
    // disabled commands as none at all, while 3 made and 2 removed leaves slot 3 live and enables
    // them.
    QTest::newRow("every note deleted") << 2 << 2 << false;
    QTest::newRow("a live note") << 3 << 2 << true;
}

void tst_frmmain::commandsOnNotesNeedLiveNotes()
{
    QFETCH(int, total);
    QFETCH(int, deleted);
    QFETCH(bool, enabled);
    TestState t;
    frmmain w(*t.state);
    for (int slot = 1; slot <= total; ++slot)
        makeNote(t.state->notes, fakeRecord("note"));
    for (int slot = 1; slot <= deleted; ++slot)
        t.state->notes.remove(slot);

    QMap<QString, bool> state;
    whenMenuOpens([&](QMenu *) {
        for (const char *name :
             {"savequillos", "hideall", "addquillo", "quillosettings", "quilloabout", "showoverview", "exitquillos"})
            state[name] = item(w, name)->isEnabled();
    });
    w.trayCallback(frmmain::TrayClick::Right);
    QCOMPARE(state["savequillos"], enabled);
    QCOMPARE(state["hideall"], enabled);
    // The action's name doubles as the failure message, so a failing run tells which of the five
    // was disabled.
    for (const char *always : {"addquillo", "quillosettings", "quilloabout", "showoverview", "exitquillos"})
        QVERIFY2(state[always], always);
}

void tst_frmmain::forgottenMenuClosesByItself()
{
    TestState t;
    frmmain w(*t.state);
    auto *timer = w.findChild<QTimer *>("Timer1");
    // The real interval of ten seconds is checked before it is cut to 20 ms, which only keeps the
    // test short.
    QCOMPARE(timer->interval(), 10000);
    timer->setInterval(20);

    // Only the timer closes this one; the watchdog turns a menu left open into a failure
    // instead of a hang.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QApplication::activePopupWidget()->close(); });
    watchdog.start(5000);
    w.trayCallback(frmmain::TrayClick::Right);
    // A single-shot timer goes inactive once it fires, so a watchdog still running means the menu
    // closed well before the five seconds were up.
    QVERIFY(watchdog.isActive());
    QVERIFY(!timer->isActive());

    bool reopened = false;
    whenMenuOpens([&](QMenu *menu) { reopened = menu->isVisible(); });
    w.trayCallback(frmmain::TrayClick::Right);
    QVERIFY(reopened);
}

void tst_frmmain::noMenuDuringAnAlarm()
{
    TestState t;
    frmmain w(*t.state);
    // A named local lives to the end of the test and so covers the click; an unnamed temporary
    // would be destroyed at the end of this statement.
    const AppState::AlarmWindowUp busy(*t.state);
    bool opened = false;
    connect(w.findChild<QMenu *>("quillomenu"), &QMenu::aboutToShow, [&] { opened = true; });
    w.trayCallback(frmmain::TrayClick::Right);
    QVERIFY(!opened);
}

void tst_frmmain::activeNoteMenuIsLabelledButNeverInTheTray()
{
    TestState t;
    t.state->settings.setLanguage(Language::German);
    frmmain w(*t.state);
    // The submenu and its action share one object name; the type given to findChild tells them
    // apart.
    auto *actquillo = w.findChild<QMenu *>("actquillo");
    QCOMPARE(actquillo->title(), "aktiver Quillo");
    QVERIFY(!item(w, "actquillo")->isVisible());
    QCOMPARE(shownItems(actquillo),
             QStringList({"Alarm...", "immer im Vordergrund", "Größe als Standard setzen", "-", "unsichtbar",
                          "speichern als...", "auf allen Arbeitsflächen", "Farbe", "-", "löschen"}));
    QVERIFY(!item(w, "insobj")->isEnabled());
}

void tst_frmmain::hideAllKeepsItsMeaningAcrossLanguages()
{
    TestState t;
    frmmain w(*t.state);
    QAction *hideall = item(w, "hideall");
    QCOMPARE(hideall->text(), "hide all");

    // The reload has to choose the caption by this state: with show-all on offer, German must give
    // "alle anzeigen" and not the translation of a fixed "hide all".
    w.menus().offerShowAll(true);
    t.state->settings.setLanguage(Language::German);
    w.loadlanguagedetails();
    QCOMPARE(hideall->text(), "alle anzeigen");
    QCOMPARE(item(w, "addquillo")->text(), "neu");

    w.menus().offerShowAll(false);
    QCOMPARE(hideall->text(), "alle verstecken");
    t.state->settings.setLanguage(Language::English);
    w.loadlanguagedetails();
    QCOMPARE(hideall->text(), "hide all");
    QCOMPARE(item(w, "addquillo")->text(), "new");
}

void tst_frmmain::toolTips()
{
    TestState t;
    t.state->notes.setTotal(1);
    frmmain w(*t.state);
    auto *tray = w.findChild<QSystemTrayIcon *>("trayicon");
    QCOMPARE(tray->toolTip(), "1 Quillo ");
    w.modifytooltip(0);
    QCOMPARE(tray->toolTip(), "0 Quillos");
}

void tst_frmmain::saveAllWritesTheStore()
{
    TestState t;
    LoadSettings(*t.state);
    frmmain w(*t.state);
    t.state->settings.setFont("Courier");
    item(w, "savequillos")->trigger();

    t.reopen();
    QCOMPARE(t.store->get(settingsSection, "font", ""), "Courier");
    QCOMPARE(t.store->get(settingsSection, "Total", ""), "0");
}

void tst_frmmain::closingSavesOnce()
{
    TestState t;
    LoadSettings(*t.state);
    frmmain w(*t.state);
    t.state->settings.setCaptionSize(12);
    item(w, "exitquillos")->trigger();
    t.reopen();
    QCOMPARE(t.store->get(settingsSection, "captionsize", ""), "12");

    // A second request (the session ending after "Exit", say) writes nothing more.
    QFile::remove(t.iniPath);
    w.close();
    QVERIFY(!QFile::exists(t.iniPath));
}

QUILLOS_TEST_MAIN(tst_frmmain)
#include "tst_frmmain.moc"
