#include "about/frmabout.h"
#include "about/frmwelcome.h"
#include "support/fakes.h"
#include "support/testmain.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class tst_about : public QObject
{
    Q_OBJECT
private slots:
    void aboutBoxInBothLanguages_data();
    void aboutBoxInBothLanguages();
    void splashGreetsInTheStoredLanguage();
    void splashClosesOnAClick_data();
    void splashClosesOnAClick();
    void splashClosesByItself();
    void splashGoesOnAKey_data();
    void splashGoesOnAKey();
};

void tst_about::aboutBoxInBothLanguages_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("credit");
    QTest::newRow("English") << 0 << "about Quillos..." << "by the Quillos authors";
    QTest::newRow("German") << 1 << "über Quillos..." << "von the Quillos authors";
}

void tst_about::aboutBoxInBothLanguages()
{
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QString, credit);
    TestState t;
    t.state->settings.language = qint16(language);
    frmabout about(*t.state);
    QCOMPARE(about.windowTitle(), caption);
    const QStringList lines = about.findChild<QLabel *>("Label1")->text().split('\n');
    QCOMPARE(lines, QStringList({"", credit, "", "", "Version 1.5.1 / January '97"}));

    about.show();
    about.findChild<QPushButton *>("Command1")->click();
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

void tst_about::splashGreetsInTheStoredLanguage()
{
    TestState t;
    frmwelcome english(*t.state);
    QCOMPARE(english.findChild<QLabel *>("Label1")->text(), "Welcome to...");
    QCOMPARE(english.findChild<QLabel *>("Label2")->text(), "QUILLOS");
    t.state->settings.language = 1;
    frmwelcome german(*t.state);
    QCOMPARE(german.findChild<QLabel *>("Label1")->text(), "Willkommen zu...");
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
    QWidget *clicked = target == "frmwelcome" ? &splash : splash.findChild<QWidget *>(target);
    QVERIFY(clicked);
    QTimer::singleShot(0, clicked, [clicked] { QTest::mouseClick(clicked, Qt::LeftButton); });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(splash.exec(), int(QDialog::Accepted));
    QVERIFY(clock.elapsed() < 5000);
}

void tst_about::splashClosesByItself()
{
    TestState t;
    frmwelcome splash(*t.state);
    auto *timer = splash.findChild<QTimer *>("Timer1");
    QCOMPARE(timer->interval(), 6000);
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
    QCOMPARE(splash.isVisible(), !goes);
}

QUILLOS_TEST_MAIN(tst_about)
#include "tst_about.moc"
