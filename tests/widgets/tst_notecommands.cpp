/*
 * Triggers the commands of the note menu and the tray menu through their own actions and checks
 * what windows, captions, settings, files and the recovery copy hold afterwards. Apart from the
 * save dialog test, a test builds a Fixture, makes notes in it and picks one by chooseNote or by
 * waiting for its activation, since the commands work on the active note. The Fixture records
 * questions and save requests in f.t.questions, so answers have to be put there before the command
 * runs. A real dialog or menu holds up its caller in an event loop of its own, so whenModalOpens
 * or whenMenuOpens has to come before the call that opens it.
 */
#include "core/lifecycle.h"
#include "core/recovery.h"
#include "fixture.h"
#include "menuprobe.h"
#include "platform/messagebox.h"
#include "support/testmain.h"
#include "tray/loadnotes.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <functional>

namespace {

// Looks at the next modal window once it is up, from inside its event loop.
void whenModalOpens(const std::function<void(QWidget *)> &look, QWidget *besides = nullptr)
{
    // On the heap, because this function returns before the window opens. The timer ends itself
    // once it has found a modal window other than besides.
    auto *poll = new QTimer;
    poll->setInterval(5);
    // The callable is captured as a copy: the reference may be to a temporary that is gone when
    // the timer first ticks.
    QObject::connect(poll, &QTimer::timeout, [poll, look, besides] {
        // While a second prompt is awaited, the first dialog is still the active modal window;
        // without besides the next tick would hand over that dialog again.
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == besides)
            return;
        // Stopped before look runs, because look may start another event loop in which this timer
        // would tick and call look a second time.
        poll->stop();
        // The timer is sending its signal right now, so it cannot be deleted on the spot;
        // deferred, it also keeps the captured look alive while that runs.
        poll->deleteLater();
        look(modal);
    });
    poll->start();
}

// While it lives, the home folder is an empty one of its own, where no user folder is named.
class TemporaryHome
{
public:
    TemporaryHome()
        : m_savedHome(qgetenv("HOME"))
        , m_savedConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        // The old values were read in the initialiser list, before this line replaces them.
        qputenv("HOME", m_home.path().toLocal8Bit());
        // Left set, it would lead the search for the user folders' names out of the empty home.
        qunsetenv("XDG_CONFIG_HOME");
    }
    ~TemporaryHome()
    {
        // The variables are put back before the members go, so HOME does not name the temporary
        // folder after it is removed.
        qputenv("HOME", m_savedHome);
        // A null array means the variable was not set at all, which is different from set but
        // empty; in that case it stays unset.
        if (!m_savedConfig.isNull())
            qputenv("XDG_CONFIG_HOME", m_savedConfig);
    }
    QDir dir() const { return QDir(m_home.path()); }

private:
    QTemporaryDir m_home;
    QByteArray m_savedHome;
    QByteArray m_savedConfig;
};

// Gives the bytes as they are on disk, with no translation of line ends. A file that cannot be
// opened gives a marker text, so that a missing file is not taken for an empty one.
QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

class tst_notecommands : public QObject
{
    Q_OBJECT
private slots:
    void hideAndShowTheActiveNote_data();
    void hideAndShowTheActiveNote();
    void onTopSwitchesAndSurvivesARestart();
    void hiddenNoteSetOnTopShowsUnchecked();
    void allWorkspacesItemFollowsTheActiveNote();
    void defaultSizeFromTheActiveNote();
    void hideAllAndShowAllSkipDeletedNotes();
    void saveAsPresets_data();
    void saveAsPresets();
    void saveAsWritesTheText_data();
    void saveAsWritesTheText();
    void saveAsReportsAFailedWrite();
    void saveDialogFiltersTextAndAsksBeforeReplacing();
    void aboutOpensTheAboutBox();
    void everyKeptChangeReachesTheTableAndTheRecoveryCopy();
};

// The last row stores a number beyond the two languages used here and expects the English
// captions.
void tst_notecommands::hideAndShowTheActiveNote_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("hide");
    QTest::addColumn<QString>("show");
    QTest::newRow("English") << 0 << "hide"
                             << "show";
    QTest::newRow("German") << 1 << "unsichtbar"
                            << "anzeigen";
    QTest::newRow("a language this version lacks") << 2 << "hide"
                                                   << "show";
}

void tst_notecommands::hideAndShowTheActiveNote()
{
    QFETCH(int, language);
    QFETCH(QString, hide);
    QFETCH(QString, show);
    Fixture f;
    // Stored as text, which lets the row with 2 put in a number without a caption set of its own.
    f.t.state->settings.setStoredText("language", QString::number(language));
    f.main->loadlanguagedetails();
    quillo *note = f.newNote();
    // The other note's activation comes in before the menu is opened for this one.
    QVERIFY(QTest::qWaitForWindowActive(f.newNote()));
    // Taken while both notes show. Hiding and showing one of the two must leave this caption
    // alone, which the last check compares.
    const QString hideallCaption = menuItem(*f.main, "hideall")->text();
    // Reads the caption from inside the open menu, for the note chosen just before. The look is
    // registered first; registered after popUpNoteMenu it would come too late and the caption
    // would stay empty.
    const auto captionOnOpening = [&] {
        QString caption;
        whenMenuOpens([&](QMenu *) { caption = menuItem(*f.main, "hideactquillo")->text(); });
        f.main->chooseNote(note->slot); // as the overview does
        f.main->menus().popUpNoteMenu(QCursor::pos());
        return caption;
    };

    QCOMPARE(captionOnOpening(), hide);
    menuItem(*f.main, "hideactquillo")->trigger();
    QVERIFY(!note->isVisible());
    QVERIFY(!f.main->menus().listquillos(note->slot)->isChecked());

    QCOMPARE(captionOnOpening(), show);
    menuItem(*f.main, "hideactquillo")->trigger();
    QVERIFY(note->isVisible());
    QVERIFY(f.main->menus().listquillos(note->slot)->isChecked());
    QCOMPARE(menuItem(*f.main, "hideall")->text(), hideallCaption);
}

void tst_notecommands::onTopSwitchesAndSurvivesARestart()
{
    Fixture f;
    quillo *note = f.newNote();
    QAction *topit = menuItem(*f.main, "topit");
    // The command and its caption follow the active note, so the note has to be active before
    // either is looked at.
    QVERIFY(QTest::qWaitForWindowActive(note));
    QCOMPARE(topit->text(), "set on top");

    topit->trigger();
    QCOMPARE(topit->text(), "not on top");
    QVERIFY(note->topme);
    // Asks the native window, since topme alone would not show that the hint reached it.
    QVERIFY(note->windowHandle()->flags() & Qt::WindowStaysOnTopHint);

    // Restarts in the order a session needs: save, drop the main window that refers to the old
    // state, reopen, load the settings, build a new main window, then load the notes into it.
    QVERIFY(saveAll(*f.t.state));
    f.main.reset();
    f.t.reopen();
    LoadSettings(*f.t.state);
    f.main = std::make_unique<frmmain>(*f.t.state);
    LoadNotes(*f.t.state, *f.main);
    // The earlier pointer belongs to the session that ended. The only note was stored in slot 1,
    // so it is fetched from there.
    note = quillo::at(*f.t.state, 1);
    QVERIFY(note->topme);
    QVERIFY(note->windowHandle()->flags() & Qt::WindowStaysOnTopHint);

    QVERIFY(QTest::qWaitForWindowActive(note));
    topit = menuItem(*f.main, "topit");
    QCOMPARE(topit->text(), "not on top");
    topit->trigger();
    QCOMPARE(topit->text(), "set on top");
    QVERIFY(!note->topme);
    QVERIFY(!(note->windowHandle()->flags() & Qt::WindowStaysOnTopHint));
}

void tst_notecommands::allWorkspacesItemFollowsTheActiveNote()
{
    Fixture f;
    quillo *first = f.newNote();
    quillo *second = f.newNote();
    QAction *item = menuItem(*f.main, "allworkspaces");
    QMenu *menu = f.main->findChild<QMenu *>("actquillo");
    f.main->chooseNote(first->slot);
    // Sent by hand, this brings the check mark up to date for the chosen note without opening the
    // menu.
    emit menu->aboutToShow();
    // A new note starts on all workspaces, so the first trigger takes it off them.
    QVERIFY(item->isChecked());
    item->trigger();
    QVERIFY(!first->onAllWorkspaces());
    QVERIFY(second->onAllWorkspaces());
    QCOMPARE(first->record().allworkspaces, false);

    // The item is unchecked from the first note. Going to the second and back shows that the mark
    // is read from the chosen note and not left over from the last trigger.
    f.main->chooseNote(second->slot);
    emit menu->aboutToShow();
    QVERIFY(item->isChecked());
    f.main->chooseNote(first->slot);
    emit menu->aboutToShow();
    QVERIFY(!item->isChecked());
}

void tst_notecommands::hiddenNoteSetOnTopShowsUnchecked()
{
    Fixture f;
    quillo *note = f.newNote();
    note->setShown(false);
    f.main->chooseNote(note->slot);
    // The hidden note was chosen without being activated, so the caption of a note not on top is
    // put in by hand.
    menuItem(*f.main, "topit")->setText("set on top");
    menuItem(*f.main, "topit")->trigger();
    QVERIFY(note->isVisible());
    QVERIFY(note->topme);
    // The window has come back, yet its list entry keeps the unchecked state; the test holds both
    // facts together.
    QVERIFY(!f.main->menus().listquillos(note->slot)->isChecked());
}

void tst_notecommands::defaultSizeFromTheActiveNote()
{
    Fixture f;
    quillo *note = f.newNote();
    f.main->chooseNote(note->slot);
    // At 96 dpi a pixel is 15 twips, so these are exactly 200 and 120 pixels and come back from
    // the window without rounding.
    note->setWidthTwips(3000);
    note->setHeightTwips(1800);
    menuItem(*f.main, "defsize")->trigger();
    QCOMPARE(f.t.state->settings.storedText("defwidth"), "3000");
    QCOMPARE(f.t.state->settings.defHeight(), 1800);
    QCOMPARE(note->widthTwips(), 3000); // no note changes now
    quillo *next = f.newNote();
    QCOMPARE(next->widthTwips(), 3000);
    QCOMPARE(next->heightTwips(), 1800);
    QVERIFY(!QFile::exists(f.t.iniPath)); // stored with the next save

    // A rolled-up note gives its rolled height.
    next->setHeightTwips(0);
    // The height of 0 was raised to the rolled height, the least a note takes, and it is this
    // raised value that the command stores.
    f.main->chooseNote(next->slot);
    menuItem(*f.main, "defsize")->trigger();
    QCOMPARE(f.t.state->settings.defHeight(), next->rolledHeight());
}

void tst_notecommands::hideAllAndShowAllSkipDeletedNotes()
{
    Fixture f;
    // Without this the deletion below would ask first.
    f.t.state->settings.setConfirmDelete(false);
    // The slot is kept instead of the pointer, because the note is deleted before the last checks.
    const int deleted = f.newNote()->slot;
    quillo *second = f.newNote();
    quillo *third = f.newNote();
    f.main->chooseNote(deleted);
    menuItem(*f.main, "menudel")->trigger();
    QAction *hideall = menuItem(*f.main, "hideall");

    hideall->trigger();
    for (quillo *note : {second, third}) {
        QVERIFY(!note->isVisible());
        QVERIFY(!f.main->menus().listquillos(note->slot)->isChecked());
    }
    QCOMPARE(hideall->text(), "show all");
    QVERIFY(f.t.state->allhiddenflag);

    // One note shown alone does not change the caption; "show all" shows the rest.
    f.main->menus().listquillos(third->slot)->trigger();
    // Sets the caption to "show all" explicitly, so the next trigger shows: the third note is
    // visible by now and the second still hidden.
    f.main->menus().offerShowAll(true);
    hideall->trigger();
    for (quillo *note : {second, third}) {
        QVERIFY(note->isVisible());
        QVERIFY(f.main->menus().listquillos(note->slot)->isChecked());
    }
    // Showing all must not bring back the deleted note; its slot still finds nothing.
    QVERIFY(!quillo::at(*f.t.state, deleted));
    QCOMPARE(hideall->text(), "hide all");
    QVERIFY(!f.t.state->allhiddenflag);
}

void tst_notecommands::saveAsPresets_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << 0 << "Shopping"
                           << "Shopping.txt";
    // The 35 characters come down to 30, ending on a whole word and without the dots that a cut
    // caption gets.
    QTest::newRow("cut") << 0 << "Meeting notes: the budget, the plan"
                         << "Meeting notes: the budget, the.txt";
    // A text that could be read as a path is not tidied up: the whole name gives way to the
    // caption of an empty note, in the language that is set.
    QTest::newRow("backslash") << 0 << "a\\b"
                               << "untitled.txt";
    QTest::newRow("slash") << 0 << "a/b"
                           << "untitled.txt";
    QTest::newRow("parent folder") << 0 << ".."
                                   << "untitled.txt";
    QTest::newRow("German") << 1 << "a\\b"
                            << "unbenannt.txt";
}

// The dialog opens in the user's folders (here home: no documents folder is named), never
// in the program's own; after a save, where that went.
void tst_notecommands::saveAsPresets()
{
    QFETCH(int, language);
    QFETCH(QString, text);
    QFETCH(QString, name);
    // Comes before the Fixture, so the changed environment is in place while that is built and
    // until it is gone.
    const TemporaryHome home;
    Fixture f;
    f.t.state->settings.setLanguage(Language(language));
    f.main->loadlanguagedetails();
    quillo *note = f.newNote();
    note->setText(text);
    f.main->chooseNote(note->slot);
    QAction *saveAs = menuItem(*f.main, "savequilloas");

    // No file name has been provided, so this request counts as cancelled.
    saveAs->trigger();
    QCOMPARE(f.t.questions.savesAsked.size(), 1);
    QCOMPARE(f.t.questions.savesAsked.first().preset, home.dir().filePath(name));
    QCOMPARE(f.t.questions.savesAsked.first().filter, "Text (*.txt)");
    // Cancelled: nothing written, and the next save opens where this one did.
    QVERIFY(home.dir().isEmpty());
    QVERIFY(f.t.questions.asked.isEmpty());

    const QString letters = f.t.dir.filePath("letters");
    // The folder has to exist, or the write would fail and the next request could not open there.
    QVERIFY(QDir().mkpath(letters));
    f.t.questions.fileNames = {QDir(letters).filePath("chosen.txt")};
    saveAs->trigger();
    // The cancelled request did not move the folder. Only the third one opens in "letters", and
    // its name again comes from the text, not from "chosen.txt".
    QCOMPARE(f.t.questions.savesAsked.at(1).preset, home.dir().filePath(name));
    saveAs->trigger();
    QCOMPARE(f.t.questions.savesAsked.at(2).preset, QDir(letters).filePath(name));
}

void tst_notecommands::saveAsWritesTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // The file ends in a line break: one is added where the text has none, and none is added where
    // it already ends in one. Breaks are written as a single \n.
    QTest::newRow("empty") << "" << QByteArray("\n");
    QTest::newRow("two lines") << "Call Tom\r\nat five" << QByteArray("Call Tom\nat five\n");
    QTest::newRow("a line break at the end") << "Done\r\n" << QByteArray("Done\n");
    QTest::newRow("empty lines at the end") << "Done\r\n\r\n" << QByteArray("Done\n\n");
    // The literal is split before the e, because e is a hex digit and would otherwise be read as
    // part of \x9f.
    QTest::newRow("umlauts") << "Grüße"
                             << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                           "e\n");
    // The no-break space must arrive as its own UTF-8 bytes and not as a plain space.
    QTest::newRow("no-break space") << "10\u00A0km" << QByteArray("10\xc2\xa0km\n");
}

void tst_notecommands::saveAsWritesTheText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    Fixture f;
    const QString target = f.t.dir.filePath("note.txt");
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Longer than the texts of the rows, so a save that did not cut the file first would leave a
    // tail behind.
    old.write("an older and much longer text that must not survive");
    old.close();
    quillo *note = f.newNote();
    note->setText(text);
    f.main->chooseNote(note->slot);
    f.t.questions.fileNames = {target};
    menuItem(*f.main, "savequilloas")->trigger();
    QCOMPARE(contents(target), bytes);
    // The command itself asks nothing about the existing file; that question belongs to the save
    // dialog, which is tested with a real one further down.
    QVERIFY(f.t.questions.asked.isEmpty());
}

void tst_notecommands::saveAsReportsAFailedWrite()
{
    Fixture f;
    f.main->chooseNote(f.newNote()->slot);
    // The parent folder does not exist, so opening the file for writing fails.
    const QString target = f.t.dir.filePath("no such folder/note.txt");
    f.t.questions.fileNames = {target};
    menuItem(*f.main, "savequilloas")->trigger();
    QCOMPARE(f.t.questions.asked.size(), 1);
    const Question &told = f.t.questions.asked.first();
    QCOMPARE(told.kind, Question::Kind::Warning);
    QCOMPARE(told.title, "Attention");
    QVERIFY(told.text.contains(target));
}

void tst_notecommands::saveDialogFiltersTextAndAsksBeforeReplacing()
{
    QTemporaryDir dir;
    const QString existing = dir.filePath("existing.txt");
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Only the file's existence matters here: it is what makes the dialog ask about replacing.
    file.close();

    bool askedToReplace = false;
    // Registered before askSaveFileName, which returns only when the dialog has closed.
    whenModalOpens([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), "CommonDialog1");
        QCOMPARE(dialog->nameFilters(), QStringList{"Text (*.txt)"});
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->selectedFiles(), QStringList{existing});
        // Has to be waiting before accept is called, as the prompt runs its own loop inside
        // accept. The dialog is passed along so it is not mistaken for the prompt.
        whenModalOpens(
            [&](QWidget *prompt) {
                askedToReplace = qobject_cast<QMessageBox *>(prompt) != nullptr;
                if (auto *box = qobject_cast<QMessageBox *>(prompt))
                    box->button(QMessageBox::Yes)->click();
            },
            dialog);
        // Called by name because QFileDialog keeps accept protected.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    MessageBoxQuestions questions;
    const auto chosen = questions.askSaveFileName({existing, "Text (*.txt)"});
    // A failed check inside a look leaves only that look, so this also proves that the prompt was
    // reached.
    QVERIFY(askedToReplace);
    QCOMPARE(chosen, existing);

    // Cancelling must give no value at all, not an empty name.
    whenModalOpens([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    QCOMPARE(questions.askSaveFileName({existing, "Text (*.txt)"}), std::nullopt);
}

void tst_notecommands::aboutOpensTheAboutBox()
{
    Fixture f;
    QString shown;
    whenModalOpens([&](QWidget *modal) {
        // Copied now, since the box need not exist any more once its button has closed it.
        shown = modal->objectName();
        modal->findChild<QPushButton *>("Command1")->click();
    });
    menuItem(*f.main, "quilloabout")->trigger();
    QCOMPARE(shown, "frmabout");
}

void tst_notecommands::everyKeptChangeReachesTheTableAndTheRecoveryCopy()
{
    // Each entry is a name for the failure message and one change, run on a new Fixture so that no
    // change can hide behind an earlier one.
    const std::vector<std::pair<const char *, std::function<void(Fixture &, quillo *)>>> changes = {
        {"typing", [](Fixture &, quillo *note) { QTest::keyClicks(textOf(note), "x"); }},
        {"moving", [](Fixture &, quillo *note) { note->move(note->pos() + QPoint(10, 10)); }},
        // A hidden window is told of no move or resize.
        {"moving while hidden",
         [](Fixture &, quillo *note) {
             // Hiding alone already makes the recovery copy pending, so for this entry the
             // comparison of the records at the end tells whether the move arrived.
             note->setShown(false);
             note->setLeft(note->left() + 300);
         }},
        {"sizing while hidden",
         [](Fixture &, quillo *note) {
             note->setShown(false);
             note->setHeightTwips(note->heightTwips() + 300);
         }},
        {"an alarm", [](Fixture &, quillo *note) { note->setAlarm({.alarmdate = 47000, .hasrung = false}); }},
        {"rolling up", [](Fixture &, quillo *note) { note->setHeightTwips(note->rolledHeight()); }},
        {"hiding", [](Fixture &, quillo *note) { note->setShown(false); }},
        {"on top", [](Fixture &f, quillo *) { menuItem(*f.main, "topit")->trigger(); }},
        {"own workspace", [](Fixture &f, quillo *) { menuItem(*f.main, "allworkspaces")->trigger(); }},
        {"default size", [](Fixture &f, quillo *) { menuItem(*f.main, "defsize")->trigger(); }},
        {"new note", [](Fixture &f, quillo *) { f.newNote(); }},
        {"deleting",
         [](Fixture &f, quillo *note) {
             // The answer is ready before the deletion asks. Afterwards the slot has no live note,
             // and the comparison of records is skipped.
             f.t.questions.answers = {Answer::Yes};
             note->unloadquillo();
         }},
    };
    for (const auto &[name, change] : changes) {
        Fixture f;
        quillo *note = f.newNote();
        QVERIFY(QTest::qWaitForWindowActive(note));
        // An hour keeps the snapshot from falling due during the test, so pending() still shows
        // what the change did.
        RecoverySnapshot recovery(*f.t.state, std::chrono::hours(1));
        f.t.state->recovery = &recovery;
        // Activation and painting change nothing the store keeps.
        note->activateWindow();
        // Lets activation and painting arrive before the check; pending set by them would make the
        // check after the change prove nothing.
        QCoreApplication::processEvents();
        QVERIFY2(!recovery.pending(), name);
        // Read beforehand, because the change may delete the note.
        const int slot = note->slot;
        change(f, note);
        QVERIFY2(recovery.pending(), name);
        // "save all" writes what the table holds: it is what the window shows.
        if (const quillo *window = quillo::live(*f.t.state, slot))
            QVERIFY2(f.t.state->notes.live(slot)->record == window->record(), name);
    }
}

QUILLOS_TEST_MAIN(tst_notecommands)
#include "tst_notecommands.moc"
