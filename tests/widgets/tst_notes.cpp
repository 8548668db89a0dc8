/*
 * Checks where notes appear, how they take text and keys, and how windows, list entries, captions
 * and stored records stay in step. Tests that need the menus or the list use a Fixture, whose main
 * window follows its notes; some of the later ones build a quillo on a bare TestState and listen
 * to its NoteEvents. Tests of loading write records to the store, set the total and only then call
 * LoadNotes. Sizes are mostly given in twips and compared in whole pixels, and text is counted
 * with a line break as two characters, up to 2000.
 */
#include "core/notestore.h"
#include "core/settings.h"
#include "fixture.h"
#include "menuprobe.h"
#include "note/captionbar.h"
#include "note/livenotes.h"
#include "note/noteevents.h"
#include "note/notelook.h"
#include "note/notetext.h"
#include "note/quillo.h"
#include "platform/cursorblink.h"
#include "platform/screen.h"
#include "support/fakes.h"
#include "support/testmain.h"
#include "tray/frmmain.h"
#include "tray/loadnotes.h"
#include "tray/traymenus.h"

#include <QClipboard>
#include <QScrollBar>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QtTest>

namespace {

// Expected distances go through the same conversion as the notes themselves, so the checks do not
// depend on the screen's resolution.
int pixelsY(double twips)
{
    return twipsToPixelsY(twips);
}

} // namespace

class tst_notes : public QObject
{
    Q_OBJECT
private slots:
    void newNotesAreCentredAndCascade();
    void hiddenAndDeletedNotesStillPushNewOnesDown_data();
    void hiddenAndDeletedNotesStillPushNewOnesDown();
    void defaultSizeOnlyWhenBothAreSet_data();
    void defaultSizeOnlyWhenBothAreSet();
    void newNoteIsListedAndCounted();
    void listEntryShowsAndHides();
    void typedTextBecomesTheCaption();
    void cursorRestsWhenLeftAlone();
    void keyRulesAtTheLimit();
    void pasteIsCutAtTheLimit_data();
    void pasteIsCutAtTheLimit();
    void atSignIsNeverTyped();
    void rolledHeightIsTheMinimum();
    void textBeyondTheNoteCanBeScrolledTo();
    void activationFollowsOnTop();
    void closingOnlyHides();
    void storedNotesComeBack();
    void loadingToldToEndStopsWithNoNoteRefusingTheFocus();
    void noteListIsMadeWhenTheMenuOpens();
    void noteListMadeWhileAnAlarmWaitsDoesNotAct();
    void everyNoteStoredHiddenMeansShowAll();
    void notesStayWithinReachAsScreensComeAndGo();
    void noteAloneTellsWhatHappens();
    void hiddenNoteHoldsWhatABoxWould_data();
    void hiddenNoteHoldsWhatABoxWould();
    void hiddenNoteShowsWhatWasSetMeanwhile();
};

void tst_notes::newNotesAreCentredAndCascade()
{
    Fixture f;
    quillo *first = f.newNote();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred to the pixel: twips round to whole pixels on the way.
    QVERIFY(qAbs(first->geometry().center().x() - screen.center().x()) <= 1);
    // Half of an odd size and the rounding from twips can each shift the centre a little, so one
    // pixel either way is allowed.
    QVERIFY(qAbs(first->geometry().center().y() - screen.center().y()) <= 1);

    quillo *second = f.newNote();
    quillo *third = f.newNote();
    // Rounded once for each note and then doubled. At 15 twips a pixel 324 twips are 21.6 pixels,
    // and twice the rounded step need not equal 648 twips (43.2) rounded as a whole.
    const int step = pixelsY(324);
    QCOMPARE(second->y(), first->y() + step);
    QCOMPARE(third->y(), first->y() + 2 * step);
    // Notes step down only; the left edge stays the same.
    QCOMPARE(third->x(), first->x());
}

void tst_notes::hiddenAndDeletedNotesStillPushNewOnesDown_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::newRow("hidden") << false;
    QTest::newRow("deleted") << true; // its window gone
}

void tst_notes::hiddenAndDeletedNotesStillPushNewOnesDown()
{
    QFETCH(bool, deleted);
    Fixture f;
    f.t.state->settings.setConfirmDelete(false);
    quillo *first = f.newNote();
    // Read now, because in the second row the note is gone when the value is needed.
    const int top = first->y();
    if (deleted)
        first->unloadquillo();
    else
        first->setShown(false);
    // Objects given to deleteLater go only when such events are handled, so this makes sure the
    // window of the deleted note is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(quillo::at(*f.t.state, 1) == nullptr, deleted);
    // The step down must therefore come from something that outlasts the window: both a hidden and
    // a deleted note still count as one step.
    QCOMPARE(f.newNote()->y(), top + pixelsY(324));
}

void tst_notes::defaultSizeOnlyWhenBothAreSet_data()
{
    QTest::addColumn<QString>("defwidth");
    QTest::addColumn<int>("defheight");
    QTest::addColumn<QSize>("twips");
    QTest::newRow("both") << "3000" << 2000 << QSize(3000, 2000);
    // A zero stands for a size not set, and one missing half discards the other: the note gets
    // 2055 by 1425, not 3000 by 1425.
    QTest::newRow("width only") << "3000" << 0 << QSize(2055, 1425);
    QTest::newRow("height only") << "0" << 2000 << QSize(2055, 1425);
}

void tst_notes::defaultSizeOnlyWhenBothAreSet()
{
    QFETCH(QString, defwidth);
    QFETCH(int, defheight);
    QFETCH(QSize, twips);
    Fixture f;
    // Both are put in as stored text, and before the note is made, as the default size is applied
    // to new notes.
    f.t.state->settings.setStoredText("defwidth", defwidth);
    f.t.state->settings.setStoredText("defheight", QString::number(defheight));
    quillo *note = f.newNote();
    QCOMPARE(note->size(), QSize(twipsToPixelsX(twips.width()), twipsToPixelsY(twips.height())));
}

void tst_notes::newNoteIsListedAndCounted()
{
    Fixture f;
    // Entry 0 is the placeholder for an empty list; notes have slots from 1 on, so the two cannot
    // collide.
    QAction *placeholder = f.main->menus().listquillos(0);
    QVERIFY(placeholder->isVisible());
    quillo *note = f.newNote();
    QVERIFY(!placeholder->isVisible());
    QAction *entry = f.main->menus().listquillos(note->slot);
    QCOMPARE(entry->text(), "untitled");
    QVERIFY(entry->isChecked());
    QVERIFY(note->isVisible());
    QCOMPARE(note->captstr, "untitled");
    // A new note counts as having rung already, so today's date in its alarm sets nothing off.
    QVERIFY(note->alarm().hasrung);
    // The date comes from the Fixture's clock, which keeps the check independent of the real day.
    QCOMPARE(note->alarm().alarmdate, dateValue(f.t.clock.time.date()));

    f.newNote();
    f.newNote();
    QCOMPARE(f.main->findChild<QSystemTrayIcon *>()->toolTip(), "3 Quillos");
    QStringList shown;
    // The items are read while the menu is open, so the look is registered before the click that
    // opens it.
    whenMenuOpens([&](QMenu *menu) { shown = shownItems(menu); });
    f.main->trayCallback(frmmain::TrayClick::Right);
    // The notes begin at index 9 of the shown items, and equal captions still get an entry each.
    QCOMPARE(shown.mid(9, 3), QStringList({"untitled", "untitled", "untitled"}));
}

void tst_notes::listEntryShowsAndHides()
{
    Fixture f;
    quillo *a = f.newNote();
    quillo *b = f.newNote();
    QAction *hideall = menuItem(*f.main, "hideall");

    f.main->menus().listquillos(a->slot)->trigger();
    QVERIFY(!a->isVisible());
    QVERIFY(!f.main->menus().listquillos(a->slot)->isChecked());
    // The other note is still visible, so there is something left to hide.
    QCOMPARE(hideall->text(), "hide all");

    f.main->menus().listquillos(b->slot)->trigger();
    QVERIFY(!b->isVisible());
    // With the last visible note hidden, flag and caption turn over together, though "hide all"
    // itself was never used.
    QVERIFY(f.t.state->allhiddenflag);
    QCOMPARE(hideall->text(), "show all");

    f.main->menus().listquillos(a->slot)->trigger();
    QVERIFY(a->isVisible());
    QVERIFY(f.main->menus().listquillos(a->slot)->isChecked());
    // One visible note is enough to turn the caption back.
    QCOMPARE(hideall->text(), "hide all");

    // A new note while every other note is hidden is shown, so hide-all hides again.
    f.main->menus().listquillos(a->slot)->trigger();
    f.newNote();
    QCOMPARE(hideall->text(), "hide all");
}

void tst_notes::typedTextBecomesTheCaption()
{
    Fixture f;
    // The whole caption would be "Call Tom at five". Its first 12 characters are "Call Tom at "
    // with a space at the end; that space is dropped and three dots follow.
    f.t.state->settings.setCaptionSize(12);
    quillo *note = f.newNote();
    NoteText *text = textOf(note);
    QTest::keyClicks(text, "Call Tom");
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, "at five");
    QCOMPARE(note->text(), "Call Tom\r\nat five");
    QCOMPARE(note->captstr, "Call Tom at...");
    // List entry and window title must carry the same shortened caption as the note.
    QCOMPARE(f.main->menus().listquillos(note->slot)->text(), "Call Tom at...");
    QCOMPARE(note->windowTitle(), "Call Tom at...");

    // Shift+Enter breaks the line the same way.
    QTest::keyClick(text, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(note->text(), "Call Tom\r\nat five\r\n");
}

// Ten seconds after the last key or click the cursor stops blinking and is shown steady
// (a flash time of zero, which every text box follows); the next key or click sets it
// blinking again, for another ten seconds.
void tst_notes::cursorRestsWhenLeftAlone()
{
    Fixture f;
    QStyleHints *hints = QGuiApplication::styleHints();
    const int flashTime = hints->cursorFlashTime();
    // Needed for the rest: with a flash time of zero from the start, resting and blinking could
    // not be told apart.
    QVERIFY(flashTime > 0);
    NoteText *text = textOf(f.newNote());
    {
        // In a block of its own, so that its destructor has run before the last check.
        CursorBlink blink(nullptr);
        auto *rest = blink.findChild<QTimer *>("cursorrest");
        QCOMPARE(rest->interval(), 10000);
        QVERIFY(rest->isSingleShot() && rest->isActive());
        const std::function<void()> inputs[] = {
            [&] { QTest::keyClick(text, Qt::Key_A); },
            [&] { QTest::mouseClick(text->viewport(), Qt::LeftButton); },
        };
        for (const auto &input : inputs) {
            // Sends the timer's signal by name instead of waiting ten seconds.
            QVERIFY(QMetaObject::invokeMethod(rest, "timeout"));
            QCOMPARE(hints->cursorFlashTime(), 0);
            // A signal sent by hand leaves the timer running. Stopping it gives the state after a
            // real timeout, so an active timer further down proves that the input started it
            // again.
            rest->stop();
            input();
            QCOMPARE(hints->cursorFlashTime(), flashTime);
            QVERIFY(rest->isActive());
        }
        // Leaves the cursor at rest on purpose, so the destructor has something to restore.
        QVERIFY(QMetaObject::invokeMethod(rest, "timeout"));
    }
    // Gone, it leaves the desktop's blinking as it found it.
    QCOMPARE(hints->cursorFlashTime(), flashTime);
}

void tst_notes::keyRulesAtTheLimit()
{
    Fixture f;
    quillo *note = f.newNote();
    NoteText *text = textOf(note);
    // One character short of the limit of 2000.
    note->setText(QString(1999, 'x'));
    text->moveCursor(QTextCursor::End);

    QTest::keyClick(text, Qt::Key_Return); // a break takes two characters, one is left
    QCOMPARE(text->crlfLength(), 1999);
    QCOMPARE(f.t.sound.beeps, 1);
    QTest::keyClick(text, 'y');
    QCOMPARE(text->crlfLength(), 2000);

    // At the limit these keys are refused even with the whole text selected, where typing would
    // shorten it, and copying and cutting are refused as well. Five refusals bring the beeps from
    // 1 to 6.
    for (auto [key, modifiers] : {std::pair{Qt::Key_Z, Qt::NoModifier},
                                  {Qt::Key_Return, Qt::NoModifier},
                                  {Qt::Key_V, Qt::ControlModifier},
                                  {Qt::Key_C, Qt::ControlModifier},
                                  {Qt::Key_X, Qt::ControlModifier}}) {
        text->selectAll();
        QTest::keyClick(text, key, modifiers);
    }
    QCOMPARE(text->crlfLength(), 2000);
    QCOMPARE(f.t.sound.beeps, 6);

    // Letters typed with Alt are letters all the same.
    text->moveCursor(QTextCursor::End);
    // The text is sent along explicitly, so that the event carries a letter in spite of Alt.
    QTest::sendKeyEvent(QTest::Click, text, Qt::Key_Q, QStringLiteral("q"), Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Click, text, Qt::Key_Z, QStringLiteral("z"), Qt::AltModifier | Qt::ControlModifier);
    QCOMPARE(text->crlfLength(), 2000);
    QCOMPARE(f.t.sound.beeps, 8);

    // Puts the cursor at the end without a selection; otherwise Delete would take away more than
    // one character.
    text->moveCursor(QTextCursor::End);
    QTest::keyClick(text, Qt::Key_Left); // no character: keys still move
    // The cursor is now in front of the last character, which Delete removes; Backspace then
    // removes the one before it. Neither beeps, as neither adds text.
    QTest::keyClick(text, Qt::Key_Delete);
    QCOMPARE(text->crlfLength(), 1999);
    QTest::keyClick(text, Qt::Key_Backspace);
    QCOMPARE(text->crlfLength(), 1998);
    QCOMPARE(f.t.sound.beeps, 8);

    // Nor can an input method go beyond the limit.
    QInputMethodEvent composed;
    // Three characters for two free places: the first two go in, filling the note to 2000, and the
    // loss of the third gives one beep.
    composed.setCommitString(QStringLiteral("abc"));
    QApplication::sendEvent(text, &composed);
    QCOMPARE(text->crlfLength(), 2000);
    QCOMPARE(f.t.sound.beeps, 9);
}

void tst_notes::pasteIsCutAtTheLimit_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("tail");
    // Five places are free, so five of the eight characters go in.
    QTest::newRow("plain") << 1995 << "abcdefgh"
                           << "abcde";
    // After "abcd" one place is left, but a break needs two. The break is left out whole and so is
    // everything after it.
    QTest::newRow("break does not split") << 1995 << "abcd\nef"
                                          << "abcd";
    // The emoji takes two UTF-16 units and only one place is left after "a". The b would fit, but
    // nothing is taken from beyond the cut.
    QTest::newRow("emoji does not split") << 1998 << "a😀b"
                                          << "a";
    // 4 << 20 is 4194304 characters, of which an empty note takes the first 2000.
    QTest::newRow("megabytes") << 0 << QString(4 << 20, 'm') << QString(2000, 'm');
}

void tst_notes::pasteIsCutAtTheLimit()
{
    QFETCH(int, before);
    QFETCH(QString, pasted);
    QFETCH(QString, tail);
    Fixture f;
    quillo *note = f.newNote();
    NoteText *text = textOf(note);
    note->setText(QString(before, '-'));
    text->moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(pasted);
    text->paste();
    QCOMPARE(note->text(), QString(before, '-') + tail);
}

void tst_notes::atSignIsNeverTyped()
{
    Fixture f;
    quillo *note = f.newNote();
    NoteText *text = textOf(note);
    // The sign is dropped and the letters around it stay, which gives "mehome".
    QTest::keyClicks(text, "me@home");
    // However the keyboard makes it: with Alt, or with AltGr as German keyboards do.
    QTest::sendKeyEvent(QTest::Click, text, Qt::Key_2, QStringLiteral("@"), Qt::AltModifier | Qt::ShiftModifier);
    QTest::sendKeyEvent(QTest::Click, text, Qt::Key_Q, QStringLiteral("@"), Qt::GroupSwitchModifier);
    QInputMethodEvent composed;
    // From an input method only the signs are taken out: the x in the middle arrives and makes the
    // text "mehomex".
    composed.setCommitString(QStringLiteral("@x@"));
    QApplication::sendEvent(text, &composed);
    QCOMPARE(note->text(), "mehomex");
    // Dropping the sign is silent, unlike a refusal at the limit.
    QCOMPARE(f.t.sound.beeps, 0);
}

void tst_notes::rolledHeightIsTheMinimum()
{
    Fixture f;
    quillo *note = f.newNote();
    using Part = CaptionBar::Part;
    const auto *bar = note->findChild<CaptionBar *>("picCaption");
    QCOMPARE(bar->glyph(Part::Roll), CaptionGlyph::RollUp);

    // Less than the minimum, so the note takes its rolled height instead.
    note->setHeightTwips(100);
    QCOMPARE(note->heightTwips(), note->rolledHeight());
    // The rolled height is 270 twips plus 8 pixels; at 96 dpi that is 18 + 8 = 26 pixels.
    QCOMPARE(note->height(), pixelsY(270) + 8);
    // The glyph follows the height alone: no button was pressed to roll the note up.
    QCOMPARE(bar->glyph(Part::Roll), CaptionGlyph::RollDown);

    note->setHeightTwips(1425);
    QCOMPARE(bar->glyph(Part::Roll), CaptionGlyph::RollUp);

    // The buttons follow the right edge.
    QCOMPARE(bar->partRect(Part::Close).x(), bar->width() - 18);
    QCOMPARE(bar->partRect(Part::Roll).x(), bar->width() - 36);
    // The bar's width is read anew afterwards, so the same distance of 18 shows that the button
    // moved along with the edge.
    note->setWidthTwips(4000);
    QCOMPARE(bar->partRect(Part::Close).x(), bar->width() - 18);
}

void tst_notes::textBeyondTheNoteCanBeScrolledTo()
{
    Fixture f;
    quillo *note = f.newNote(QStringLiteral("Buy milk"));
    note->show();
    // Until the window is really up, the visibility of a scroll bar says nothing about the text.
    QVERIFY(QTest::qWaitForWindowExposed(note));
    auto *text = note->findChild<NoteText *>("txtquillo");
    QVERIFY(!text->verticalScrollBar()->isVisible());
    note->setText(QStringList(40, QStringLiteral("a line")).join(QStringLiteral("\r\n")));
    // The bar appears only after the text has been laid out, which may take a turn of the event
    // loop, so the check is repeated until it holds.
    QTRY_VERIFY(text->verticalScrollBar()->isVisible());
    // A long line wraps: never a bar across.
    QVERIFY(!text->horizontalScrollBar()->isVisible());
}

void tst_notes::activationFollowsOnTop()
{
    Fixture f;
    quillo *plain = f.newNote();
    quillo *onTop = f.newNote();
    // Set directly and not by the command, so nothing has passed it on yet: activation has to
    // bring caption and window flag in line with it.
    onTop->topme = true;
    QAction *topit = menuItem(*f.main, "topit");

    onTop->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(onTop));
    QCOMPARE(topit->text(), "not on top");
    QCOMPARE(f.t.state->activenote(), onTop->slot);
    QVERIFY(onTop->windowFlags() & Qt::WindowStaysOnTopHint);

    // Going to the other note must turn the caption back, as the one item serves whichever note is
    // active.
    plain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(plain));
    QCOMPARE(topit->text(), "set on top");
    QCOMPARE(f.t.state->activenote(), plain->slot);
}

void tst_notes::closingOnlyHides()
{
    Fixture f;
    quillo *note = f.newNote();
    note->setText("keep me");
    // The key event goes straight to the text box and past the desktop, so it is the program's own
    // handling of Alt+F4 that is tested.
    QTest::keyClick(textOf(note), Qt::Key_F4, Qt::AltModifier);
    QVERIFY(!note->isVisible());
    QVERIFY(!f.main->menus().listquillos(note->slot)->isChecked());
    // Hidden is not deleted: the list entry can bring the note back with its text, as the next
    // lines show.
    QVERIFY(!note->deletedflag);

    f.main->menus().listquillos(note->slot)->trigger();
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), "keep me");

    // F4 alone, or with Ctrl, does nothing.
    QTest::keyClick(textOf(note), Qt::Key_F4, Qt::ControlModifier);
    QVERIFY(note->isVisible());
}

void tst_notes::loadingToldToEndStopsWithNoNoteRefusingTheFocus()
{
    Fixture f;
    NoteRecord shown;
    shown.text = "shown";
    shown.visible = true;
    for (int slot = 1; slot <= 3; ++slot)
        writeNote(*f.t.store, slot, shown);
    // Loading goes by this total, so writing the records alone would not be enough.
    f.t.state->notes.setTotal(3);

    // The question is answered with no for the first and second note and with yes before the
    // third. Two notes are loaded and LoadNotes returns false.
    int asked = 0;
    f.t.state->phase = AppState::Phase::Loading;
    // Asked before each note: the end comes before the third.
    QVERIFY(!LoadNotes(*f.t.state, *f.main, [&asked] { return ++asked == 3; }));
    f.t.state->phase = AppState::Phase::Running;
    for (int slot = 1; slot <= 2; ++slot) {
        const quillo *note = quillo::at(*f.t.state, slot);
        QVERIFY(note && note->isVisible());
        // Notes come up refusing the focus while loading goes on. An early end must lift that too,
        // or the two that are up could not be typed into.
        QVERIFY(!(note->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus));
    }
    QVERIFY(!quillo::at(*f.t.state, 3));
}

void tst_notes::storedNotesComeBack()
{
    Fixture f;
    NoteRecord shown;
    shown.text = "first\r\nline";
    shown.left = 1500;
    shown.top = 3000;
    // A note stored rolled up: 390 twips are 26 pixels at 96 dpi, the rolled height, while
    // oldheight keeps the size to unroll to.
    shown.height = 390;
    shown.oldheight = 1425;
    shown.width = 3000;
    shown.visible = true;
    NoteRecord hidden;
    hidden.visible = false;
    hidden.ontop = true;
    writeNote(*f.t.store, 1, shown);
    writeNote(*f.t.store, 2, hidden);
    f.t.state->notes.setTotal(2);

    // The phase is set around the call by hand, as LoadNotes is called directly here and not by
    // the program's start.
    f.t.state->phase = AppState::Phase::Loading;
    LoadNotes(*f.t.state, *f.main);
    f.t.state->phase = AppState::Phase::Running;
    quillo *one = quillo::at(*f.t.state, 1);
    quillo *two = quillo::at(*f.t.state, 2);
    QVERIFY(one && two);
    QCOMPARE(one->text(), "first\r\nline");
    // At 96 dpi this is the point (100, 200).
    QCOMPARE(one->pos(), QPoint(twipsToPixelsX(1500), twipsToPixelsY(3000)));
    QCOMPARE(one->heightTwips(), one->rolledHeight());
    QCOMPARE(one->ioldheight, 1425);
    QVERIFY(one->isVisible());
    // It came up refusing the focus, and takes it again once the notes are all up.
    QVERIFY(!(one->windowFlags() & Qt::WindowDoesNotAcceptFocus));
    QVERIFY(!(one->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus));
    // The line break becomes a single space in the caption.
    QCOMPARE(f.main->menus().listquillos(1)->text(), "first line");
    QVERIFY(f.main->menus().listquillos(1)->isChecked());

    QVERIFY(!two->isVisible());
    QVERIFY(two->topme);
    QVERIFY(!f.main->menus().listquillos(2)->isChecked());
    QCOMPARE(two->captstr, "untitled");
    QCOMPARE(f.main->menus().listquillos(2)->text(), "untitled");

    QVERIFY(!f.main->menus().listquillos(0)->isVisible());
    // The note that is shown becomes the active one; the hidden one does not take its place.
    QCOMPARE(f.t.state->activenote(), 1);
    QVERIFY(!f.t.state->allhiddenflag);
}

// The list costs nothing until the menu opens; from then on it follows the notes.
void tst_notes::noteListIsMadeWhenTheMenuOpens()
{
    Fixture f;
    int slot = 0;
    for (const char *text : {"alpha", "beta", "gamma"}) {
        NoteRecord record;
        record.text = QString::fromLatin1(text);
        // One hidden note among the three, so the check marks read later have to differ.
        record.visible = record.text != "beta";
        record.hasrung = true;
        writeNote(*f.t.store, ++slot, record);
    }
    f.t.state->notes.setTotal(slot);
    f.t.state->phase = AppState::Phase::Loading;
    LoadNotes(*f.t.state, *f.main);
    f.t.state->phase = AppState::Phase::Running;
    // Discarded before the list exists, so no entry may be made for it when the menu opens.
    quillo::at(*f.t.state, 1)->discard();
    // Finds the entries by object name. The first digit has to be 1 to 9, which leaves out the
    // placeholder, entry 0.
    const auto entries = [&f] {
        return f.main->findChildren<QAction *>(QRegularExpression(QStringLiteral("^listquillos\\([1-9]")));
    };
    QVERIFY(entries().isEmpty());

    QStringList shown;
    QList<bool> checks;
    // Both the items and the marks are taken while the menu is open, the moment by which the
    // entries must exist.
    whenMenuOpens([&](QMenu *menu) {
        shown = shownItems(menu);
        for (const QAction *entry : entries())
            checks << entry->isChecked();
    });
    f.main->trayCallback(frmmain::TrayClick::Right);
    // The notes stand between two separators: "alpha" is missing and the others keep the order of
    // their slots.
    QCOMPARE(shown.mid(8, 4), QStringList({"-", "beta", "gamma", "-"}));
    QCOMPARE(checks, QList<bool>({false, true}));

    // From here on the menu is not opened again: text, check mark and the new note must reach the
    // list by themselves.
    quillo::at(*f.t.state, 2)->setText("beta two");
    quillo::at(*f.t.state, 3)->setShown(false);
    quillo *added = f.newNote();
    QCOMPARE(f.main->menus().listquillos(2)->text(), "beta two");
    QVERIFY(!f.main->menus().listquillos(3)->isChecked());
    QVERIFY(f.main->menus().listquillos(added->slot)->isChecked());
    quillo::at(*f.t.state, 2)->discard();
    quillo::at(*f.t.state, 3)->discard();
    added->discard();
    QVERIFY(entries().isEmpty());
    // With the last entry gone the placeholder comes back.
    QVERIFY(f.main->menus().listquillos(0)->isVisible());
}

// A tray host shows the menu itself, also while an alarm waits for its OK.
void tst_notes::noteListMadeWhileAnAlarmWaitsDoesNotAct()
{
    Fixture f;
    quillo *note = f.newNote();
    // Lives to the end of the test; while it does, the state counts as having an alarm window up.
    AppState::AlarmWindowUp ringing(*f.t.state);
    // Sent directly, as when a tray host opens the menu without going through trayCallback.
    emit f.main->menus().trayMenu()->aboutToShow();
    // The entry is made only now, with the alarm already waiting, so it has to be disabled from
    // the start.
    QVERIFY(!f.main->menus().listquillos(note->slot)->isEnabled());
}

void tst_notes::everyNoteStoredHiddenMeansShowAll()
{
    Fixture f;
    // Set before loading, so the caption that LoadNotes leaves behind has to come in the language
    // chosen.
    f.t.state->settings.setLanguage(Language::German);
    f.main->loadlanguagedetails();
    NoteRecord hidden;
    hidden.visible = false;
    writeNote(*f.t.store, 1, hidden);
    f.t.state->notes.setTotal(1);
    LoadNotes(*f.t.state, *f.main);
    QVERIFY(f.t.state->allhiddenflag);
    QCOMPARE(menuItem(*f.main, "hideall")->text(), "alle anzeigen");
}

// The notes of a second monitor that was unplugged while the program was off come onto the
// one screen there is (the offscreen platform's), and go over when it is plugged in again;
// unplugged once more, they come back, where the first screen's panel lets them. What is
// stored stays where the user put them, unless the user moves them meanwhile.
void tst_notes::notesStayWithinReachAsScreensComeAndGo()
{
    Fixture f;
    // In pixels. The x values all lie beyond 1280, where the second of the two screens used below
    // begins.
    const QList<QPoint> places{{1500, 300}, {2000, 700}, {1300, 100}};
    for (int slot = 1; slot <= places.size(); ++slot) {
        NoteRecord record;
        // A whole number of pixels turned into twips, so converting back gives the same pixels.
        record.left = places[slot - 1].x() * twipsPerPixelX();
        record.top = places[slot - 1].y() * twipsPerPixelY();
        // The second note is hidden: it must be brought over and back like the visible ones.
        record.visible = slot != 2;
        writeNote(*f.t.store, slot, record);
    }
    f.t.state->notes.setTotal(int(places.size()));
    LoadNotes(*f.t.state, *f.main);
    const auto at = [&f](int slot) { return quillo::at(*f.t.state, slot)->geometry().topLeft(); };
    // Reads the place from the record, which may differ from where the window stands at the
    // moment.
    const auto stored = [&f](int slot) {
        const NoteRecord record = quillo::at(*f.t.state, slot)->record();
        return QPoint(twipsToPixelsX(*record.left), twipsToPixelsY(*record.top));
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int width = quillo::at(*f.t.state, 1)->width();
    // QRect::right() is the last column inside, hence the + 1: the note ends flush with the
    // screen's edge. Its height of 300 already fits and stays.
    QTRY_COMPARE(at(1), QPoint(screen.right() + 1 - width, 300));
    QCOMPARE(stored(1), places[0]);

    // The first screen's usable area begins at 30, leaving room for a panel; the second adjoins it
    // at 1280.
    const QRect first(0, 30, 1280, 770), second(1280, 0, 1280, 800);
    keepNotesReachable(*f.t.state, {first, second});
    for (int slot = 1; slot <= places.size(); ++slot)
        QTRY_COMPARE(at(slot), places[slot - 1]);

    // Without the second screen the windows go to the right edge, 1280 less their width, while the
    // records keep the old places.
    keepNotesReachable(*f.t.state, {first});
    QTRY_COMPARE(at(1), QPoint(1280 - width, 300));
    QTRY_COMPARE(at(2), QPoint(1280 - width, 700));
    QCOMPARE(stored(2), places[1]);

    // The user drags a note that was brought over: where it is dropped is its own.
    QWidget *bar = quillo::at(*f.t.state, 3)->findChild<CaptionBar *>("picCaption");
    // The middle of the bar, away from the buttons at its right end, so that the press drags the
    // note.
    const QPoint grip(bar->width() / 2, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip + QPoint(-100, 50));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(-100, 50));
    // The note stood at 1280 less its width and at 100; a drag by -100 and 50 leads to 1180 less
    // its width and 150.
    QTRY_COMPARE(at(3), QPoint(1180 - width, 150));
    // Now window and record agree: the drag replaced the stored place, which being moved for a
    // missing screen had not done.
    QCOMPARE(stored(3), at(3));

    keepNotesReachable(*f.t.state, {first, second});
    QTRY_COMPARE(at(1), places[0]);
    QTRY_COMPARE(at(2), places[1]);
    // The other two go back to their stored places, but this one stays, because its stored place
    // is the new one.
    QCOMPARE(at(3), QPoint(1180 - width, 150));
}

// A note needs no main window: it tells what happens to it, whoever listens.
void tst_notes::noteAloneTellsWhatHappens()
{
    TestState t;
    t.state->settings.setConfirmDelete(false);
    NoteEvents events;
    quillo note(*t.state, events, 7);
    // The spies come after the note is made, so they count only what the calls below cause.
    QSignalSpy captions(&events, &NoteEvents::captionChanged);
    QSignalSpy shown(&events, &NoteEvents::shownChanged);
    QSignalSpy deleted(&events, &NoteEvents::deleted);

    note.setText("Call Tom");
    note.setShown(true);
    note.unloadquillo();
    note.unloadquillo(); // a deleted note is not deleted again

    // One call, one signal, each with the note's slot first. Deleting a visible note also reports
    // it as hidden, and the second deletion adds nothing.
    QCOMPARE(captions, QList<QList<QVariant>>({{7, "Call Tom"}}));
    QCOMPARE(shown, QList<QList<QVariant>>({{7, true}, {7, false}}));
    QCOMPARE(deleted, QList<QList<QVariant>>({{7}}));
    // Counting it is for whoever keeps the note table, where it has no slot.
    QCOMPARE(t.state->notes.deletedcount(), 0);
}

void tst_notes::hiddenNoteHoldsWhatABoxWould_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("held"); // what the note gives back
    // The null character is added as a QChar, because a string literal would end at it.
    const QString controls = QString("a\tb") + QChar(0) + QChar(7);
    // The first half of a surrogate pair without its second; it must be kept and not replaced.
    const QString loneSurrogate = QString("a") + QChar(0xD800) + QString("b");
    QTest::newRow("line breaks of every kind")
        << QString("a\rb\nc\r\nd\u2028e\u2029f") << QString("a\r\nb\r\nc\r\nd\r\ne\r\nf");
    // Every character a note holds comes back as it was, a no-break space too.
    QTest::newRow("no-break spaces") << QString("10\u00A0km, 1\u202F000") << QString("10\u00A0km, 1\u202F000");
    QTest::newRow("joiners, marks and a pair")
        << QString::fromUtf8("e\u0301 \u00AD\u200D\u200F\uFEFF \xF0\x9F\x98\x80")
        << QString::fromUtf8("e\u0301 \u00AD\u200D\u200F\uFEFF \xF0\x9F\x98\x80");
    // QTextDocument uses these two code points internally to mark the edges of frames, and a text
    // box gives them back as line breaks; a hidden note has to do the same.
    QTest::newRow("frame marks") << QString("a\uFDD0b\uFDD1c") << QString("a\r\nb\r\nc");
    QTest::newRow("control characters") << controls << controls;
    QTest::newRow("lone surrogate") << loneSurrogate << loneSurrogate;
    QTest::newRow("beyond the limit") << QString(2100, 'x') << QString(2000, 'x');
    // One place is left and the break needs two, so it is dropped whole, together with the y
    // behind it.
    QTest::newRow("break across the limit") << QString(1999, 'x') + "\r\ny" << QString(1999, 'x');
    QTest::newRow("pair across the limit")
        << QString(1999, 'x') + QString::fromUtf8("\xF0\x9F\x98\x80") << QString(1999, 'x');
}

// A hidden note has no text box until it shows; it must give back what a box would.
void tst_notes::hiddenNoteHoldsWhatABoxWould()
{
    QFETCH(QString, text);
    QFETCH(QString, held);
    TestState t;
    NoteEvents events;
    // The pattern to compare with: shown before its text is set, so the text goes through a real
    // box.
    quillo shown(*t.state, events, 1);
    shown.setShown(true);
    shown.setText(text);
    quillo hidden(*t.state, events, 2);
    hidden.setText(text);

    // Held against the fixed value first; two notes that were wrong in the same way would still
    // agree with each other.
    QCOMPARE(shown.text(), held);
    QCOMPARE(hidden.text(), shown.text());
    QCOMPARE(hidden.captstr, shown.captstr);
    // Now the box is made from the text held so far, and filling it must not change that text.
    hidden.setShown(true);
    QCOMPARE(hidden.text(), shown.text());
    QCOMPARE(textOf(&hidden)->accessibleName(), shown.captstr);
}

void tst_notes::hiddenNoteShowsWhatWasSetMeanwhile()
{
    TestState t;
    t.state->settings.setFont("Serif");
    t.state->settings.setFontSize("17");
    t.state->settings.setBackColor(2);
    NoteEvents events;
    quillo note(*t.state, events, 1);
    note.applyLook(NoteLook().with(t.state->settings));
    note.setText("Milk");
    // Differs from the text on purpose, so the bar cannot pass by taking its caption from "Milk".
    note.printCaption("Einkauf");
    note.setHeightTwips(note.rolledHeight());
    // There is no box yet, so everything set above has to be remembered by the note itself.
    QVERIFY(!textOf(&note));

    note.setShown(true);
    QCOMPARE(textOf(&note)->toPlainText(), "Milk");
    // The size was stored as the text "17" and has to reach the box as a number.
    QCOMPARE(textOf(&note)->font().pointSizeF(), 17.0);
    QCOMPARE(textOf(&note)->palette().color(QPalette::Base), note.textPalette().color(QPalette::Base));
    QCOMPARE(note.findChild<CaptionBar *>()->caption(), "Einkauf");
    QCOMPARE(note.findChild<CaptionBar *>()->glyph(CaptionBar::Part::Roll), CaptionGlyph::RollDown);
    // A widget has the focus only in an active window. If the window is not active, it is enough
    // that the box is the one to get the focus.
    QVERIFY(textOf(&note)->hasFocus() || textOf(&note) == note.focusWidget());
}

QUILLOS_TEST_MAIN(tst_notes)
#include "tst_notes.moc"
