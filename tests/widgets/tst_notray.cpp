/*
 * Checks what the program does on a platform without a system tray: it warns once and offers the
 * tray menu from the overview window instead. Each test loads settings into a fresh TestState,
 * builds frmmain on that state, loads the overview and then calls standInForMissingTray. The
 * questions recorded in the state show what the user was told.
 */
#include "core/questiontexts.h"
#include "core/settings.h"
#include "menuprobe.h"
#include "overview/frmoverview.h"
#include "support/fakes.h"
#include "support/testmain.h"
#include "tray/frmmain.h"
#include "tray/notray.h"
#include "tray/traymenus.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QtTest>

using namespace std::chrono_literals;

// The offscreen platform has no tray of any kind: the program stands in for it.
class tst_notray : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tellsAndOpensTheOverview_data();
    void tellsAndOpensTheOverview();
    void overviewShownAtStartStaysShown();
};

void tst_notray::initTestCase()
{
    // A failure here keeps QtTest from running the other tests, which mean nothing where a tray
    // exists.
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
}

void tst_notray::tellsAndOpensTheOverview_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::newRow("English") << 0 << "Attention";
    QTest::newRow("German") << 1 << "Aufgepasst";
}

void tst_notray::tellsAndOpensTheOverview()
{
    QFETCH(int, language);
    QFETCH(QString, title);
    TestState t;
    LoadSettings(*t.state);
    t.state->settings.setLanguage(Language(language));
    // Declared after the state it refers to, so it is destroyed first.
    frmmain main(*t.state);
    main.loadOverview();
    QVERIFY(!main.overview()->isVisible());

    standInForMissingTray(*t.state, main, 0ms);
    QTRY_COMPARE(t.questions.asked.size(), 1);
    const Question told = t.questions.asked.first();
    QCOMPARE(told.kind, Question::Kind::Warning);
    QCOMPARE(told.title, title);
    QCOMPARE(told.text, noTrayMessage(Language(language)).text);
    QVERIFY(main.overview()->isVisible());
    QVERIFY(menuItem(main, "showoverview")->isChecked());

    // The overview's button opens the tray menu, set up as it is for the tray.
    auto *button = main.overview()->findChild<QAction *>("traymenubutton");
    QVERIFY(button);
    QCOMPARE(button->text(), "Quillos");
    QCOMPARE(button->menu(), main.menus().trayMenu());
    // The first pass has no notes, so both items are disabled; the second has one, so both are
    // enabled.
    for (const bool notes : {false, true}) {
        if (notes)
            main.addnewquillo();
        main.menus().trayMenu()->popup(QPoint());
        QCOMPARE(menuItem(main, "savequillos")->isEnabled(), notes);
        QCOMPARE(menuItem(main, "hideall")->isEnabled(), notes);
        main.menus().trayMenu()->close();
    }
    // Keeps the event loop running so that a second warning would be caught.
    QTest::qWait(600);
    QCOMPARE(t.questions.asked.size(), 1);
}

void tst_notray::overviewShownAtStartStaysShown()
{
    TestState t;
    LoadSettings(*t.state);
    t.state->settings.setShowOverview(true);
    frmmain main(*t.state);
    main.loadOverview();
    QVERIFY(main.overview()->isVisible());

    standInForMissingTray(*t.state, main, 0ms);
    QTRY_COMPARE(t.questions.asked.size(), 1);
    QVERIFY(main.overview()->isVisible());
    QVERIFY(menuItem(main, "showoverview")->isChecked());
}

QUILLOS_TEST_MAIN(tst_notray)
#include "tst_notray.moc"
