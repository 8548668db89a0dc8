#include "core/overviewplace.h"
#include "core/palette.h"
#include "core/settingsstore.h"
#include "fixture.h"
#include "menuprobe.h"
#include "overview/frmoverview.h"
#include "overview/overviewlist.h"
#include "platform/pictures.h"
#include "platform/programstyle.h"
#include "platform/screen.h"
#include "support/testmain.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QToolButton>
#include <QtTest>

namespace {

// The program with the overview: a test sets up the store and the settings, then loads it
// with some notes made before.
struct OverviewFixture : Fixture {
    OverviewFixture()
        : Fixture(Language::English, Start::Later)
    {
    }
    void load()
    {
        startMain();
        for (int i = 0; i < notesBefore; ++i)
            newNote();
        main->loadOverview();
    }
    quillo *note(int slot) const { return quillo::at(*t.state, slot); }
    frmoverview *overview() const { return main->overview(); }
    OverviewList *list() const { return overview()->findChild<OverviewList *>("ListView1"); }
    // The tags and images of the items, in the list's order.
    QStringList items() const
    {
        QStringList shown;
        for (int row = 0; row < list()->count(); ++row) {
            const QListWidgetItem *item = list()->item(row);
            shown << QStringLiteral("%1:%2:%3")
                         .arg(item->data(Qt::UserRole).toString(), item->text())
                         .arg(OverviewList::image(item));
        }
        return shown;
    }
    void showOverview()
    {
        overview()->show();
        QVERIFY(QTest::qWaitForWindowExposed(overview()));
    }
    QLineEdit *searchBox() const { return overview()->findChild<QLineEdit *>("txtSearch"); }
    // How many notes the search left, as it is shown and told.
    QString found() const
    {
        auto *label = overview()->findChild<QLabel *>("lblFound");
        const QString told = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
        if (label->isVisible() != !label->text().isEmpty() || label->text() != searchBox()->accessibleDescription()
            || label->text() != told)
            return QStringLiteral("shown and told apart");
        return label->text();
    }
    // The tags of the items that show, in the list's order.
    QList<int> shownTags() const
    {
        QList<int> tags;
        for (int row = 0; row < list()->count(); ++row)
            if (!list()->isRowHidden(row))
                tags << OverviewList::tagOf(list()->item(row));
        return tags;
    }
    QPoint centreOf(int slot) const { return list()->visualItemRect(list()->findByTag(slot)).center(); }
    QPoint emptySpot() const { return list()->viewport()->rect().bottomRight() - QPoint(3, 3); }

    // Read by load() alone, so it must be set before that call.
    int notesBefore = 0;
};

// What a mouse sends for a double click; QTest's own sends the double click alone.
void doubleClick(QWidget *widget, QPoint pos)
{
    // The first click selects the item that the double click then acts on.
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// The shut-down ends the event loop as it ends the program; run inside one, it leaves
// later loops (pop-up menus) free to run.
void shutDown(frmmain &main)
{
    // The close is queued so that it runs inside exec(). Called directly, it would come before the
    // loop starts, and its request to quit would be lost.
    QTimer::singleShot(0, &main, &QWidget::close);
    QCoreApplication::exec();
}

// The accessible interface of a list item, as a screen reader reaches it.
QAccessibleInterface *accessibleItem(QListWidget *list, int row)
{
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(list);
    return view ? view->child(row) : nullptr;
}

// Lets a test write places in twips, the unit they are stored in, and compare them with
// geometry(), which is in pixels.
QRect twipsRect(double left, double top, double width, double height)
{
    return twipsToPixels(left, top, width, height);
}

} // namespace

class tst_overview : public QObject
{
    Q_OBJECT
private slots:
    void createdFromAnEmptyStore_data();
    void createdFromAnEmptyStore();
    void storedPlaceAndViewComeBackAndCloseStoresThem();
    void shutDownStoresTheNormalPlace_data();
    void shutDownStoresTheNormalPlace();
    void itemsInSlotOrderWithTheirImages();
    void trayItemShowsAndHides();
    void itemsFollowTheNotes();
    void itemsAreFoundByTagAfterADeletion();
    void doubleClickShowsAndHides();
    void mouseReleaseSetsTheActiveNoteAndRightClickOpensItsMenu();
    void labelsAreNeverEdited();
    void returnAndSpaceBringTheNoteUp_data();
    void returnAndSpaceBringTheNoteUp();
    void menuKeysOpenTheNoteMenu_data();
    void menuKeysOpenTheNoteMenu();
    void deleteAsksAsTheNoteDoesAndEscapeCloses();
    void opensOnTheFirstItemAfterTheToolBar();
    void searchLeavesTheNotesWithEveryWord_data();
    void searchLeavesTheNotesWithEveryWord();
    void searchReturnBringsUpTheFirstAndDownEntersTheList();
    void ctrlFOnANoteAndTheCommandOpenTheSearch();
    void hiddenNotesAreDescribed_data();
    void hiddenNotesAreDescribed();
    void captionsTheListHasNoRoomForEndInAnEllipsis();
    void imagesAreOfTheNoteColourWashedOutWhenHiddenAndCrisp();
    void picturesAndCheckBoxesStandOutOnADarkTheme();
    // Last: it changes the application's style for good, as the program does at its start.
    void toolBarOverflowIsDrawnInTheStyleAskedFor();
};

void tst_overview::createdFromAnEmptyStore_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("trayItem");
    QTest::addColumn<QStringList>("tips");
    QTest::newRow("English") << 0 << " Quillos overview"
                             << "overview" << QStringList{"large icons", "list", "new"};
    QTest::newRow("German") << 1 << "Quillos Übersicht"
                            << "Übersicht" << QStringList{"große Symbole", "Liste", "neu"};
}

void tst_overview::createdFromAnEmptyStore()
{
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QString, trayItem);
    QFETCH(QStringList, tips);
    OverviewFixture f;
    f.t.state->settings.setLanguage(Language(language));
    f.load();
    frmoverview *overview = f.overview();

    const double left = screenWidthTwips() / 2 - 2775.0 / 2;
    const double top = std::nearbyint(screenHeightTwips() / 2 - 1950.0 / 2);
    QCOMPARE(overview->geometry(), twipsRect(left, top, 2775, 1950));
    QVERIFY(!overview->isVisible());
    QCOMPARE(f.list()->viewMode(), QListView::IconMode);
    QCOMPARE(f.list()->iconSize(), QSize(32, 32));
    QCOMPARE(overview->windowTitle(), caption);
    QCOMPARE(menuItem(*f.main, "showoverview")->text(), trayItem);
    QVERIFY(!menuItem(*f.main, "showoverview")->isChecked());

    QVERIFY(overview->button(1)->isSeparator());
    QVERIFY(overview->button(5)->isSeparator());
    QCOMPARE(
        (QStringList{overview->button(2)->toolTip(), overview->button(3)->toolTip(), overview->button(4)->toolTip()}),
        tips);
}

void tst_overview::storedPlaceAndViewComeBackAndCloseStoresThem()
{
    OverviewFixture f;
    // Both the place and the setting must be there before load(): the one decides where the window
    // opens and in which view, the other that it is shown at once.
    writeOverviewPlace(*f.t.store, {1500, 3000, 4500, 3600, ListViewCode::List});
    f.t.state->settings.setShowOverview(true);
    f.load();
    frmoverview *overview = f.overview();
    QVERIFY(overview->isVisible());
    QVERIFY(menuItem(*f.main, "showoverview")->isChecked());
    QCOMPARE(overview->geometry(), twipsRect(1500, 3000, 4500, 3600));
    QCOMPARE(f.list()->viewMode(), QListView::ListMode);
    QCOMPARE(f.list()->iconSize(), QSize(16, 16));

    // The tool bar switches the view; "new" makes a note, which the list takes in.
    overview->button(2)->trigger();
    QCOMPARE(f.list()->viewMode(), QListView::IconMode);
    overview->button(4)->trigger();
    QCOMPARE(f.items(), QStringList{"1:untitled:1"});

    // Where a pixel is 15 twips, as at 96 dpi, 3000 twips are 200 whole pixels, so the values can
    // come back from the store exactly, with nothing lost in rounding.
    overview->setGeometry(twipsRect(3000, 1500, 6000, 4500));
    // close() returns false because the window refuses the close event and hides instead. The same
    // step stores the place and view and clears the tick in the tray menu.
    QVERIFY(overview->close() == false);
    QVERIFY(!overview->isVisible());
    QVERIFY(!menuItem(*f.main, "showoverview")->isChecked());
    const OverviewPlace stored = readOverviewPlace(*f.t.store, 0, 0);
    QCOMPARE(QRectF(stored.left, stored.top, stored.width, stored.height), QRectF(3000, 1500, 6000, 4500));
    QCOMPARE(stored.view, ListViewCode::LargeIcons);

    // Hidden, not gone: the list is still there when the window comes back.
    menuItem(*f.main, "showoverview")->trigger();
    QVERIFY(overview->isVisible());
    QCOMPARE(f.items(), QStringList{"1:untitled:1"});
}

void tst_overview::shutDownStoresTheNormalPlace_data()
{
    // In both rows the window is maximised first; the second then minimises it, so the normal
    // place lies two states back.
    QTest::addColumn<bool>("minimise");
    QTest::newRow("maximised") << false;
    QTest::newRow("minimised from maximised") << true;
}

void tst_overview::shutDownStoresTheNormalPlace()
{
    QFETCH(bool, minimise);
    OverviewFixture f;
    f.load();
    frmoverview *overview = f.overview();
    overview->setGeometry(twipsRect(1500, 1500, 3000, 3000));
    f.showOverview();
    const QRect normal = overview->geometry();
    overview->showMaximized();
    // The shut-down must find the window already maximised, so the test waits until the geometry
    // has really changed.
    QTRY_VERIFY(overview->geometry() != normal);
    if (minimise) {
        overview->showMinimized();
        QTRY_VERIFY(overview->isMinimized());
    }

    shutDown(*f.main);
    f.t.reopen();
    const auto key = [&](const char *name) { return f.t.store->get(settingsSection, name, ""); };
    // These are the values set before maximising. Storing the geometry the window had at the
    // shut-down would give other numbers here.
    QCOMPARE((QStringList{key("ovrl"), key("ovrt"), key("ovrw"), key("ovrh"), key("ovrtype")}),
             (QStringList{"1500", "1500", "3000", "3000", "0"}));
}

void tst_overview::itemsInSlotOrderWithTheirImages()
{
    OverviewFixture f;
    f.notesBefore = 0;
    f.startMain();
    for (int i = 0; i < 4; ++i)
        f.main->addnewquillo();
    f.note(1)->setText("first");
    f.note(2)->setShown(false);
    f.note(3)->discard();
    f.main->loadOverview();

    QCOMPARE(f.items(), (QStringList{"1:first:1", "2:untitled:2", "4:untitled:1"}));
    QCOMPARE(f.list()->item(0)->flags() & Qt::ItemIsEditable, Qt::NoItemFlags);
}

void tst_overview::trayItemShowsAndHides()
{
    OverviewFixture f;
    f.notesBefore = 2;
    f.load();
    // topLevelWidgets() includes hidden windows, so a count of 0 means that load() has made no
    // overview window at all, not just an invisible one. f.overview() and f.items() are used only
    // after the first trigger, so that they have no part in making it.
    const auto overviewsMade = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::count_if(windows.cbegin(), windows.cend(),
                             [](QWidget *w) { return qobject_cast<frmoverview *>(w); });
    };
    QCOMPARE(overviewsMade(), 0);
    QAction *item = menuItem(*f.main, "showoverview");
    item->trigger();
    QCOMPARE(overviewsMade(), 1);
    QCOMPARE(f.items(), (QStringList{"1:untitled:1", "2:untitled:1"}));
    QVERIFY(f.overview()->isVisible());
    QVERIFY(item->isChecked());
    item->trigger();
    QVERIFY(!f.overview()->isVisible());
    QVERIFY(!item->isChecked());
}

void tst_overview::itemsFollowTheNotes()
{
    OverviewFixture f;
    f.notesBefore = 2;
    f.load();

    // A new note comes at the end, shown and untitled.
    f.main->addnewquillo();
    QCOMPARE(f.items(), (QStringList{"1:untitled:1", "2:untitled:1", "3:untitled:1"}));

    // Typing renames the item; while starting, nothing does.
    QTest::keyClicks(f.note(2)->findChild<NoteText *>("txtquillo"), "Buy milk");
    QCOMPARE(f.list()->findByTag(2)->text(), "Buy milk");
    f.t.state->phase = AppState::Phase::Loading;
    f.note(2)->setText("later");
    // The phase is set back without another change of text, so note 2 now reads "later" while its
    // item keeps "Buy milk". The lists expected further down rely on this.
    f.t.state->phase = AppState::Phase::Running;
    QCOMPARE(f.list()->findByTag(2)->text(), "Buy milk");

    // The tray list hides and shows; every other command goes through the same call.
    f.main->menus().listquillos(1)->trigger();
    QCOMPARE(OverviewList::image(f.list()->findByTag(1)), 2);
    f.main->menus().listquillos(1)->trigger();
    QCOMPARE(OverviewList::image(f.list()->findByTag(1)), 1);
    for (int slot : {1, 2, 3})
        f.note(slot)->setShown(false);
    QCOMPARE(f.items(), (QStringList{"1:untitled:2", "2:Buy milk:2", "3:untitled:2"}));

    // A deleted note leaves the list, and "hide all"/"show all" pass it by.
    f.t.state->settings.setConfirmDelete(false);
    f.note(2)->unloadquillo();
    QCOMPARE(f.items(), (QStringList{"1:untitled:2", "3:untitled:2"}));
    QAction *hideall = menuItem(*f.main, "hideall");
    // Both remaining notes are hidden already, so this trigger has nothing left to hide and turns
    // the text to "show all". The next one shows them, and their images go from 2 to 1.
    hideall->trigger();
    QCOMPARE(hideall->text(), "show all");
    hideall->trigger();
    QCOMPARE(f.items(), (QStringList{"1:untitled:1", "3:untitled:1"}));
    QVERIFY(!f.note(2)); // its window is gone
}

void tst_overview::itemsAreFoundByTagAfterADeletion()
{
    OverviewFixture f;
    f.notesBefore = 3;
    f.load();
    // Takes away the item but not the note, so that rows and slots no longer agree: slot 2 is now
    // in row 0 and slot 3 in row 1. Changes to notes 2 and 3 must still reach their own items.
    f.overview()->removeItem(1);
    f.overview()->removeItem(1); // no item left for it: nothing happens

    f.note(3)->setShown(false);
    f.note(2)->setText("second");
    QCOMPARE(f.items(), (QStringList{"2:second:1", "3:untitled:2"}));

    // Tags are whole texts: slot 1 is not the item of slot 11.
    for (int i = 4; i <= 11; ++i)
        f.main->addnewquillo();
    f.note(11)->setText("eleven");
    QCOMPARE(f.list()->findByTag(1), nullptr);
    QCOMPARE(f.list()->findByTag(11)->text(), "eleven");
}

void tst_overview::doubleClickShowsAndHides()
{
    OverviewFixture f;
    f.notesBefore = 2;
    f.load();
    f.showOverview();
    QWidget *viewport = f.list()->viewport();

    // One double click hides the note and the next shows it again. The note's window, the item's
    // image and the tick in the tray list have to change together each time.
    doubleClick(viewport, f.centreOf(2));
    QVERIFY(!f.note(2)->isVisible());
    QCOMPARE(OverviewList::image(f.list()->findByTag(2)), 2);
    QVERIFY(!f.main->menus().listquillos(2)->isChecked());

    doubleClick(viewport, f.centreOf(2));
    QVERIFY(f.note(2)->isVisible());
    QCOMPARE(OverviewList::image(f.list()->findByTag(2)), 1);
    QVERIFY(f.main->menus().listquillos(2)->isChecked());

    // Off the items nothing is selected, so nothing changes.
    doubleClick(viewport, f.emptySpot());
    QVERIFY(f.note(1)->isVisible() && f.note(2)->isVisible());
}

void tst_overview::mouseReleaseSetsTheActiveNoteAndRightClickOpensItsMenu()
{
    OverviewFixture f;
    f.notesBefore = 2;
    f.load();
    f.showOverview();
    QWidget *viewport = f.list()->viewport();
    int menus = 0;
    const auto watchMenu = [&] { whenMenuOpens([&](QMenu *menu) { menus += menu->objectName() == "actquillo"; }); };

    f.main->chooseNote(0);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, f.centreOf(2));
    QCOMPARE(f.t.state->activenote(), 2);
    QCOMPARE(menus, 0);

    // Opened by the mouse, the menu starts on no item.
    bool startsOnNone = false;
    whenMenuOpens([&](QMenu *menu) {
        QCoreApplication::processEvents();
        menus += menu->objectName() == "actquillo";
        startsOnNone = !menu->activeAction();
    });
    QTest::mouseClick(viewport, Qt::RightButton, {}, f.centreOf(1));
    QCOMPARE(f.t.state->activenote(), 1);
    QCOMPARE(menus, 1);
    QVERIFY(startsOnNone);

    // Without a selection the menu still opens on the active note as it was.
    watchMenu();
    QTest::mouseClick(viewport, Qt::RightButton, {}, f.emptySpot());
    QVERIFY(f.list()->selectedItems().isEmpty());
    QCOMPARE(f.t.state->activenote(), 1);
    QCOMPARE(menus, 2);

    // An empty list opens nothing.
    f.overview()->removeItem(1);
    f.overview()->removeItem(2);
    QTest::mouseClick(viewport, Qt::RightButton, {}, f.emptySpot());
    QCOMPARE(menus, 2);
    QVERIFY(!QApplication::activePopupWidget());
}

void tst_overview::labelsAreNeverEdited()
{
    OverviewFixture f;
    f.notesBefore = 1;
    f.load();
    f.showOverview();
    QListWidgetItem *item = f.list()->findByTag(1);
    f.list()->setCurrentItem(item);
    QTest::keyClick(f.list(), Qt::Key_F2);
    // Besides the key and the double click, editing is also asked for directly. An item view edits
    // text in a QLineEdit placed inside it, so finding none among the list's children shows that
    // all three attempts came to nothing.
    f.list()->editItem(item);
    doubleClick(f.list()->viewport(), f.centreOf(1));
    QCoreApplication::processEvents();
    QVERIFY(!f.list()->findChild<QLineEdit *>());
}

void tst_overview::returnAndSpaceBringTheNoteUp_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void tst_overview::returnAndSpaceBringTheNoteUp()
{
    QFETCH(int, key);
    OverviewFixture f;
    f.notesBefore = 3;
    f.load();
    f.note(2)->setShown(false);
    f.showOverview();
    f.list()->setCurrentItem(f.list()->findByTag(2));

    // A second press leaves the note up: the key brings it up, it does not toggle it.
    for (int press = 0; press < 2; ++press) {
        QTest::keyClick(f.list(), Qt::Key(key));
        QVERIFY(f.note(2)->isVisible());
        QCOMPARE(f.t.state->activenote(), 2);
        QCOMPARE(OverviewList::image(f.list()->findByTag(2)), 1);
        QVERIFY(f.main->menus().listquillos(2)->isChecked());
    }
}

void tst_overview::menuKeysOpenTheNoteMenu_data()
{
    QTest::addColumn<bool>("menuKey");
    QTest::newRow("menu key") << true;
    QTest::newRow("Shift+F10") << false;
}

void tst_overview::menuKeysOpenTheNoteMenu()
{
    QFETCH(bool, menuKey);
    OverviewFixture f;
    f.notesBefore = 3;
    f.load();
    f.showOverview();
    QListWidgetItem *item = f.list()->findByTag(3);
    f.list()->setCurrentItem(item);
    QPoint openedAt;
    QAction *startsOn = nullptr;
    whenMenuOpens([&](QMenu *menu) {
        QCoreApplication::processEvents();
        if (menu->objectName() == "actquillo")
            openedAt = menu->geometry().topLeft();
        startsOn = menu->activeAction();
    });
    if (menuKey) {
        // What the window system sends for the menu key: the key, then the request.
        QTest::keyPress(f.list(), Qt::Key_Menu);
        const QPoint centre = f.list()->visualItemRect(item).center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, f.list()->viewport()->mapToGlobal(centre));
        QApplication::sendEvent(f.list(), &event);
    } else {
        QTest::keyClick(f.list(), Qt::Key_F10, Qt::ShiftModifier);
    }
    QCOMPARE(f.t.state->activenote(), 3);
    // At the item, not wherever the mouse happens to be, and on its first item, which a
    // screen reader then reads.
    QCOMPARE(openedAt, f.list()->viewport()->mapToGlobal(f.list()->visualItemRect(item).center()));
    QCOMPARE(startsOn, menuItem(*f.main, "quilloalarm"));
}

void tst_overview::deleteAsksAsTheNoteDoesAndEscapeCloses()
{
    OverviewFixture f;
    f.notesBefore = 2;
    f.load();
    f.t.state->settings.setConfirmDelete(true);
    f.note(2)->setText("Call Tom");
    f.showOverview();
    f.list()->setCurrentItem(f.list()->findByTag(2));

    f.t.questions.answers = {Answer::No};
    QTest::keyClick(f.list(), Qt::Key_Delete);
    QCOMPARE(f.t.questions.asked.size(), 1);
    QVERIFY(f.t.questions.asked.first().text.contains("Call Tom"));
    QCOMPARE(f.items(), (QStringList{"1:untitled:1", "2:Call Tom:1"}));

    f.t.questions.answers = {Answer::Yes};
    QTest::keyClick(f.list(), Qt::Key_Delete);
    QCOMPARE(f.items(), QStringList{"1:untitled:1"});
    QVERIFY(!f.note(2));

    // Escape is the close box: the place is stored and the window only hides.
    f.overview()->setGeometry(twipsRect(3000, 1500, 6000, 4500));
    QTest::keyClick(f.list(), Qt::Key_Escape);
    QVERIFY(!f.overview()->isVisible());
    QVERIFY(!menuItem(*f.main, "showoverview")->isChecked());
    QCOMPARE(readOverviewPlace(*f.t.store, 0, 0).width, 6000);
}

void tst_overview::opensOnTheFirstItemAfterTheToolBar()
{
    OverviewFixture f;
    f.notesBefore = 2;
    f.load();
    f.note(1)->setText("first");
    f.showOverview();
    QApplication::setActiveWindow(f.overview());

    QCOMPARE(QApplication::focusWidget(), f.list());
    QCOMPARE(f.list()->currentRow(), 0);
    QAccessibleInterface *focused = QAccessible::queryAccessibleInterface(f.list())->focusChild();
    QVERIFY(focused);
    QCOMPARE(focused->text(QAccessible::Name), "first");

    // Tab goes along the tool bar, then to the search and the list, the way they stand.
    QStringList order;
    QWidget *at = f.overview()->findChild<QToolButton *>();
    for (int i = 0; i < 7 && at; ++i, at = at->nextInFocusChain()) {
        while (at && !(at->focusPolicy() & Qt::TabFocus))
            at = at->nextInFocusChain();
        order << (at == f.list()        ? QStringLiteral("list")
                  : at == f.searchBox() ? QStringLiteral("search")
                                        : qobject_cast<QToolButton *>(at)->text());
    }
    QCOMPARE(order, (QStringList{"large icons", "list", "new", "recently deleted", "Quillos", "search", "list"}));

    // A screen reader finds them in that order too, with the search's count after the box,
    // a notice that it says as it changes.
    QList<QAccessible::Role> roles;
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(f.overview());
    for (int i = 0; i < window->childCount(); ++i)
        roles << window->child(i)->role();
    QCOMPARE(roles,
             (QList{QAccessible::ToolBar, QAccessible::EditableText, QAccessible::Notification, QAccessible::List}));
}

void tst_overview::searchLeavesTheNotesWithEveryWord_data()
{
    QTest::addColumn<int>("language");
    // The box's name, its clear button's, and two notes of four found.
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("English") << 0 << QStringList{"search Quillos", "clear the search", "2 of 4 found"};
    QTest::newRow("German") << 1 << QStringList{"Quillos suchen", "Suche leeren", "2 von 4 gefunden"};
}

void tst_overview::searchLeavesTheNotesWithEveryWord()
{
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    const QString &twoOfFour = texts.at(2);
    OverviewFixture f;
    f.t.state->settings.setLanguage(Language(language));
    f.load();
    f.newNote("Zahnarzt am\r\nMontag");
    f.newNote("Äpfel kaufen");
    f.newNote("Zahnbürste");
    f.newNote();
    f.showOverview();
    QApplication::setActiveWindow(f.overview());
    QLineEdit *box = f.searchBox();
    QCOMPARE(box->accessibleName(), texts.at(0));
    QCOMPARE(box->findChild<QToolButton *>()->accessibleName(), texts.at(1));
    QCOMPARE(f.found(), QString());

    QTest::keyClick(f.list(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), box);
    QTest::keyClicks(box, "ZAHN");
    QCOMPARE(f.shownTags(), (QList<int>{1, 3}));
    QCOMPARE(f.found(), twoOfFour);
    QTest::keyClicks(box, " montag");
    QCOMPARE(f.shownTags(), QList<int>{1});
    // A note's text changed while the search is on is searched as it is now.
    f.note(3)->setText("Zahnarzt Montag, Zahnbürste");
    QCOMPARE(f.shownTags(), (QList<int>{1, 3}));
    QCOMPARE(f.found(), twoOfFour);

    // Escape clears the search, and only then closes the window.
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(box->text(), QString());
    QCOMPARE(f.shownTags(), (QList<int>{1, 2, 3, 4}));
    QCOMPARE(f.found(), QString());
    QVERIFY(f.overview()->isVisible());
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!f.overview()->isVisible());
}

void tst_overview::searchReturnBringsUpTheFirstAndDownEntersTheList()
{
    OverviewFixture f;
    f.load();
    f.newNote("Augenarzt");
    f.newNote("Zahnarzt")->setShown(false);
    f.newNote("Zahnbürste");
    f.showOverview();
    QApplication::setActiveWindow(f.overview());
    f.overview()->findNotes("zahn");

    QTest::keyClick(f.searchBox(), Qt::Key_Return);
    QVERIFY(f.note(2)->isVisible());
    QCOMPARE(f.t.state->activenote(), 2);
    QApplication::setActiveWindow(f.overview());

    // Down takes the keyboard to the first note found, past a note current before.
    f.list()->setCurrentItem(f.list()->findByTag(3));
    QTest::keyClick(f.searchBox(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), f.list());
    QCOMPARE(f.list()->currentItem(), f.list()->findByTag(2));
    // A search that leaves out the current note moves the keyboard to the first left.
    f.overview()->findNotes("bürste");
    QCOMPARE(f.list()->currentItem(), f.list()->findByTag(3));
    // Nothing found: Return and Down do nothing.
    f.overview()->findNotes("zahnpasta");
    QTest::keyClick(f.searchBox(), Qt::Key_Down);
    QTest::keyClick(f.searchBox(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.searchBox());
    QCOMPARE(f.found(), "0 of 3 found");
}

void tst_overview::ctrlFOnANoteAndTheCommandOpenTheSearch()
{
    OverviewFixture f;
    f.load();
    // A full note takes no more keys, but Ctrl+F still.
    quillo *full = f.newNote(QString(2000, 'x'));
    f.newNote("Äpfel kaufen");
    QApplication::setActiveWindow(full);
    auto *text = full->findChild<QPlainTextEdit *>();
    QCOMPARE(QApplication::focusWidget(), text);

    QTest::keyClick(text, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(f.overview()->isVisible());
    QVERIFY(menuItem(*f.main, "showoverview")->isChecked());
    QCOMPARE(f.overview()->focusWidget(), f.searchBox());
    QCOMPARE(full->text(), QString(2000, 'x'));

    // Closed with a search on, the window comes back with every note.
    QTest::keyClicks(f.searchBox(), "apfel");
    QCOMPARE(f.shownTags(), QList<int>{2});
    f.overview()->close();
    QCOMPARE(f.shownTags(), (QList<int>{1, 2}));

    // What the command line and the bus ask for.
    QCOMPARE(f.main->commands().runFromOutside(Command::FindNotes, {.text = "kaufen"}), std::nullopt);
    QVERIFY(f.overview()->isVisible());
    QCOMPARE(f.searchBox()->selectedText(), "kaufen");
    QCOMPARE(f.shownTags(), QList<int>{2});
}

void tst_overview::hiddenNotesAreDescribed_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("hidden");
    QTest::newRow("English") << 0 << "hidden";
    QTest::newRow("German") << 1 << "versteckt";
}

void tst_overview::hiddenNotesAreDescribed()
{
    QFETCH(int, language);
    QFETCH(QString, hidden);
    OverviewFixture f;
    f.t.state->settings.setLanguage(Language(language));
    f.notesBefore = 2;
    f.load();
    f.note(2)->setShown(false);
    f.showOverview();

    const auto description = [&](int row) { return accessibleItem(f.list(), row)->text(QAccessible::Description); };
    QCOMPARE(description(0), QString());
    QCOMPARE(description(1), hidden);
    f.note(2)->setShown(true);
    QCOMPARE(description(1), QString());
}

void tst_overview::captionsTheListHasNoRoomForEndInAnEllipsis()
{
    OverviewFixture f;
    f.notesBefore = 2;
    f.t.state->settings.setCaptionSize(200);
    f.load();
    const QString caption = QString("A caption far too long for the list ").repeated(3).trimmed();
    f.note(1)->setText(caption);
    f.showOverview();
    f.overview()->button(3)->trigger();
    OverviewList *list = f.list();
    QListWidgetItem *item = list->findByTag(1);

    // The item is cut to the list, so its caption is drawn elided.
    const auto fits = [&] { return list->visualItemRect(item).right() < list->viewport()->width(); };
    QTRY_VERIFY(fits());
    QVERIFY(list->visualItemRect(item).width() < list->fontMetrics().horizontalAdvance(caption));
    // A wider window gives it room again.
    f.overview()->resize(list->fontMetrics().horizontalAdvance(caption) * 2, f.overview()->height());
    QTRY_VERIFY(list->visualItemRect(item).width() > list->fontMetrics().horizontalAdvance(caption));
    QVERIFY(fits());
}

void tst_overview::imagesAreOfTheNoteColourWashedOutWhenHiddenAndCrisp()
{
    const QColor programYellow(255, 230, 60);
    for (const qreal ratio : {1.0, 2.0}) {
        for (const QColor &sheet : {programYellow, QColor(0, 0, 128), QColor(0, 0, 0), QColor(255, 255, 255)}) {
            const bool program = sheet == programYellow;
            const QIcon shownIcon = program ? overviewImage(OverviewImage::ShownStack) : noteStackImage(sheet, true);
            const QIcon hiddenIcon = program ? overviewImage(OverviewImage::HiddenStack) : noteStackImage(sheet, false);
            const QImage shown = shownIcon.pixmap(QSize(32, 32), ratio).toImage();
            const QImage hidden = hiddenIcon.pixmap(QSize(32, 32), ratio).toImage();
            QCOMPARE(shown.size(), QSize(32, 32) * ratio);
            // A spot on the front sheet, clear of its lines.
            const QPoint spot = QPoint(5, 13) * ratio;
            QCOMPARE(shown.pixelColor(spot), sheet);
            // Washed out: a little more than halfway to white.
            const QColor washed = hidden.pixelColor(spot);
            for (const auto channel : {&QColor::red, &QColor::green, &QColor::blue}) {
                const int own = (sheet.*channel)();
                QVERIFY2(qAbs((washed.*channel)() - (own + (255 - own) * 0.55)) <= 1, qPrintable(washed.name()));
            }
            // The outline stands out from the sheet, on black and white alike.
            const QColor edge = shown.pixelColor(QPoint(3, 27) * ratio);
            QVERIFY2(qAbs(qGray(edge.rgb()) - qGray(sheet.rgb())) > 80, qPrintable(edge.name()));
        }
    }
}

void tst_overview::picturesAndCheckBoxesStandOutOnADarkTheme()
{
    const QPalette saved = QApplication::palette();
    QPalette dark;
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
        dark.setColor(role, QColor(53, 53, 53));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        dark.setColor(role, QColor(238, 238, 238));
    QApplication::setStyle(QStringLiteral("Fusion"));
    useProgramStyle();
    QApplication::setPalette(dark);
    const auto rgb = [](const QColor &c) { return Rgb{c.red(), c.green(), c.blue()}; };
    const Rgb window = rgb(dark.color(QPalette::Window));

    // The captions beside the small icons of the view buttons, on the tool bar itself.
    const QImage list = overviewImage(OverviewImage::ListView).pixmap(QSize(16, 16)).toImage();
    const QImage large = overviewImage(OverviewImage::LargeIconsView).pixmap(QSize(16, 16)).toImage();
    QVERIFY(contrastRatio(window, rgb(list.pixelColor(10, 2))) >= 4.5);
    QVERIFY(contrastRatio(window, rgb(large.pixelColor(4, 9))) >= 4.5);

    // The edge of an empty check box.
    QCheckBox box(QStringLiteral("repeat tone/wave"));
    box.ensurePolished();
    box.resize(box.sizeHint());
    const QImage drawn = box.grab().toImage();
    QStyleOptionButton option;
    option.initFrom(&box);
    const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    const QColor edge = drawn.pixelColor(indicator.left(), indicator.center().y());
    QApplication::setPalette(saved);
    QVERIFY2(contrastRatio(window, rgb(edge)) >= 3.0, qPrintable(edge.name()));
}

void tst_overview::toolBarOverflowIsDrawnInTheStyleAskedFor()
{
    QApplication::setStyle(QStringLiteral("Windows"));
    useProgramStyle();
    const auto *style = qobject_cast<QProxyStyle *>(QApplication::style());
    QVERIFY(style);
    QCOMPARE(style->baseStyle()->name(), "windows");

    OverviewFixture f;
    f.load();
    const auto *more = f.overview()->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    QVERIFY(more);
    const QSize size(16, 16);
    QCOMPARE(more->icon().pixmap(size).toImage(), overflowIcon(Qt::Horizontal).pixmap(size).toImage());
    // Every other picture is the style's own.
    QCOMPARE(style->standardIcon(QStyle::SP_DialogOkButton).pixmap(size).toImage(),
             style->baseStyle()->standardIcon(QStyle::SP_DialogOkButton).pixmap(size).toImage());
}

// The .moc include after this is needed because the Q_OBJECT class is declared in a source file
// and not in a header; without it the class's meta-object code would be missing at link time.
QUILLOS_TEST_MAIN(tst_overview)
#include "tst_overview.moc"
