#include "core/screenplace.h"

#include <QtTest>

class tst_screenplace : public QObject
{
    Q_OBJECT
private slots:
    void windowComesOntoTheNearestScreen_data();
    void windowComesOntoTheNearestScreen();
};

void tst_screenplace::windowComesOntoTheNearestScreen_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QPoint>("place");
    // Two screens side by side, the right one lower and smaller.
    QTest::newRow("on a screen") << QRect(100, 100, 137, 95) << QPoint(100, 100);
    QTest::newRow("partly on a screen stays") << QRect(-50, -20, 137, 95) << QPoint(-50, -20);
    QTest::newRow("left of every screen") << QRect(-5000, 300, 137, 95) << QPoint(0, 300);
    QTest::newRow("below the left screen") << QRect(500, 4000, 137, 95) << QPoint(500, 1080 - 95);
    QTest::newRow("far right, nearest the right screen") << QRect(9000, 500, 137, 95) << QPoint(3200 - 137, 500);
    QTest::newRow("above the right screen") << QRect(3000, -900, 137, 95) << QPoint(3000, 200);
    QTest::newRow("in the gap below the right screen") << QRect(2500, 1300, 137, 95) << QPoint(2500, 1224 - 95);
    QTest::newRow("at the far end of the pixel range")
        << QRect(16000000, -16000000, 137, 95) << QPoint(3200 - 137, 200);
    QTest::newRow("larger than the screen") << QRect(-9000, -9000, 4000, 3000) << QPoint(0, 0);
}

void tst_screenplace::windowComesOntoTheNearestScreen()
{
    QFETCH(QRect, window);
    QFETCH(QPoint, place);
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 200, 1280, 1024)};
    QCOMPARE(placeOnScreens(window, screens), place);
}

QTEST_GUILESS_MAIN(tst_screenplace)
#include "tst_screenplace.moc"
