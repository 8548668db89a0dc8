#include "core/datevalue.h"
#include "core/palette.h"
#include "fixture.h"
#include "menuprobe.h"
#include "note/captionbar.h"
#include "platform/toolkittexts.h"
#include "support/testmain.h"

#include <QAccessible>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QtTest>

namespace {

using Part = CaptionBar::Part;

CaptionBar *bar(quillo *note)
{
    return note->findChild<CaptionBar *>("picCaption");
}

CaptionGlyph glyph(quillo *note, Part button)
{
    return bar(note)->glyph(button);
}

// A point of one of the bar's buttons, in the bar's coordinates.
QPoint on(quillo *note, Part button, QPoint offset = {4, 4})
{
    return bar(note)->partRect(button).topLeft() + offset;
}

// Whether the keyboard is on the button.
bool focusedOn(quillo *note, Part button)
{
    return QApplication::focusWidget() == bar(note) && bar(note)->focusedPart() == button;
}

void clickOn(quillo *note, Part button)
{
    QTest::mouseClick(bar(note), Qt::LeftButton, {}, on(note, button));
}

// Mouse events as the window system reports them: the place on the screen is given
// apart from the place on the bar.
void sendMouse(QWidget *to, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held)
{
    // The local point is (40, 5) in every event, so a drag worked out from bar coordinates would
    // see no movement at all. The global point alone tells how far the pointer went.
    QMouseEvent event(type, QPointF(40, 5), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

// The rightmost column of the bar where the caption shows.
int captionEnd(CaptionBar *bar, const QString &caption)
{
    const QString before = bar->caption();
    bar->print({});
    const QImage empty = bar->grab().toImage();
    bar->print(caption);
    const QImage printed = bar->grab().toImage();
    bar->print(before);
    for (int x = printed.width() - 1; x >= 0; --x)
        for (int y = 0; y < printed.height(); ++y)
            if (printed.pixel(x, y) != empty.pixel(x, y))
                return x;
    return -1;
}

// A theme as the desktop's gives it: the active caption on the selection's colour, the
// inactive one on the dark shade, with the light shade as its text.
QPalette theme(QColor highlight, QColor highlightedText, QColor dark, QColor light)
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, highlightedText);
    palette.setColor(QPalette::Dark, dark);
    palette.setColor(QPalette::Light, light);
    return palette;
}

double contrast(const QColor &a, const QColor &b)
{
    return contrastRatio({a.red(), a.green(), a.blue()}, {b.red(), b.green(), b.blue()});
}

// The tray icon is found as a child of the main object, so it has to stay in that object tree.
QString toolTip(const Fixture &f)
{
    return f.main->findChild<QSystemTrayIcon *>()->toolTip();
}

} // namespace

class tst_captionbar : public QObject
{
    Q_OBJECT
private slots:
    void dragFollowsThePointerOnTheScreen_data();
    void dragFollowsThePointerOnTheScreen();
    void clickPutsTheFocusInTheText();
    void longCaptionEndsBeforeTheButtons();
    void buttonsGrowWithTheCaptionFont_data();
    void buttonsGrowWithTheCaptionFont();
    void rollUpAndDown();
    void rollDownWithoutOldHeightStaysRolled();
    void closeButtonLooksPressedWhileHeld_data();
    void closeButtonLooksPressedWhileHeld();
    void deletion_data();
    void deletion();
    void deletingTheLastNoteShowsThePlaceholder();
    void deletedThroughItsOwnMenu();
    void iconMenuCaptions_data();
    void iconMenuCaptions();
    void rightClick_data();
    void rightClick();
    void keysOpenTheNoteMenu_data();
    void keysOpenTheNoteMenu();
    void captionButtonsFromTheKeyboard();
    void focusRectangleMarksTheFocusedButton();
    void captionButtonsForScreenReaders();
    void captionTextReadsOnTheBar_data();
    void captionTextReadsOnTheBar();
};

void tst_captionbar::dragFollowsThePointerOnTheScreen_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::MouseButtons>("held");
    QTest::addColumn<bool>("moves");
    QTest::newRow("left") << Qt::LeftButton << Qt::MouseButtons(Qt::LeftButton) << true;
    QTest::newRow("right") << Qt::RightButton << Qt::MouseButtons(Qt::RightButton) << false;
    // The set of held buttons counts, not just the button that went down: a left press with the
    // right button also held starts no drag.
    QTest::newRow("left and right") << Qt::LeftButton << (Qt::LeftButton | Qt::RightButton) << false;
}

void tst_captionbar::dragFollowsThePointerOnTheScreen()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::MouseButtons, held);
    QFETCH(bool, moves);
    Fixture f;
    quillo *note = f.newNote();
    const QPoint start = note->pos();
    const QSize size = note->size();

    // The bar moves with the window, so its own coordinates stay the same all along.
    sendMouse(bar(note), QEvent::MouseButtonPress, {500, 300}, button, held);
    sendMouse(bar(note), QEvent::MouseMove, {530, 320}, Qt::NoButton, held);
    sendMouse(bar(note), QEvent::MouseMove, {520, 350}, Qt::NoButton, held);
    QCOMPARE(note->pos(), moves ? start + QPoint(20, 50) : start);
    QCOMPARE(note->size(), size);

    // A press on a button of the bar never drags.
    const QPoint now = note->pos();
    QTest::mousePress(bar(note), Qt::LeftButton, {}, on(note, Part::Roll));
    QTest::mouseMove(bar(note), on(note, Part::Roll) + QPoint(60, 60));
    QCOMPARE(note->pos(), now);
}

void tst_captionbar::clickPutsTheFocusInTheText()
{
    Fixture f;
    quillo *note = f.newNote();
    // A widget has the keyboard focus just while its window is active, so hasFocus below would
    // fail without this wait.
    QVERIFY(QTest::qWaitForWindowActive(note));
    // Takes the focus away first; otherwise the text could have it already and the click would
    // prove nothing.
    textOf(note)->clearFocus();
    QTest::mouseClick(bar(note), Qt::LeftButton, {}, {60, 6});
    QVERIFY(textOf(note)->hasFocus());
}

void tst_captionbar::longCaptionEndsBeforeTheButtons()
{
    Fixture f;
    f.t.state->settings.setCaptionSize(99);
    quillo *note = f.newNote(QString(99, QLatin1Char('W')));
    QVERIFY(QTest::qWaitForWindowExposed(note));
    const int end = captionEnd(bar(note), bar(note)->caption());
    QVERIFY2(end < bar(note)->partRect(Part::Roll).left(), qPrintable(QString::number(end)));
    QVERIFY(end > captionEnd(bar(note), QStringLiteral("WWWW")));
    // What the bar leaves out is still read out whole.
    QCOMPARE(bar(note)->accessibleName(), QString(99, QLatin1Char('W')));
}

void tst_captionbar::buttonsGrowWithTheCaptionFont_data()
{
    QTest::addColumn<int>("pixels"); // the caption font's size; 0: as at 96 dots per inch
    QTest::addColumn<QSize>("button");
    QTest::newRow("as designed") << 0 << QSize(16, 14);
    QTest::newRow("twice as large") << 22 << QSize(0, 0);
}

void tst_captionbar::buttonsGrowWithTheCaptionFont()
{
    QFETCH(int, pixels);
    QFETCH(QSize, button);
    Fixture f;
    quillo *note = f.newNote();
    CaptionBar *caption = bar(note);
    if (pixels) {
        QFont font = caption->font();
        font.setPixelSize(pixels);
        caption->setFont(font);
        const int tall = QFontMetrics(font).height();
        button = {tall * 16 / 14, tall};
    }
    const QRect icon = caption->partRect(Part::Icon);
    const QRect roll = caption->partRect(Part::Roll);
    const QRect close = caption->partRect(Part::Close);
    for (const QRect &part : {icon, roll, close})
        QCOMPARE(part.size(), button);
    // Right to left as designed: close 2 pixels from the edge, roll 2 pixels before it.
    QCOMPARE(close.right(), caption->width() - 3);
    QCOMPARE(roll.right() + 2, close.left() - 1);
    QVERIFY(icon.right() < roll.left());
}

void tst_captionbar::rollUpAndDown()
{
    Fixture f;
    quillo *note = f.newNote();
    QCOMPARE(note->heightTwips(), 1425);

    clickOn(note, Part::Roll);
    QCOMPARE(note->heightTwips(), note->rolledHeight());
    QCOMPARE(note->ioldheight, 1425);
    QCOMPARE(glyph(note, Part::Roll), CaptionGlyph::RollDown);

    clickOn(note, Part::Roll);
    QCOMPARE(note->heightTwips(), 1425);
    QCOMPARE(glyph(note, Part::Roll), CaptionGlyph::RollUp);
}

void tst_captionbar::rollDownWithoutOldHeightStaysRolled()
{
    Fixture f;
    quillo *note = f.newNote();
    note->setHeightTwips(0); // pulled up by the frame, never rolled by the button
    QCOMPARE(note->ioldheight, 0);
    clickOn(note, Part::Roll);
    QCOMPARE(note->heightTwips(), note->rolledHeight());
    QCOMPARE(glyph(note, Part::Roll), CaptionGlyph::RollDown);
}

void tst_captionbar::closeButtonLooksPressedWhileHeld_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("release"); // relative to the close button
    QTest::addColumn<bool>("asks");
    QTest::newRow("inside") << Qt::LeftButton << QPoint(8, 7) << true;
    // The close button reacts to the right button just as to the left one.
    QTest::newRow("right button") << Qt::RightButton << QPoint(8, 7) << true;
    QTest::newRow("bottom right edge line") << Qt::LeftButton << QPoint(16, 14) << true;
    // One pixel decides here: x 16 in the row above still counts as on the button, x 17 no longer
    // does.
    QTest::newRow("just beyond") << Qt::LeftButton << QPoint(17, 7) << false;
    QTest::newRow("far away") << Qt::LeftButton << QPoint(-300, 200) << false;
}

void tst_captionbar::closeButtonLooksPressedWhileHeld()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, release);
    QFETCH(bool, asks);
    Fixture f;
    quillo *note = f.newNote();
    QTest::mousePress(bar(note), button, {}, on(note, Part::Close));
    QCOMPARE(glyph(note, Part::Close), CaptionGlyph::ClosePressed);
    QTest::mouseRelease(bar(note), button, {}, bar(note)->partRect(Part::Close).topLeft() + release);

    // Raised again whatever happened, also after the answer No.
    QCOMPARE(glyph(note, Part::Close), CaptionGlyph::CloseRaised);
    QCOMPARE(f.t.questions.asked.size(), asks ? 1 : 0);
    QVERIFY(note->isVisible());
    QVERIFY(!note->deletedflag);
}

void tst_captionbar::deletion_data()
{
    QTest::addColumn<QString>("confirmdelete");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("no question") << "False" << 0 << false << ""
                                 << "" << true;
    QTest::newRow("No keeps it") << "True" << 0 << false << "Attention"
                                 << "Delete Quillo: Buy milk ?" << false;
    QTest::newRow("German Yes") << "True" << 1 << true << "Aufgepasst"
                                << "Löschen Quillo: Buy milk ?" << true;
}

void tst_captionbar::deletion()
{
    QFETCH(QString, confirmdelete);
    QFETCH(int, language);
    QFETCH(bool, yes);
    QFETCH(QString, title);
    QFETCH(QString, question);
    QFETCH(bool, deleted);
    Fixture f;
    f.t.state->settings.setStoredText("confirmdelete", confirmdelete);
    f.t.state->settings.setLanguage(Language(language));
    f.main->loadlanguagedetails();
    quillo *first = f.newNote();
    quillo *second = f.newNote();
    quillo *third = f.newNote();
    second->setText("Buy milk");
    f.t.questions.answers = {yes ? Answer::Yes : Answer::No};
    const QString tipBefore = toolTip(f);
    const int slot = second->slot;
    const QPointer<quillo> window = second;

    clickOn(second, Part::Close);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (question.isEmpty()) {
        QVERIFY(f.t.questions.asked.isEmpty());
    } else {
        QCOMPARE(f.t.questions.asked.size(), 1);
        const Question &asked = f.t.questions.asked.first();
        QCOMPARE(asked.kind, Question::Kind::YesNo);
        QCOMPARE(asked.title, title);
        QCOMPARE(asked.text, question);
    }
    QCOMPARE(f.t.state->notes.entry(slot)->deleted, deleted);
    // A deleted note's window goes; a note kept stays shown.
    QCOMPARE(window.isNull(), deleted);
    QVERIFY(deleted || window->isVisible());
    QCOMPARE(f.main->menus().listquillos(slot) == nullptr, deleted);
    QCOMPARE(f.t.state->notes.deletedcount(), deleted ? 1 : 0);
    QCOMPARE(toolTip(f), deleted ? "2 Quillos" : tipBefore);
    QVERIFY(f.main->menus().listquillos(first->slot) && f.main->menus().listquillos(third->slot));
    QVERIFY(!f.main->menus().listquillos(0)->isVisible());
    // Nothing is stored before the next save.
    QVERIFY(!QFile::exists(f.t.iniPath));
}

void tst_captionbar::deletingTheLastNoteShowsThePlaceholder()
{
    Fixture f;
    f.t.state->settings.setConfirmDelete(false);
    const int only = f.newNote()->slot;
    f.main->chooseNote(only);
    menuItem(*f.main, "menudel")->trigger(); // the active-note menu's "delete"
    QVERIFY(f.t.state->notes.entry(only)->deleted);
    QVERIFY(f.main->menus().listquillos(0)->isVisible());
    QCOMPARE(toolTip(f), "0 Quillos");
    QVERIFY(!f.t.state->allhiddenflag);
}

// The note's own menu deletes it while the click on its icon that opened the menu is still
// being handled. The window goes when the toolkit gets round to it, at worst from inside the
// menu's event loop: nothing may touch it after that.
void tst_captionbar::deletedThroughItsOwnMenu()
{
    Fixture f;
    f.t.state->settings.setConfirmDelete(false);
    quillo *note = f.newNote();
    const int slot = note->slot;
    const QPointer<quillo> window = note;
    bool goneInMenu = false;
    whenMenuOpens([&](QMenu *) {
        menuItem(*f.main, "menudel")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        goneInMenu = window.isNull();
    });
    // Through the note's window, as the window system hands a click in.
    QTest::mouseClick(note->windowHandle(), Qt::LeftButton, {}, bar(note)->mapTo(note, on(note, Part::Icon)));
    QVERIFY(goneInMenu);
    QVERIFY(f.t.state->notes.entry(slot)->deleted);
    QVERIFY(!f.main->menus().listquillos(slot));
}

void tst_captionbar::iconMenuCaptions_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("hasrung");
    QTest::addColumn<int>("reoccur");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<QString>("hide");
    QTest::newRow("no alarm") << 0 << true << 1 << "alarm..."
                              << "hide";
    QTest::newRow("once") << 0 << false << 0 << "alarm... (2026-12-24 / 18:00:00)"
                          << "hide";
    QTest::newRow("daily") << 0 << false << 1 << "alarm... (2026-12-24 / 18:00:00, d)"
                           << "hide";
    QTest::newRow("yearly") << 0 << false << 4 << "alarm... (2026-12-24 / 18:00:00, y)"
                            << "hide";
    QTest::newRow("beyond the table") << 0 << false << 5 << "alarm... (2026-12-24 / 18:00:00)"
                                      << "hide";
    QTest::newRow("German no alarm") << 1 << true << 0 << "Alarm..."
                                     << "unsichtbar";
    QTest::newRow("German daily") << 1 << false << 1 << "Alarm... (2026-12-24 / 18:00:00, t)"
                                  << "unsichtbar";
    QTest::newRow("German weekly") << 1 << false << 2 << "Alarm... (2026-12-24 / 18:00:00, w)"
                                   << "unsichtbar";
    QTest::newRow("German monthly") << 1 << false << 3 << "Alarm... (2026-12-24 / 18:00:00, m)"
                                    << "unsichtbar";
    QTest::newRow("German yearly") << 1 << false << 4 << "Alarm... (2026-12-24 / 18:00:00, j)"
                                   << "unsichtbar";
}

void tst_captionbar::iconMenuCaptions()
{
    QFETCH(int, language);
    QFETCH(bool, hasrung);
    QFETCH(int, reoccur);
    QFETCH(QString, alarm);
    QFETCH(QString, hide);
    Fixture f;
    f.t.state->settings.setLanguage(Language(language));
    f.main->loadlanguagedetails();
    quillo *note = f.newNote();
    // The other note's activation comes in before the icon is clicked.
    QVERIFY(QTest::qWaitForWindowActive(f.newNote()));
    note->setAlarm({dateValue(QDate(2026, 12, 24)), timeValue(QTime(18, 0)), 0, qint16(reoccur), hasrung});

    // Opened twice: the summary of the first opening does not pile up.
    for (int opening = 0; opening < 2; ++opening) {
        QStringList shown;
        whenMenuOpens([&](QMenu *menu) { shown = shownItems(menu); });
        clickOn(note, Part::Icon);
        QCOMPARE(f.t.state->activenote(), note->slot);
        QCOMPARE(shown.value(0), alarm);
        QCOMPARE(shown.value(4), hide);
    }
}

void tst_captionbar::rightClick_data()
{
    QTest::addColumn<bool>("onIcon"); // else on the bar beside the caption
    QTest::newRow("on the icon") << true;
    QTest::newRow("on the bar") << false;
}

// A right click on the bar opens the note's menu where it was clicked, as a title bar's
// does; on the icon it only makes the note the active one.
void tst_captionbar::rightClick()
{
    QFETCH(bool, onIcon);
    Fixture f;
    quillo *note = f.newNote();
    QVERIFY(QTest::qWaitForWindowActive(f.newNote()));
    const QPoint at = onIcon ? on(note, Part::Icon) : QPoint(60, 6);
    std::optional<QPoint> openedAt;
    whenMenuOpens([&](QMenu *menu) { openedAt = menu->pos(); });
    // The window system asks for the menu as the right button goes down.
    QTest::mousePress(bar(note), Qt::RightButton, {}, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, bar(note)->mapToGlobal(at));
    QApplication::sendEvent(bar(note), &request);
    QTest::mouseRelease(bar(note), Qt::RightButton, {}, at);
    QCOMPARE(f.t.state->activenote(), note->slot);
    if (onIcon) {
        QVERIFY(!openedAt);
        // The left button's menu ends the look for one.
        clickOn(note, Part::Icon);
        QVERIFY(openedAt);
    } else {
        QCOMPARE(openedAt, bar(note)->mapToGlobal(at));
    }
}

void tst_captionbar::keysOpenTheNoteMenu_data()
{
    QTest::addColumn<bool>("menuKey");  // else Shift+F10
    QTest::addColumn<bool>("fromText"); // else from a caption button
    QTest::newRow("Shift+F10 in the text") << false << true;
    QTest::newRow("menu key in the text") << true << true;
    QTest::newRow("Shift+F10 on a button") << false << false;
    QTest::newRow("menu key on a button") << true << false;
}

// The keys take the icon's own way: the note becomes the active note and its menu opens
// with the alarm summary.
void tst_captionbar::keysOpenTheNoteMenu()
{
    QFETCH(bool, menuKey);
    QFETCH(bool, fromText);
    Fixture f;
    quillo *note = f.newNote();
    QVERIFY(QTest::qWaitForWindowActive(f.newNote()));
    note->setAlarm({dateValue(QDate(2026, 12, 24)), timeValue(QTime(18, 0)), 0, 0, false});
    bar(note)->focusPart(Part::Roll);
    QWidget *target = fromText ? static_cast<QWidget *>(textOf(note)) : bar(note);

    QStringList shown;
    whenMenuOpens([&](QMenu *menu) { shown = shownItems(menu); });
    if (menuKey) {
        // The window system sends the menu key as a request for a menu from the keyboard.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &request);
    } else {
        QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier);
    }
    QCOMPARE(f.t.state->activenote(), note->slot);
    QCOMPARE(shown.value(0), "alarm... (2026-12-24 / 18:00:00)");
}

void tst_captionbar::captionButtonsFromTheKeyboard()
{
    Fixture f;
    f.t.state->settings.setConfirmDelete(true);
    quillo *note = f.newNote();
    note->setText(QStringLiteral("Buy milk"));
    note->show();
    QVERIFY(QTest::qWaitForWindowActive(note));
    textOf(note)->setFocus();
    QAccessibleInterface *caption = QAccessible::queryAccessibleInterface(bar(note));

    // Shift+Tab leaves the text for the caption's buttons, from the right.
    QTest::keyClick(textOf(note), Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(focusedOn(note, Part::Close));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(f.t.questions.asked.size(), 1); // asked to delete, answered No
    QVERIFY(!note->deletedflag);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(focusedOn(note, Part::Roll));
    const double open = note->heightTwips();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(note->heightTwips(), note->rolledHeight());
    // The keyboard stays on the roll button, which now rolls down.
    QVERIFY(focusedOn(note, Part::Roll));
    QCOMPARE(caption->focusChild()->text(QAccessible::Name), "roll down");
    QVERIFY(caption->focusChild()->state().focused);
    QVERIFY(caption->focusChild()->state().collapsed);
    QVERIFY(!caption->focusChild()->state().expanded);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(note->heightTwips(), open);
    QVERIFY(caption->focusChild()->state().expanded);
    QVERIFY(!caption->focusChild()->state().collapsed);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(focusedOn(note, Part::Icon));
    QPoint openedAt;
    whenMenuOpens([&](QMenu *menu) { openedAt = menu->pos(); });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Opened from the keyboard, the menu comes below the icon, not wherever the pointer is.
    const QRect icon = bar(note)->partRect(Part::Icon);
    QCOMPARE(openedAt, bar(note)->mapToGlobal(icon.topLeft() + QPoint(0, icon.height())));

    // Back from the menu on the icon, Tab walks the buttons the other way, then leaves the
    // bar for the text.
    QVERIFY(focusedOn(note, Part::Icon));
    for (const Part next : {Part::Roll, Part::Close}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(focusedOn(note, next));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), textOf(note));
    QVERIFY(!caption->focusChild());

    // Tab from before the bar comes in on the icon.
    textOf(note)->clearFocus();
    QTest::keyClick(note, Qt::Key_Tab);
    QVERIFY(focusedOn(note, Part::Icon));
}

// The dotted rectangle in the caption's text colour marks the button the keyboard is on,
// and no button while the focus is elsewhere.
void tst_captionbar::focusRectangleMarksTheFocusedButton()
{
    Fixture f;
    quillo *note = f.newNote();
    note->show();
    QVERIFY(QTest::qWaitForWindowActive(note));
    CaptionBar *caption = bar(note);
    textOf(note)->setFocus();
    const QImage unfocused = caption->grab().toImage();

    for (const Part focused : CaptionBar::buttons) {
        caption->focusPart(focused);
        const QImage shot = caption->grab().toImage();
        QSet<QRgb> changed;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) != unfocused.pixel(x, y)) {
                    QVERIFY(caption->partRect(focused).contains(x, y));
                    changed << shot.pixel(x, y);
                }
        QCOMPARE(changed, QSet<QRgb>{caption->textColor().rgb()});
    }
    textOf(note)->setFocus();
    QCOMPARE(caption->grab().toImage(), unfocused);
}

void tst_captionbar::captionButtonsForScreenReaders()
{
    Fixture f;
    f.t.state->settings.setConfirmDelete(false);
    quillo *note = f.newNote();
    note->setText(QStringLiteral("Buy milk"));
    QCOMPARE(QAccessible::queryAccessibleInterface(textOf(note))->text(QAccessible::Name), "Buy milk");

    // The names follow the language as it is switched, back and forth.
    ToolkitTexts language;
    QAccessibleInterface *caption = QAccessible::queryAccessibleInterface(bar(note));
    const QList<std::tuple<Part, QString, QString>> buttons{{Part::Icon, "note menu", "Quillo-Menü"},
                                                            {Part::Roll, "roll up", "aufrollen"},
                                                            {Part::Close, "close", "schließen"}};
    QCOMPARE(caption->childCount(), buttons.size());
    for (const Language shown : {Language::English, Language::German, Language::English}) {
        language.follow(shown);
        for (int index = 0; index < buttons.size(); ++index) {
            const auto &[part, english, german] = buttons[index];
            QAccessibleInterface *button = caption->child(index);
            QVERIFY(button);
            QCOMPARE(button->role(), QAccessible::Button);
            QTRY_COMPARE(button->text(QAccessible::Name), shown == Language::German ? german : english);
            QVERIFY(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
            QCOMPARE(button->parent(), caption);
            QCOMPARE(caption->indexOfChild(button), index);
            const QRect onBar = bar(note)->partRect(part);
            QCOMPARE(button->rect(), QRect(bar(note)->mapToGlobal(onBar.topLeft()), onBar.size()));
            QCOMPARE(caption->childAt(button->rect().center().x(), button->rect().center().y()), button);
        }
    }
    const double open = note->heightTwips();
    caption->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(note->heightTwips(), note->rolledHeight());
    QVERIFY(open > note->rolledHeight());

    // Closed by its button, the note takes its buttons' interfaces with it.
    QList<QAccessible::Id> ids;
    for (int index = 0; index < buttons.size(); ++index)
        ids << QAccessible::uniqueId(caption->child(index));
    const QPointer<quillo> window = note;
    caption->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
    for (const QAccessible::Id id : ids)
        QVERIFY(!QAccessible::accessibleInterface(id));
}

void tst_captionbar::captionTextReadsOnTheBar_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light, white on a light blue and on grey")
        << theme(QColor(61, 174, 233), Qt::white, QColor(160, 160, 160), Qt::white);
    QTest::newRow("light, dark grey on grey")
        << theme(QColor(48, 140, 198), Qt::white, QColor(128, 128, 128), QColor(64, 64, 64));
    QTest::newRow("dark, light grey on dark grey")
        << theme(QColor(61, 174, 233), QColor(252, 252, 252), QColor(30, 33, 36), QColor(64, 69, 75));
    QTest::newRow("dark, readable as it is")
        << theme(QColor(0, 0, 128), Qt::white, QColor(20, 20, 20), QColor(230, 230, 230));
}

void tst_captionbar::captionTextReadsOnTheBar()
{
    QFETCH(QPalette, palette);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(palette);
    Fixture f;
    quillo *note = f.newNote();
    note->show();
    QVERIFY(QTest::qWaitForWindowActive(note));
    const CaptionBar *caption = bar(note);
    QCOMPARE(caption->backColor(), palette.color(QPalette::Highlight));
    QVERIFY2(contrast(caption->textColor(), caption->backColor()) >= 4.5, "active");

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_COMPARE(caption->backColor(), palette.color(QPalette::Dark));
    QVERIFY2(contrast(caption->textColor(), caption->backColor()) >= 4.5, "inactive");
    QApplication::setPalette(before);
}

// The class is declared in a .cpp file, so the code moc generates for it has to be included at the
// end of the same file.
QUILLOS_TEST_MAIN(tst_captionbar)

#include "tst_captionbar.moc"
