/*
 * Checks how the overview's position, size and list view are read from the settings store and
 * written to it. Reading needs the screen's size because a left or top that is missing or unusable
 * is replaced by a centred one. One test stores raw texts and looks at what they turn into; the
 * other writes a whole place, syncs, reopens the store and compares.
 */
#include "core/overviewplace.h"
#include "core/settings.h"
#include "core/settingsstore.h"
#include "support/fakes.h"
#include "support/testmain.h"

#include <QtTest>

class tst_overviewplace : public QObject
{
    Q_OBJECT
private slots:
    void storedTexts_data();
    void storedTexts();
    void placeReadsBackAsWritten();
};

// A screen of 19200 × 12000 twips (1280 × 800 pixels at 15 twips a pixel).
constexpr double screenWidth = 19200;
constexpr double screenHeight = 12000;

void tst_overviewplace::storedTexts_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("view");
    QTest::addColumn<double>("expectedLeft");
    QTest::addColumn<ListViewCode>("expectedView");
    // The design width centred: 19200 / 2 - 2775 / 2.
    QTest::newRow("nothing stored") << QString() << QString() << 8212.5 << ListViewCode::LargeIcons;
    QTest::newRow("numbers") << "-120.5"
                             << "2" << -120.5 << ListViewCode::List;
    QTest::newRow("views not offered are kept") << "0"
                                                << "3" << 0.0 << ListViewCode::Report;
    QTest::newRow("no number") << "left"
                               << "list" << 8212.5 << ListViewCode::LargeIcons;
    // Both texts are numbers, but neither is usable: the position falls back to the centre and the
    // view to LargeIcons.
    QTest::newRow("no view of the list") << "1e40"
                                         << "7" << 8212.5 << ListViewCode::LargeIcons;
    // Blanks around a number do no harm, and the unusable view does not spoil the left that was
    // read.
    QTest::newRow("negative view") << " 15 "
                                   << "-1" << 15.0 << ListViewCode::LargeIcons;
}

void tst_overviewplace::storedTexts()
{
    QFETCH(QString, left);
    QFETCH(QString, view);
    QFETCH(double, expectedLeft);
    QFETCH(ListViewCode, expectedView);
    TestState t;
    // A null string in the row means that the key is not stored at all, which is a different case
    // from storing a text that cannot be read.
    if (!left.isNull())
        t.store->save(settingsSection, "ovrl", left);
    if (!view.isNull())
        t.store->save(settingsSection, "ovrtype", view);

    const OverviewPlace place = readOverviewPlace(*t.store, screenWidth, screenHeight);
    QCOMPARE(place.left, expectedLeft);
    QCOMPARE(place.view, expectedView);
    // Top of the design height centred, rounded: 12000 / 2 - 1950 / 2 = 5025.
    QCOMPARE(place.top, 5025.0);
    QCOMPARE(place.width, 2775.0);
    QCOMPARE(place.height, 1950.0);
}

void tst_overviewplace::placeReadsBackAsWritten()
{
    TestState t;
    // The four numbers differ from each other and from the centred defaults, so a swapped or lost
    // field cannot pass.
    writeOverviewPlace(*t.store, {10590.5, 7230, 4000.25, 3000, ListViewCode::List});
    QVERIFY(t.store->sync());
    const OverviewPlace place = readOverviewPlace(t.reopen(), screenWidth, screenHeight);
    QCOMPARE(QRectF(place.left, place.top, place.width, place.height), QRectF(10590.5, 7230, 4000.25, 3000));
    QCOMPARE(place.view, ListViewCode::List);
    QCOMPARE(t.store->get(settingsSection, "ovrtype", ""), "2");
}

QUILLOS_TEST_GUILESS_MAIN(tst_overviewplace)
#include "tst_overviewplace.moc"
