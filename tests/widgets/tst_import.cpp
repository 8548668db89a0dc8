/*
 * Runs the import and the export through the tray menu, the commands and the dialog, and checks
 * the notes, the messages and the files that result. Before each test, init() builds a new home
 * folder with copies of two foreign stores and points the environment at it, so it has to run
 * before a Fixture looks for them. Questions and folder choices are answered from lists that a
 * test fills beforehand, and what was asked is read back from the same object.
 */
#include "core/import/noteexport.h"
#include "core/lifecycle.h"
#include "core/notestore.h"
#include "fixture.h"
#include "import/frmimport.h"
#include "modalprobe.h"
#include "support/testmain.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest>

// The import and the export as the tray menu and the first start offer them, over a home
// folder of the test's own where xpad and Sticky have left their notes.
class tst_import : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void menuImportsTheTickedStoresOnce();
    void aDamagedStoreIsListedRefusedAndChangesNothing();
    void exportWritesEveryNoteToTheChosenFolder();
    void firstStartOffersTheImport();

private:
    std::unique_ptr<QTemporaryDir> m_home;
    // The copied xpad folder. The expected messages are built from it, since they name the full
    // path.
    QString m_xpad;
};

namespace {

// Copies one level only: QDir::Files alone lists neither subfolders nor hidden files. The tests
// work on copies because one of them deletes its config folder.
void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + '/' + name, to + '/' + name);
}

// Gives an empty text when nothing was asked, so that a comparison fails with a readable message
// instead of last() being called on an empty list.
QString lastMessage(const ScriptedQuestions &questions)
{
    return questions.asked.isEmpty() ? QString() : questions.asked.last().text;
}

} // namespace

void tst_import::init()
{
    // Replacing the pointer deletes the folder of the test before, so no imported or written file
    // carries over.
    m_home = std::make_unique<QTemporaryDir>();
    const QString home = m_home->path();
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/data").toUtf8());
    qputenv("XDG_STATE_HOME", (home + "/state").toUtf8());
    m_xpad = home + "/config/xpad";
    copyFolder(QStringLiteral(PEERS_DIR "/xpad"), m_xpad);
    copyFolder(QStringLiteral(PEERS_DIR "/mint-sticky"), home + "/config/sticky");
}

void tst_import::menuImportsTheTickedStoresOnce()
{
    Fixture f;
    f.newNote("mine");
    QStringList listed;
    // The handler must be in place before trigger() opens the dialog. The checks below rely on the
    // list being filled and the import done once trigger() has returned.
    whenDialogOpens<frmimport>([&](frmimport *dialog) {
        auto *list = dialog->findChild<QListWidget *>("lstFound");
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        // Unticks Sticky, the second row, so only the three xpad notes join the one already there:
        // four in all.
        list->item(1)->setCheckState(Qt::Unchecked);
        dialog->findChild<QPushButton *>("cmdImport")->click();
    });
    f.main->menus().items().importnotes->trigger();

    QCOMPARE(listed, QStringList({"xpad (" + m_xpad + "): 3 notes",
                                  "Sticky (Linux Mint) (" + m_home->path() + "/config/sticky/notes.json): 3 notes"}));
    QCOMPARE(lastMessage(f.t.questions), "xpad (" + m_xpad + "): 3 imported.");
    // Beside the note that was there, which stays as it was.
    QCOMPARE(f.t.state->notes.liveCount(), 4);
    // Imported notes take the slots after the existing one, here 2 to 4, and the hidden pad stays
    // hidden.
    QCOMPARE(quillo::at(*f.t.state, 1)->text(), "mine");
    QCOMPARE(quillo::at(*f.t.state, 2)->text(), "Secret: hidden pad");
    QVERIFY(!quillo::at(*f.t.state, 2)->isVisible());
    QCOMPARE(quillo::at(*f.t.state, 3)->record().backcolor, std::optional<qint16>(14));
    // Shown in its own colour, not the settings' light yellow.
    QCOMPARE(quillo::at(*f.t.state, 2)->textPalette().color(QPalette::Base), QColor(255, 255, 255));
    QCOMPARE(quillo::at(*f.t.state, 1)->textPalette().color(QPalette::Base), QColor(255, 255, 0));
    // "save all" writes them.
    QVERIFY(saveAll(*f.t.state));
    // A new SettingsStore on the same path reads what is on disk, not what the running state
    // remembers.
    const SettingsStore written(f.t.iniPath);
    QCOMPARE(written.get("Settings", "Total", ""), "4");
    QCOMPARE(readNote(written, 4).text, "Dentist Tuesday 10:00");

    // The second import goes by path, past the dialog, and still recognises the three notes, so
    // the count stays at four.
    QCOMPARE(f.main->commands().importFromOutside(m_xpad), "xpad (" + m_xpad + "): 0 imported, 3 imported before.");
    QCOMPARE(f.t.state->notes.liveCount(), 4);
}

void tst_import::aDamagedStoreIsListedRefusedAndChangesNothing()
{
    Fixture f;
    const QString damaged = m_home->path() + "/broken.json";
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The JSON stops inside an open list, as a file does whose writing was cut short.
    file.write("{\"Group 1\": [{\"x\": 1");
    file.close();
    frmimport dialog(*f.t.state, {});
    dialog.addStore(damaged);
    auto *list = dialog.findChild<QListWidget *>("lstFound");
    QCOMPARE(list->count(), 1);
    // Only the start of the message is compared; the reason in the brackets is left open.
    QVERIFY(list->item(0)->text().startsWith(damaged + " cannot be imported: it is damaged ("));
    // A refused store has no check box, and with no other store in the list there is nothing to
    // import, so the button is off.
    QVERIFY(!(list->item(0)->flags() & Qt::ItemIsUserCheckable));
    QVERIFY(!dialog.findChild<QPushButton *>("cmdImport")->isEnabled());

    QVERIFY(f.main->commands().importFromOutside(damaged).startsWith(damaged + " cannot be imported: it is damaged"));
    QCOMPARE(f.t.state->notes.total(), 0);
}

void tst_import::exportWritesEveryNoteToTheChosenFolder()
{
    Fixture f;
    f.newNote("Call Tom\r\nabout the invoice");
    f.newNote("");
    QTemporaryDir folder;
    // One folder is queued, for the first trigger. The second finds the list empty, which counts
    // as Cancel.
    f.t.questions.folders << folder.path();
    QVERIFY(f.main->menus().items().exportnotes->isVisible());
    f.main->menus().items().exportnotes->trigger();

    QCOMPARE(f.t.questions.foldersAsked.size(), 1);
    // Two notes and one JSON file make three. The line break in the first note becomes a single
    // space in its file name, and the empty note is called "untitled".
    QCOMPARE(lastMessage(f.t.questions), "3 files written to " + folder.path() + ".");
    // entryList() sorts by name, so the expected names have to stand in that order too.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
             QStringList({"Call Tom about the invoice.txt", exportJsonName, "untitled.txt"}));
    // Cancelled: nothing asked but the folder.
    const qsizetype asked = f.t.questions.asked.size();
    f.main->menus().items().exportnotes->trigger();
    QCOMPARE(f.t.questions.asked.size(), asked);
}

void tst_import::firstStartOffersTheImport()
{
    Fixture f;
    // Queued before the call, because the offer asks while offerImport() is running.
    f.t.questions.answers << Answer::Yes;
    f.main->commands().offerImport();
    QCOMPARE(f.t.questions.asked.size(), 2);
    QCOMPARE(f.t.questions.asked[0].kind, Question::Kind::YesNo);
    QVERIFY(f.t.questions.asked[0].text.contains("xpad (" + m_xpad + "): 3 notes"));
    // A Yes takes both stores without any ticking: three notes from xpad and three from Sticky.
    QCOMPARE(f.t.state->notes.liveCount(), 6);

    // With nothing found, nothing is asked.
    QDir(m_home->path() + "/config").removeRecursively();
    Fixture again;
    again.main->commands().offerImport();
    QVERIFY(again.t.questions.asked.isEmpty());
}

QUILLOS_TEST_MAIN(tst_import)
#include "tst_import.moc"
