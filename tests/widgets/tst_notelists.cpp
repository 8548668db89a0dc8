#include "fixture.h"
#include "menuprobe.h"
#include "note/notetext.h"
#include "note/quillo.h"
#include "support/testmain.h"

#include <QDesktopServices>
#include <QTextBlock>
#include <QtTest>

// Takes the addresses the desktop is asked to open, in place of the desktop.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    OpenedUrls()
    {
        for (const char *scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~OpenedUrls() override
    {
        for (const char *scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

class tst_notelists : public QObject
{
    Q_OBJECT
private slots:
    void enterGoesOnWithAList();
    void boxesTickByKeyAndClick();
    void linksOpenOnlyWhenAskedTo();
    void linkMenuInBothLanguages();
};

namespace {

// A shown note holding text, with the box of its text.
NoteText *shownText(Fixture &f, const QString &text)
{
    quillo *note = f.newNote(text);
    note->setWidthTwips(5000);
    note->show();
    if (!QTest::qWaitForWindowExposed(note))
        return nullptr;
    return textOf(note);
}

// The middle of the character at a position of the text, in the viewport.
QPoint pointOn(NoteText *text, int position)
{
    QTextCursor cursor(text->document());
    cursor.setPosition(position);
    const QRect before = text->cursorRect(cursor);
    cursor.setPosition(position + 1);
    const QRect after = text->cursorRect(cursor);
    return {(before.left() + after.left()) / 2, before.center().y()};
}

void placeCursor(NoteText *text, int position)
{
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(position);
    text->setTextCursor(cursor);
}

} // namespace

void tst_notelists::enterGoesOnWithAList()
{
    Fixture f;
    NoteText *text = shownText(f, {});
    QVERIFY(text);
    QTest::keyClicks(text, "- Milk");
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, "Eggs");
    QTest::keyClick(text, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(text->crlfText(), "- Milk\r\n- Eggs\r\n- ");
    // Enter on the empty item ends the list; the next Enter only breaks the line.
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(text->crlfText(), "- Milk\r\n- Eggs\r\n\r\n");

    // A ticked box goes on with an empty one; undo takes the new item away at once, and
    // Shift+Enter breaks the line as it is.
    text->setCrlfText(QStringLiteral("  [x] Milk"));
    text->moveCursor(QTextCursor::End);
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(text->crlfText(), "  [x] Milk\r\n  [ ] ");
    text->undo();
    QCOMPARE(text->crlfText(), "  [x] Milk");
    QTest::keyClick(text, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(text->crlfText(), "  [x] Milk\r\n");

    // Near the limit a new item that does not fit leaves a plain break.
    const QString nearlyFull = QString(1990, 'x') + QStringLiteral("\r\n- Milk");
    QCOMPARE(nearlyFull.size(), 1998);
    text->setCrlfText(nearlyFull);
    text->moveCursor(QTextCursor::End);
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(text->crlfText(), nearlyFull + "\r\n");
    QCOMPARE(f.t.sound.beeps, 0);
}

void tst_notelists::boxesTickByKeyAndClick()
{
    Fixture f;
    const QString list = QStringLiteral("[ ] Milk\r\nEggs\r\n  [x] Bread");
    NoteText *text = shownText(f, list);
    QVERIFY(text);
    quillo *note = quillo::at(*f.t.state, 1);

    // The hand shows where a click ticks (before any Ctrl: the last key's modifiers stay
    // with the mouse here).
    QTest::mouseMove(text->viewport(), pointOn(text, 1));
    QCOMPARE(text->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(text->viewport(), pointOn(text, 5));
    QCOMPARE(text->viewport()->cursor().shape(), Qt::IBeamCursor);

    const QString unticked = QStringLiteral("[ ] Milk\r\nEggs\r\n  [ ] Bread");
    const QString ticked = QStringLiteral("[x] Milk\r\nEggs\r\n  [ ] Bread");
    placeCursor(text, text->document()->findBlockByNumber(2).position() + 8);
    QTest::keyClick(text, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(note->text(), unticked);
    // A line without a box stays as it is.
    placeCursor(text, text->document()->findBlockByNumber(1).position());
    QTest::keyClick(text, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(note->text(), unticked);

    // A click on the box, or on the space after it, ticks it and leaves the cursor be; a
    // click on its text only places the cursor.
    const int cursorBefore = text->textCursor().position();
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, pointOn(text, 1));
    QCOMPARE(note->text(), ticked);
    QCOMPARE(text->textCursor().position(), cursorBefore);
    QCOMPARE(note->captstr, "[x] Milk Eggs   [ ] Bread");
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, pointOn(text, 3));
    QCOMPARE(note->text(), unticked);
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, pointOn(text, 5));
    QCOMPARE(note->text(), unticked);
    QCOMPARE(text->textCursor().position(), 5);

    // The second click of a double click is a click too, not a word chosen.
    QMouseEvent second(QEvent::MouseButtonDblClick, pointOn(text, 0), text->viewport()->mapToGlobal(pointOn(text, 0)),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(text->viewport(), &second);
    QCOMPARE(note->text(), ticked);
    QVERIFY(!text->textCursor().hasSelection());

    // Each tick is a step of its own to undo.
    text->undo();
    QCOMPARE(note->text(), unticked);

    // A tick changes no length: a full note ticks all the same.
    const QString full = QStringLiteral("[ ] ") + QString(1996, 'x');
    note->setText(full);
    placeCursor(text, 0);
    QTest::keyClick(text, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(note->text(), "[x] " + QString(1996, 'x'));
    QCOMPARE(f.t.sound.beeps, 0);
}

void tst_notelists::linksOpenOnlyWhenAskedTo()
{
    Fixture f;
    OpenedUrls opened;
    const QString shown = QStringLiteral("Ticket: https://example.org/t?id=7, or mail a@example.org");
    NoteText *text = shownText(f, shown);
    QVERIFY(text);
    const auto at = [&shown](const char *what) { return static_cast<int>(shown.indexOf(QLatin1String(what))); };

    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, pointOn(text, at("example.org/t")));
    QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::ControlModifier, pointOn(text, at("Ticket")));
    QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::ControlModifier, pointOn(text, at(", or")));
    QCOMPARE(opened.urls, QList<QUrl>());

    QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::ControlModifier, pointOn(text, at("example.org/t")));
    QCOMPARE(opened.urls, QList<QUrl>{QUrl("https://example.org/t?id=7")});

    // From the keyboard, with the cursor on the address or just after it; elsewhere
    // Ctrl+Enter breaks the line as it always did.
    placeCursor(text, static_cast<int>(shown.size()));
    QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(opened.urls.value(1), QUrl("mailto:a@example.org"));
    QCOMPARE(text->crlfText(), shown);
    placeCursor(text, 0);
    QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(opened.urls.size(), 2);
    QCOMPARE(text->crlfText(), "\r\n" + shown);

    // A full note still opens its links.
    const QString full = shown + QString(2000 - shown.size(), u'x');
    text->setCrlfText(full);
    placeCursor(text, at("example.org/t"));
    QTest::keyClick(text, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(opened.urls.size(), 3);
    QCOMPARE(text->crlfText(), full);
    QCOMPARE(f.t.sound.beeps, 0);

    // Ctrl+click soon after a click comes as the second click of a double click.
    const QPoint onLink = pointOn(text, at("example.org/t"));
    QMouseEvent second(QEvent::MouseButtonDblClick, onLink, text->viewport()->mapToGlobal(onLink), Qt::LeftButton,
                       Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(text->viewport(), &second);
    QCOMPARE(opened.urls.size(), 4);
    QVERIFY(!text->textCursor().hasSelection());
}

void tst_notelists::linkMenuInBothLanguages()
{
    for (auto [language, caption] : {std::pair{Language::English, "open link"}, {Language::German, "Link öffnen"}}) {
        Fixture f(language);
        OpenedUrls opened;
        NoteText *text = shownText(f, QStringLiteral("See www.example.org now"));
        QVERIFY(text);
        const auto askMenu = [text](int position) {
            const QPoint point = pointOn(text, position);
            QContextMenuEvent event(QContextMenuEvent::Mouse, point, text->viewport()->mapToGlobal(point));
            QApplication::sendEvent(text->viewport(), &event);
        };
        QStringList firstItems;
        whenMenuOpens([&firstItems](QMenu *menu) { firstItems << shownItems(menu).first(); });
        askMenu(0);
        QVERIFY(!firstItems.isEmpty());
        QVERIFY(firstItems.first() != QString::fromUtf8(caption));

        whenMenuOpens([&firstItems](QMenu *menu) {
            QAction *open = menu->findChild<QAction *>("openlink");
            QVERIFY(open);
            firstItems << shownItems(menu).first();
            open->trigger();
        });
        askMenu(8);
        QCOMPARE(firstItems.value(1), QString::fromUtf8(caption));
        QCOMPARE(opened.urls, QList<QUrl>{QUrl("https://www.example.org")});
    }
}

QUILLOS_TEST_MAIN(tst_notelists)
#include "tst_notelists.moc"
