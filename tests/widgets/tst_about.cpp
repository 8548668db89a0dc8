/*
 * Checks how the about box and the splash go away: by button, mouse, key or time. The splash tests
 * that call exec() block until it closes, so what closes it must be set up before; the others show
 * the window and act on it directly.
 */
#include "about/frmabout.h"
#include "about/frmwelcome.h"
#include "support/fakes.h"
#include "support/testmain.h"

#include <QPushButton>
#include <QtTest>

class tst_about : public QObject
{
    Q_OBJECT
private slots:
    void aboutBoxClosesOnItsButton();
    void splashClosesOnAClick_data();
    void splashClosesOnAClick();
    void splashClosesByItself();
    void splashGoesOnAKey_data();
    void splashGoesOnAKey();
};

void tst_about::aboutBoxClosesOnItsButton()
{
    TestState t;
    frmabout about(*t.state);
    about.show();
    about.findChild<QPushButton *>("Command1")->click();
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

void tst_about::splashClosesOnAClick_data()
{
    QTest::addColumn<QString>("target");
    for (const char *target : {"frmwelcome", "Label1", "Label2", "Image1", "Image2"})
        QTest::newRow(target) << target;
}

void tst_about::splashClosesOnAClick()
{
    QFETCH(QString, target);
    TestState t;
    frmwelcome splash(*t.state);
    // findChild searches descendants only, so the splash itself needs its own case.
    QWidget *clicked = target == "frmwelcome" ? &splash : splash.findChild<QWidget *>(target);
    QVERIFY(clicked);
    // Queued now, delivered once exec() runs its event loop.
    QTimer::singleShot(0, clicked, [clicked] { QTest::mouseClick(clicked, Qt::LeftButton); });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(splash.exec(), int(QDialog::Accepted));
    // Under the 6000 ms of the splash's own timer, so the click closed it and not the timer.
    QVERIFY(clock.elapsed() < 5000);
}

void tst_about::splashClosesByItself()
{
    TestState t;
    frmwelcome splash(*t.state);
    auto *timer = splash.findChild<QTimer *>("Timer1");
    QCOMPARE(timer->interval(), 6000);
    // Shortened after the check of the real interval, so the test need not wait six seconds.
    timer->setInterval(10);
    QCOMPARE(splash.exec(), int(QDialog::Accepted));
}

void tst_about::splashGoesOnAKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("goes");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << true;
    QTest::newRow("a letter") << int(Qt::Key_A) << false;
}

void tst_about::splashGoesOnAKey()
{
    QFETCH(int, key);
    QFETCH(bool, goes);
    TestState t;
    frmwelcome splash(*t.state);
    splash.show();
    QTest::keyClick(&splash, Qt::Key(key));
    // A letter must leave the splash up; the other keys close it.
    QCOMPARE(splash.isVisible(), !goes);
}

QUILLOS_TEST_MAIN(tst_about)
#include "tst_about.moc"
