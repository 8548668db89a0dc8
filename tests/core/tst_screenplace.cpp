/*
 * Checks reachablePlace, which gets a window's rectangle, the height of its caption bar and the
 * usable screen areas, and returns the top left corner at which the bar lies on one screen. Only
 * the bar counts, so the body may hang over an edge.
 */
#include "core/screenplace.h"
#include "support/testmain.h"

#include <QtTest>

class tst_screenplace : public QObject
{
    Q_OBJECT
private slots:
    void captionBarComesWithinReach_data();
    void captionBarComesWithinReach();
    void withoutScreensTheWindowStays();
};

void tst_screenplace::captionBarComesWithinReach_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QPoint>("place");
    // What two screens leave: the left one a panel 40 px high at its bottom, the right one
    // lower and smaller. The caption bar is the window's top 24 px.
    QTest::newRow("bar on a screen") << QRect(100, 100, 200, 150) << QPoint(100, 100);
    QTest::newRow("body under the panel, bar above it") << QRect(100, 1000, 200, 150) << QPoint(100, 1000);
    // The left area ends at 1040, so a bar of 24 can start at 1016 at the lowest.
    QTest::newRow("bar under the panel") << QRect(800, 1075, 200, 150) << QPoint(800, 1016);
    QTest::newRow("bar above the screen") << QRect(600, -40, 200, 150) << QPoint(600, 0);
    QTest::newRow("only the right end shows") << QRect(-120, 400, 200, 150) << QPoint(0, 400);
    // The window would end at 2000, past the left area's 1920, so it moves to 1920 - 200 = 1720.
    QTest::newRow("across the two screens") << QRect(1800, 300, 200, 150) << QPoint(1720, 300);
    QTest::newRow("right end off the right screen") << QRect(3100, 500, 200, 150) << QPoint(3000, 500);
    // The right area ends at 200 + 1024 = 1224, which puts the bar at 1200.
    QTest::newRow("in the gap below the right screen") << QRect(2500, 1300, 200, 150) << QPoint(2500, 1200);
    QTest::newRow("rolled up under the panel") << QRect(800, 1075, 200, 24) << QPoint(800, 1016);
    QTest::newRow("at the far end of the pixel range") << QRect(16000000, -16000000, 200, 150) << QPoint(3000, 200);
    // 4000 fits neither width, so the left end is the one kept in view.
    QTest::newRow("wider than any screen") << QRect(-9000, -9000, 4000, 3000) << QPoint(0, 0);
}

void tst_screenplace::captionBarComesWithinReach()
{
    QFETCH(QRect, window);
    QFETCH(QPoint, place);
    const QList<QRect> areas{QRect(0, 0, 1920, 1040), QRect(1920, 200, 1280, 1024)};
    QCOMPARE(reachablePlace(window, 24, areas), place);
}

void tst_screenplace::withoutScreensTheWindowStays()
{
    QCOMPARE(reachablePlace(QRect(-500, 9000, 200, 150), 24, {}), QPoint(-500, 9000));
}

QUILLOS_TEST_GUILESS_MAIN(tst_screenplace)
#include "tst_screenplace.moc"
