/*
 * Drives the font and wave picker dialogs through their child widgets, found by object name, and
 * checks both what they show and what ends up in the settings. Some tests build a picker directly
 * on a TestState; others open it from the settings window of a SettingsFixture, where
 * whenDialogOpens has to be called before the button that opens the picker is clicked. The wave
 * picker starts in the process's current directory, so tests that open it create a WaveFolder
 * first and keep it alive until the dialog is done.
 */
#include "core/fontnames.h"
#include "core/wavefile.h"
#include "settings/frmfont.h"
#include "settings/frmwave.h"
#include "settingsfixture.h"
#include "support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// The font the picker stands at: the list's choice, or the stored font it cannot list.
QString shownFont(const QComboBox *fonts)
{
    // An index of -1 means that no list entry is chosen; the placeholder then carries the stored
    // name, as it does for "Removed Font" below.
    return fonts->currentIndex() < 0 ? fonts->placeholderText() : fonts->currentText();
}

// Keeps the row order, so comparing the result checks sorting as well as names.
QStringList listed(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// A folder to start the wave picker in, made current for the test's lifetime.
struct WaveFolder {
    // Names are relative to the temporary folder, and the folder becomes current only once its
    // contents exist.
    explicit WaveFolder(const QStringList &files, const QStringList &folders = {})
    {
        for (const QString &file : files) {
            QFile made(dir.filePath(file));
            // Opening for writing is enough to create the file. It is closed with zero bytes when
            // made goes out of scope, so the pickers here list empty wave files.
            made.open(QIODevice::WriteOnly);
        }
        for (const QString &folder : folders)
            QDir(dir.path()).mkdir(folder);
        QDir::setCurrent(dir.path());
    }
    // Runs before the members are destroyed, so the process has left the folder by the time
    // QTemporaryDir removes it. Some platforms refuse to remove a current directory.
    ~WaveFolder() { QDir::setCurrent(previous); }
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }

    // Initialised before the constructor body changes the directory, so it holds the one to return
    // to.
    QString previous = QDir::currentPath();
    QTemporaryDir dir;
};

// Clicks the middle of a row as a user would. The row must exist and be scrolled into view.
void clickItem(QListWidget *list, int row)
{
    // The rectangle is in viewport coordinates, which is why the click goes to the viewport and
    // not to the list itself.
    const QRect place = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
}

} // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data supplies the rows
// for the test of the same name.
class tst_pickers : public QObject
{
    Q_OBJECT
private slots:
    void fontPickerOpensAtTheStoredFont();
    void fontPickerTakesATypedSize();
    void fontPickerRefusesAnUnusableSize_data();
    void fontPickerRefusesAnUnusableSize();
    void fontPickerKeepsAFontNoLongerInstalled();
    void folderWithoutWaves();
    void longFolderNamesAreShownWhole();
    void okWaitsForAFileInTheOpenFolder();
    void filesTheAlarmCannotReadAreNotListed();
    void doubleClickTakesTheFile();
    void pathHasOneSeparator_data();
    void pathHasOneSeparator();
    void unreadableDriveIsRefused();
};

void tst_pickers::fontPickerOpensAtTheStoredFont()
{
    TestState t;
    // Arial at 10, neither bold nor italic, is what the settings hold after this call.
    LoadSettings(*t.state);
    {
        frmfont picker(*t.state);
        auto *fonts = picker.findChild<QComboBox *>("cbofonts");
        // Read through shownFont because Arial need not be installed where the test runs.
        QCOMPARE(shownFont(fonts), "Arial");
        // Each family once, without the foundries the font system tells apart.
        QStringList listed;
        for (int i = 0; i < fonts->count(); ++i)
            listed << fonts->itemText(i);
        // A foundry would appear in square brackets after the family name.
        QCOMPARE(listed.filter("[").size(), 0);
        // The set drops duplicates, so equal sizes mean that no family is repeated.
        QCOMPARE(QSet<QString>(listed.cbegin(), listed.cend()).size(), listed.size());
        QVERIFY(listed.size() >= pickableFamilies(QFontDatabase::families()).size());
        QCOMPARE(picker.findChild<QComboBox *>("cboftsize")->currentText(), "10");
        QVERIFY(!picker.findChild<QCheckBox *>("chkbold")->isChecked());
        QVERIFY(!picker.findChild<QCheckBox *>("chkitalic")->isChecked());
    }
    // Needs at least one pickable family on the machine, as last() may not be called on an empty
    // list.
    const QString installed = pickableFamilies(QFontDatabase::families()).last();
    t.state->settings.setFont(installed.toUpper()); // names match in any letter case
    t.state->settings.setFontBold(true);
    t.state->settings.setFontItalic(true);
    frmfont picker(*t.state);
    // The list shows the installed spelling, not the upper-case name that was stored.
    QCOMPARE(picker.findChild<QComboBox *>("cbofonts")->currentText(), installed);
    QVERIFY(picker.findChild<QCheckBox *>("chkbold")->isChecked());
    QVERIFY(picker.findChild<QCheckBox *>("chkitalic")->isChecked());
}

void tst_pickers::fontPickerTakesATypedSize()
{
    SettingsFixture f;
    quillo *live = f.newNote();
    quillo *deleted = f.newNote();
    // A deleted note is kept beside a live one to show which of them a font change reaches.
    f.deleteNote(deleted);
    f.open();
    whenDialogOpens<frmfont>([](frmfont *picker) {
        auto *size = picker->findChild<QComboBox *>("cboftsize");
        // Without the selection the typed digits would join the size already in the box instead of
        // replacing it.
        size->lineEdit()->selectAll();
        QTest::keyClicks(size, "11");
        picker->findChild<QCheckBox *>("chkbold")->setChecked(true);
        picker->findChild<QPushButton *>("cmdok")->click();
    });
    f.control<QPushButton>("cmdfont")->click();

    QCOMPARE(f.control<QLineEdit>("lblfont")->text(), "Arial bold 11 pt");
    QCOMPARE(f.settings().storedText("fontsize"), "11");
    QCOMPARE(f.settings().storedText("fontbold"), "1");
    QCOMPARE(f.settings().storedText("fontitalic"), "0");
    // The live note takes the new font, while the deleted one below stays at 10 points and not
    // bold.
    QCOMPARE(textOf(live)->font().pointSizeF(), 11.0);
    QVERIFY(textOf(live)->font().bold());
    QCOMPARE(textOf(deleted)->font().pointSizeF(), 10.0);
    QVERIFY(!textOf(deleted)->font().bold());
}

void tst_pickers::fontPickerRefusesAnUnusableSize_data()
{
    QTest::addColumn<QString>("size");
    // Covers empty, non-numeric, zero, negative and oversized input. Each string serves as both
    // row name and value.
    for (const char *size : {"", "abc", "0", "-3", "99999"})
        QTest::newRow(size) << size;
}

void tst_pickers::fontPickerRefusesAnUnusableSize()
{
    QFETCH(QString, size);
    TestState t;
    LoadSettings(*t.state);
    frmfont picker(*t.state);
    picker.show();
    // A widget reports focus only while its window is active, so the hasFocus check below depends
    // on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    auto *box = picker.findChild<QComboBox *>("cboftsize");
    box->setEditText(size);
    picker.findChild<QPushButton *>("cmdok")->click();

    // A refused size leaves the dialog open and the stored size at 10, marks the box red and puts
    // the focus in it for correction.
    QVERIFY(picker.isVisible());
    QCOMPARE(t.state->settings.storedText("fontsize"), "10");
    QCOMPARE(box->lineEdit()->palette().color(QPalette::Base), QColor(255, 0, 0));
    QVERIFY(box->lineEdit()->hasFocus());
    // One keystroke takes the red away, without OK being pressed again.
    QTest::keyClick(box->lineEdit(), Qt::Key_1);
    QCOMPARE(box->lineEdit()->palette().color(QPalette::Base), QColor(255, 255, 255));
}

void tst_pickers::fontPickerKeepsAFontNoLongerInstalled()
{
    TestState t;
    LoadSettings(*t.state);
    t.state->settings.setFont("Removed Font");
    {
        frmfont picker(*t.state);
        QCOMPARE(shownFont(picker.findChild<QComboBox *>("cbofonts")), "Removed Font");
        // Accepting without touching the list must keep the missing font's name and not swap in an
        // installed one.
        picker.findChild<QPushButton *>("cmdok")->click();
        QCOMPARE(t.state->settings.font(), "Removed Font");
    }
    frmfont picker(*t.state);
    // Choosing an entry does replace the missing font, here with the first pickable family.
    picker.findChild<QComboBox *>("cbofonts")->setCurrentIndex(0);
    picker.findChild<QPushButton *>("cmdok")->click();
    QCOMPARE(t.state->settings.font(), pickableFamilies(QFontDatabase::families()).first());
}

void tst_pickers::folderWithoutWaves()
{
    WaveFolder folder({"notes.txt"}, {"sub"});
    TestState t;
    frmwave picker(*t.state);
    QVERIFY(picker.findChild<QListWidget *>("File1")->count() == 0);
    QVERIFY(!picker.findChild<QPushButton *>("cmdok")->isEnabled());
    QTreeWidgetItem *open = picker.findChild<QTreeWidget *>("Dir1")->currentItem();
    QCOMPARE(open->text(0), QDir(folder.dir.path()).dirName());
    // Only the subfolder counts as a child; notes.txt appears neither here nor in the file list.
    QCOMPARE(open->childCount(), 1);
    QCOMPARE(open->child(0)->text(0), "sub");
}

// A deep folder with a long name: its whole path in its tip and in what a screen reader
// hears of the tree, and the tree scrolls across to show it.
void tst_pickers::longFolderNamesAreShownWhole()
{
    // Sixty characters make the row wider than the tree, which forces the horizontal scroll bar.
    const QString name(60, QLatin1Char('n'));
    WaveFolder folder({}, {name});
    TestState t;
    frmwave picker(*t.state);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    auto *tree = picker.findChild<QTreeWidget *>("Dir1");
    QCOMPARE(tree->accessibleDescription(), QDir::toNativeSeparators(folder.dir.path()));
    // The signal is emitted directly because the click that activates an item differs between
    // platforms.
    emit tree->itemActivated(tree->currentItem()->child(0), 0);
    QTreeWidgetItem *open = tree->currentItem();
    QCOMPARE(open->text(0), name);
    QCOMPARE(open->toolTip(0), QDir::toNativeSeparators(folder.path(name)));
    QCOMPARE(tree->accessibleDescription(), QDir::toNativeSeparators(folder.path(name)));
    // Item views lay out their rows with a delay, so the scroll bar is polled for rather than
    // checked once.
    QTRY_VERIFY(tree->horizontalScrollBar()->isVisible());
    tree->scrollToItem(open);
    const QRect shown = tree->visualItemRect(open);
    // A row at least as wide as the text has room for the name without eliding it.
    QVERIFY(shown.width() >= tree->fontMetrics().horizontalAdvance(name));
}

void tst_pickers::okWaitsForAFileInTheOpenFolder()
{
    WaveFolder folder({"ring.wav", "LOUD.WAV", "notes.txt"}, {"sub"});
    TestState t;
    // With no wave file stored, nothing is chosen at the start and OK is disabled.
    t.state->settings.setWave("none");
    frmwave picker(*t.state);
    picker.show();
    auto *files = picker.findChild<QListWidget *>("File1");
    auto *ok = picker.findChild<QPushButton *>("cmdok");
    // The suffix matches in either letter case, and row 1 is ring.wav, the row clicked below.
    QCOMPARE(listed(files), QStringList({"LOUD.WAV", "ring.wav"}));
    QVERIFY(!ok->isEnabled());

    clickItem(files, 1);
    QVERIFY(ok->isEnabled());
    // Another folder has no file picked in it yet.
    auto *folders = picker.findChild<QTreeWidget *>("Dir1");
    emit folders->itemActivated(folders->currentItem()->child(0), 0);
    QCOMPARE(listed(files), QStringList());
    QVERIFY(!ok->isEnabled());
    emit folders->itemActivated(folders->currentItem()->parent(), 0);

    // The file is clicked again after coming back, since opening the subfolder dropped the earlier
    // choice.
    clickItem(files, 1);
    ok->click();
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QCOMPARE(t.state->settings.wave(), folder.path("ring.wav"));
}

void tst_pickers::filesTheAlarmCannotReadAreNotListed()
{
    WaveFolder folder({"ring.wav", "huge.wav"}, {"folder.wav"});
    // One byte over the limit, so a check that is off by one would list the file.
    QVERIFY(QFile::resize(folder.path("huge.wav"), maxWaveFileSize + 1));
#ifdef Q_OS_UNIX
    // Opening a pipe for reading can block until something writes to it, so its .wav name must not
    // be enough to list it.
    QCOMPARE(::mkfifo(QFile::encodeName(folder.path("pipe.wav")).constData(), 0600), 0);
#endif
    TestState t;
    frmwave picker(*t.state);
    QCOMPARE(listed(picker.findChild<QListWidget *>("File1")), QStringList{"ring.wav"});
}

void tst_pickers::doubleClickTakesTheFile()
{
    WaveFolder folder({"ring.wav"});
    SettingsFixture f;
    f.open();
    whenDialogOpens<frmwave>([](frmwave *picker) {
        auto *files = picker->findChild<QListWidget *>("File1");
        // The first click of a double click comes as a click of its own.
        const QPoint place = files->visualItemRect(files->item(0)).center();
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, place);
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, place);
    });
    f.control<QPushButton>("cmdwave")->click();
    // The double click alone accepts the dialog; cmdok is never pressed, yet both the setting and
    // the label get the full path.
    QCOMPARE(f.settings().wave(), folder.path("ring.wav"));
    QCOMPARE(f.control<QLineEdit>("lblwave")->text(), folder.path("ring.wav"));
}

void tst_pickers::pathHasOneSeparator_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    // Plain joining with "/" would give "//ring.wav" here, and "/sounds//ring.wav" in the last
    // row.
    QTest::newRow("root") << "/"
                          << "/ring.wav";
    QTest::newRow("folder") << "/sounds"
                            << "/sounds/ring.wav";
    QTest::newRow("folder with separator") << "/sounds/"
                                           << "/sounds/ring.wav";
}

void tst_pickers::pathHasOneSeparator()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    // Called without a dialog. The expected path is converted because the separator is a backslash
    // on Windows.
    QCOMPARE(frmwave::joinPath(folder, "ring.wav"), QDir::toNativeSeparators(path));
}

void tst_pickers::unreadableDriveIsRefused()
{
    WaveFolder folder({"ring.wav"});
    TestState t;
    frmwave picker(*t.state);
    auto *drives = picker.findChild<QComboBox *>("Drive1");
    auto *files = picker.findChild<QListWidget *>("File1");
    const int before = drives->currentIndex();
    // A made-up entry stands in for a drive that cannot be read.
    drives->addItem("/no/such/volume", "/no/such/volume");
    // Changing the index runs the picker's handler before the call returns, so the message can be
    // checked straight away.
    drives->setCurrentIndex(drives->count() - 1);

    QCOMPARE(t.questions.asked.size(), 1);
    QCOMPARE(t.questions.asked.first().title, "Attention");
    QCOMPARE(t.questions.asked.first().text, "/no/such/volume cannot be read.");
    // The refusal puts the previous drive back and leaves the file list and the open folder as
    // they were.
    QCOMPARE(drives->currentIndex(), before);
    QCOMPARE(listed(files), QStringList({"ring.wav"}));
    QCOMPARE(picker.findChild<QTreeWidget *>("Dir1")->currentItem()->text(0), QDir(folder.dir.path()).dirName());
}

QUILLOS_TEST_MAIN(tst_pickers)
#include "tst_pickers.moc"
