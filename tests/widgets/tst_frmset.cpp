/*
 * Works the settings dialog through its controls and follows the effects into the in-memory
 * settings, the live notes, the tray menus and the overview window. A test usually takes a
 * SettingsFixture, puts settings and notes in place, calls open() and then changes controls found
 * by object name. Colours, check boxes, font and language take effect as soon as they are changed,
 * while a typed caption size waits for OK. Cancel therefore has to restore both the settings and
 * everything already repainted or relabelled. Deleted notes are left out of these updates, and
 * several tests keep one around to prove it.
 */
#include "core/settingsstore.h"
#include "core/settingstexts.h"
#include "menuprobe.h"
#include "note/captionbar.h"
#include "note/notelook.h"
#include "overview/frmoverview.h"
#include "overview/overviewlist.h"
#include "settings/frmfont.h"
#include "settingsfixture.h"
#include "support/testmain.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Reads the palette of the note's text area instead of the settings, so a colour that was stored
// but never applied to the note fails the check. Base is the background role of text widgets, and
// Text, read by the next helper, is the role of the letters.
QColor backOf(quillo *note)
{
    return textOf(note)->palette().color(QPalette::Base);
}

QColor foreOf(quillo *note)
{
    return textOf(note)->palette().color(QPalette::Text);
}

QString captionBarOf(quillo *note)
{
    return note->findChild<CaptionBar *>()->caption();
}

QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// What the default colour indexes, 14 for the background and 0 for the text, look like once
// applied to a note.
const QColor lightYellow(255, 255, 0);
const QColor black(0, 0, 0);

} // namespace

class tst_frmset : public QObject
{
    Q_OBJECT
private slots:
    void opensWithTheStoredDefaults_data();
    void opensWithTheStoredDefaults();
    void waveNeedsASoundDevice();
    void coloursActOnLiveNotesAndCancelPutsThemBack();
    void captionSizeAtOk_data();
    void captionSizeAtOk();
    void storedCaptionSizeShowsWhole();
    void okRelabelsTheTrayMenuAndUntitledCaptions();
    void hideAllFollowsTheFlagAtOk_data();
    void hideAllFollowsTheFlagAtOk();
    void languageSwitchRelabelsAtOnce();
    void switchedOverviewTexts_data();
    void switchedOverviewTexts();
    void colourNamesFollowTheLanguage();
    void cancelTakesBackWhatTheDialogChanged();
    void closingPutsKeptOnTopNotesBackOnTop();
    void settingsItemOpensTheDialog();
    void toolkitTextsFollowTheLanguage();
};

void tst_frmset::opensWithTheStoredDefaults_data()
{
    // The dialog's own texts are rows of tst_dialogs' table; the colours' names follow the
    // language here.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("fore");
    QTest::addColumn<QString>("noWave");
    QTest::newRow("English") << 0 << "light yellow"
                             << "black"
                             << "none";
    QTest::newRow("German") << 1 << "hellgelb"
                            << "schwarz"
                            << "keine";
}

void tst_frmset::opensWithTheStoredDefaults()
{
    QFETCH(int, language);
    QFETCH(QString, back);
    QFETCH(QString, fore);
    QFETCH(QString, noWave);
    SettingsFixture f{Language(language)};
    f.open();

    QCOMPARE(f.control<QComboBox>("cbobackcolor")->currentText(), back);
    QCOMPARE(f.control<QComboBox>("cboforecolor")->currentText(), fore);
    QCOMPARE(f.control<QComboBox>("cbobackcolor")->count(), 16);
    // The row's number serves twice, cast to Language for the fixture and here as the expected
    // position in the box, so the order of the entries has to match the enum's values.
    QCOMPARE(f.control<QComboBox>("cbolang")->currentIndex(), language);
    QCOMPARE(f.control<QLineEdit>("lblfont")->text(), "Arial 10 pt");
    QCOMPARE(f.control<QLineEdit>("txtcaption")->text(), "30");
    QCOMPARE(f.control<QLineEdit>("lblwave")->text(), noWave);
    QVERIFY(f.control<QCheckBox>("chkconfirm")->isChecked());
    QVERIFY(!f.control<QCheckBox>("chkrwave")->isChecked());
    QVERIFY(!f.control<QCheckBox>("chkovrview")->isChecked());
}

void tst_frmset::waveNeedsASoundDevice()
{
    for (const int devices : {0, 1}) {
        SettingsFixture f;
        // Both the device count and the stored wave are set before open(), so the dialog finds
        // them when it fills its controls. With 0 devices the path is still stored but the box
        // says "none" and the button is disabled; with 1 the path itself is shown.
        f.t.sound.devices = devices;
        f.settings().setWave("/sounds/ring.wav");
        f.open();
        QCOMPARE(f.control<QPushButton>("cmdwave")->isEnabled(), devices != 0);
        QCOMPARE(f.control<QLineEdit>("lblwave")->text(), devices ? "/sounds/ring.wav" : "none");
    }
}

void tst_frmset::coloursActOnLiveNotesAndCancelPutsThemBack()
{
    SettingsFixture f;
    quillo *first = f.newNote();
    quillo *deleted = f.newNote();
    quillo *last = f.newNote();
    f.deleteNote(deleted);
    // A copy, so the shared settings keep their background of 14. Only the deleted note is painted
    // with index 2, a green that differs from both the default and the colour picked later; if the
    // dialog touched that note, the green would be gone.
    Settings green = f.settings();
    green.setBackColor(2);
    deleted->applyLook(NoteLook().with(green));

    f.open();
    // Setting the index is all that happens here, with no click on OK, yet the notes and the
    // settings must already have followed: index 9 gives pure blue behind the text and index 12
    // pure red letters.
    f.control<QComboBox>("cbobackcolor")->setCurrentIndex(9);
    f.control<QComboBox>("cboforecolor")->setCurrentIndex(12);
    for (quillo *note : {first, last}) {
        QCOMPARE(backOf(note), QColor(0, 0, 255));
        QCOMPARE(foreOf(note), QColor(255, 0, 0));
    }
    QCOMPARE(backOf(deleted), QColor(0, 128, 0));
    QCOMPARE(f.settings().storedText("backcolor"), "9");
    QCOMPARE(f.settings().storedText("forecolor"), "12");

    // Cancel must undo both sides, the stored indexes and the paint on the live notes. The deleted
    // note keeps its green, since restoring passes it by just as the change did.
    f.control<QPushButton>("cmdcancel")->click();
    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(f.settings().storedText("backcolor"), "14");
    QCOMPARE(f.settings().storedText("forecolor"), "0");
    for (quillo *note : {first, last}) {
        QCOMPARE(backOf(note), lightYellow);
        QCOMPARE(foreOf(note), black);
    }
    QCOMPARE(backOf(deleted), QColor(0, 128, 0));
}

void tst_frmset::captionSizeAtOk_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // what the box holds after typing
    QTest::addColumn<QString>("captionsize");
    // An empty box and a zero are no usable size, so OK leaves the 30 that was in force when the
    // dialog opened.
    QTest::newRow("empty") << ""
                           << ""
                           << "30";
    QTest::newRow("zero") << "0"
                          << "0"
                          << "30";
    QTest::newRow("99") << "99"
                        << "99"
                        << "99";
    QTest::newRow("7") << "7"
                       << "7"
                       << "7";
    QTest::newRow("letters") << "ab"
                             << ""
                             << "30";
    // A letter does more than get ignored: it also empties the box of the digit typed before it,
    // so "5x" ends as an empty box and the size stays 30.
    QTest::newRow("letter after a digit") << "5x"
                                          << ""
                                          << "30";
    // Typing stops at two characters, so the 3 of "123" is dropped and OK stores 12.
    QTest::newRow("third character") << "123"
                                     << "12"
                                     << "12";
}

void tst_frmset::captionSizeAtOk()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, captionsize);
    SettingsFixture f;
    f.open();
    auto *box = f.control<QLineEdit>("txtcaption");
    // The box is emptied and filled with key events because the rules under test apply while
    // typing.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), shown);
    QCOMPARE(f.settings().storedText("captionsize"), "30"); // only OK takes it

    f.control<QPushButton>("cmdok")->click();
    QCOMPARE(f.settings().storedText("captionsize"), captionsize);
}

void tst_frmset::storedCaptionSizeShowsWhole()
{
    SettingsFixture f;
    // Three digits are more than can be typed, but a stored size must not be cut to fit. If the
    // box showed only "12", a plain OK would quietly turn 120 into 12.
    f.settings().setCaptionSize(120);
    f.open();
    QCOMPARE(f.control<QLineEdit>("txtcaption")->text(), "120");
    f.control<QPushButton>("cmdok")->click();
    QCOMPARE(f.settings().storedText("captionsize"), "120");
}

void tst_frmset::okRelabelsTheTrayMenuAndUntitledCaptions()
{
    SettingsFixture f;
    quillo *empty = f.newNote();
    quillo *written = f.newNote("Call Tom");
    quillo *deleted = f.newNote();
    // Deleted before the language changes, so it must neither appear in the tray menu nor receive
    // the new caption.
    f.deleteNote(deleted);
    f.main->loadOverview();

    f.open();
    f.control<QComboBox>("cbolang")->setCurrentIndex(1);
    f.control<QPushButton>("cmdok")->click();
    QVERIFY(!f.dialog->isVisible());

    QStringList shown;
    whenMenuOpens([&](QMenu *menu) { shown = shownItems(menu); });
    f.main->trayCallback(frmmain::TrayClick::Right);
    // Only the two live notes are listed, between the fixed commands: the empty one under the
    // German word for untitled, the other under its own text.
    QCOMPARE(shown,
             QStringList({"über Quillos...", "Einstellungen...", "-", "alle verstecken", "Übersicht", "-",
                          "alles speichern", "neu", "-", "unbenannt", "Call Tom", "-", "Notizen importieren...",
                          "Notizen exportieren...", "-", "aus einer Sicherung wiederherstellen...", "&Beenden"}));
    // These two belong to the note menu and not to the tray list above, so they are looked up by
    // name.
    QCOMPARE(menuItem(*f.main, "quilloalarm")->text(), "Alarm...");
    QCOMPARE(menuItem(*f.main, "savequilloas")->text(), "speichern als...");

    // Only a caption standing in for missing text is translated. "Call Tom" is the note's own text
    // and stays, and the deleted note still carries the English word it had before the switch.
    QCOMPARE(captionBarOf(empty), "unbenannt");
    QCOMPARE(captionBarOf(written), "Call Tom");
    QCOMPARE(captionBarOf(deleted), "untitled");
    const auto *list = f.main->overview()->findChild<OverviewList *>("ListView1");
    QCOMPARE(list->findByTag(empty->slot)->text(), "unbenannt");
    // Made only now, it says what it would have said had it been there all along.
    QCOMPARE(f.main->overview()->windowTitle(), " Quillos Übersicht");
    // The store is written by "save all" and the shut-down only.
    QCOMPARE(f.t.store->get(settingsSection, "language", "unwritten"), "unwritten");
}

void tst_frmset::hideAllFollowsTheFlagAtOk_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("allhidden");
    QTest::addColumn<QString>("caption");
    QTest::newRow("English, some shown") << 0 << false << "hide all";
    QTest::newRow("English, all hidden") << 0 << true << "show all";
    QTest::newRow("German, some shown") << 1 << false << "alle verstecken";
    QTest::newRow("German, all hidden") << 1 << true << "alle anzeigen";
}

void tst_frmset::hideAllFollowsTheFlagAtOk()
{
    QFETCH(int, language);
    QFETCH(bool, allhidden);
    QFETCH(QString, caption);
    SettingsFixture f;
    f.newNote();
    // The caption says the opposite of the flag, so only the flag can give the result.
    menuItem(*f.main, "hideall")->setText(allhidden ? "hide all" : "show all");
    // The flag is set directly, without hiding the note, so the caption expected below depends on
    // the flag and not on what is visible.
    f.t.state->allhiddenflag = allhidden;
    f.open();
    // In the English rows this index is already current, so the combo box reports no change and
    // the caption has to be put right by OK itself.
    f.control<QComboBox>("cbolang")->setCurrentIndex(language);
    f.control<QPushButton>("cmdok")->click();
    QCOMPARE(menuItem(*f.main, "hideall")->text(), caption);
}

void tst_frmset::languageSwitchRelabelsAtOnce()
{
    SettingsFixture f;
    // Bold and italic add words to the font line that need translating; with the plain default,
    // "Arial 10 pt" would read the same in both languages.
    f.settings().setFontBold(true);
    f.settings().setFontItalic(true);
    quillo *empty = f.newNote();
    // Hiding the note gives its overview row a state that is put into words, "hidden" or
    // "versteckt", which the description check below relies on.
    empty->setShown(false);
    f.main->loadOverview();
    const frmoverview *overview = f.main->overview();
    auto *list = overview->findChild<OverviewList *>("ListView1");
    // Asks the accessibility interface for the first row's description, the text a screen reader
    // gets. It is a lambda so that the text is fetched afresh after each switch.
    const auto described = [list] {
        return QAccessible::queryAccessibleInterface(list)->child(0)->text(QAccessible::Description);
    };
    f.open();
    QCOMPARE(f.control<QLineEdit>("lblfont")->text(), "Arial bold italic 10 pt");

    f.control<QComboBox>("cbolang")->setCurrentIndex(1);
    QCOMPARE(f.settings().language(), Language::German);
    QCOMPARE(f.dialog->windowTitle(), "Einstellungen");
    QCOMPARE(f.control<QGroupBox>("Frame2")->title(), "Verschiedenes");
    QCOMPARE(f.control<QLabel>("Label5")->text(), "Sprache");
    QCOMPARE(f.control<QCheckBox>("chkrwave")->text(), "Ton/Wave wiederholen");
    QCOMPARE(f.control<QCheckBox>("chkovrview")->text(), "Übersicht beim Start anzeigen");
    QCOMPARE(f.control<QPushButton>("cmdcancel")->text(), "Abbruch");
    QCOMPARE(f.control<QLineEdit>("lblfont")->text(), "Arial fett kursiv 10 pt");
    QCOMPARE(f.control<QLineEdit>("lblwave")->text(), "keine");
    QCOMPARE(menuItem(*f.main, "showoverview")->text(), "Übersicht");
    QCOMPARE(menuItem(*f.main, "savequilloas")->text(), "speichern als...");
    QCOMPARE(overview->windowTitle(), " Quillos Übersicht");
    QCOMPARE(overview->button(3)->toolTip(), "Liste");
    // Everything else follows at once too, not only at OK.
    const QStringList german{
        "Einstellungen...", "immer im Vordergrund", "unbenannt", "unbenannt", "unbenannt", "versteckt", "schwarz",
        "hellgelb"};
    // Collects eight texts from the menus, the note, the overview and the colour boxes, in the
    // same order as the expected lists. Calling it again after switching back shows that the same
    // places return to English.
    const auto shownTexts = [&] {
        return QStringList{menuItem(*f.main, "quillosettings")->text(),
                           menuItem(*f.main, "topit")->text(),
                           captionBarOf(empty),
                           f.main->menus().listquillos(empty->slot)->text(),
                           list->findByTag(empty->slot)->text(),
                           described(),
                           f.control<QComboBox>("cboforecolor")->itemText(0),
                           f.control<QComboBox>("cbobackcolor")->currentText()};
    };
    QCOMPARE(shownTexts(), german);

    f.control<QComboBox>("cbolang")->setCurrentIndex(0);
    QCOMPARE(f.dialog->windowTitle(), "Settings");
    QCOMPARE(f.control<QLineEdit>("lblfont")->text(), "Arial bold italic 10 pt");
    QCOMPARE(f.control<QLineEdit>("lblwave")->text(), "none");
    QCOMPARE(menuItem(*f.main, "showoverview")->text(), "overview");
    QCOMPARE(overview->button(3)->toolTip(), "list view");
    QCOMPARE(shownTexts(), (QStringList{"settings...", "set on top", "untitled", "untitled", "untitled", "hidden",
                                        "black", "light yellow"}));
}

void tst_frmset::switchedOverviewTexts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("toolTips");
    QTest::newRow("English") << 0 << " Quillos overview" << QStringList{"large icons", "list view", "new"};
    QTest::newRow("German") << 1 << " Quillos Übersicht" << QStringList{"große Symbole", "Liste", "neu"};
}

void tst_frmset::switchedOverviewTexts()
{
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QStringList, toolTips);
    // The leading :: is needed because the plain name would find this test slot, which takes no
    // argument, before the function being tested.
    const OverviewTexts texts = ::switchedOverviewTexts(Language(language));
    QCOMPARE(texts.caption, caption);
    QCOMPARE(texts.toolTips, toolTips);
}

void tst_frmset::colourNamesFollowTheLanguage()
{
    SettingsFixture f(Language::German);
    quillo *note = f.newNote();
    f.open();
    f.control<QComboBox>("cbobackcolor")->setCurrentIndex(2);
    // Remembered before the names change, so that a repaint caused by refilling the box would show
    // up as a different colour.
    const QColor chosen = backOf(note);
    f.control<QComboBox>("cbolang")->setCurrentIndex(0);
    // The names run from index 0 to 15, so the first and the last entry together show that the
    // list was renamed from end to end.
    const QStringList names = comboItems(f.control<QComboBox>("cboforecolor"));
    QCOMPARE(names.first(), "black");
    QCOMPARE(names.last(), "bright white");
    // Renamed, not chosen again: the colour stays as it was.
    QCOMPARE(f.control<QComboBox>("cbobackcolor")->currentIndex(), 2);
    QCOMPARE(f.settings().backColor(), 2);
    QCOMPARE(backOf(note), chosen);
}

void tst_frmset::cancelTakesBackWhatTheDialogChanged()
{
    SettingsFixture f;
    quillo *note = f.newNote();
    // Has to be a copy taken before the dialog opens; a reference would follow the changes, and
    // the comparisons at the end would then compare the settings with themselves.
    const Settings before = f.settings();
    f.main->loadOverview();
    f.open();

    f.control<QComboBox>("cbolang")->setCurrentIndex(1);
    f.control<QCheckBox>("chkconfirm")->setChecked(false);
    f.control<QCheckBox>("chkrwave")->setChecked(true);
    f.control<QCheckBox>("chkovrview")->setChecked(true);
    // The check boxes write through at once, as the words "True" and "False". Checking this first
    // makes sure that Cancel really has something to take back.
    QCOMPARE(f.settings().storedText("confirmdelete"), "False");
    QCOMPARE(f.settings().storedText("repeatwave"), "True");
    QCOMPARE(f.settings().storedText("showoverview"), "True");
    f.control<QLineEdit>("txtcaption")->setText("5");
    // Registered before the click because the picker runs inside it: click() returns only after
    // the handler has entered 14 and pressed the picker's own OK.
    whenDialogOpens<frmfont>([](frmfont *picker) {
        picker->findChild<QComboBox *>("cboftsize")->setEditText("14");
        picker->findChild<QPushButton *>("cmdok")->click();
    });
    f.control<QPushButton>("cmdfont")->click();
    // The picker's OK already reaches the note while the settings dialog is still open, so the
    // later Cancel has to bring the size back from 14 to 10.
    QCOMPARE(textOf(note)->font().pointSizeF(), 14.0);
    f.settings().setWave("/sounds/ring.wav"); // as the wave picker's OK leaves it

    f.control<QPushButton>("cmdcancel")->click();
    const Settings &after = f.settings();
    QCOMPARE(after.language(), before.language());
    QCOMPARE(after.storedText("confirmdelete"), before.storedText("confirmdelete"));
    QCOMPARE(after.storedText("repeatwave"), before.storedText("repeatwave"));
    QCOMPARE(after.storedText("showoverview"), before.storedText("showoverview"));
    QCOMPARE(after.storedText("captionsize"), before.storedText("captionsize"));
    QCOMPARE(after.storedText("fontsize"), before.storedText("fontsize"));
    QCOMPARE(after.wave(), before.wave());
    QCOMPARE(textOf(note)->font().pointSizeF(), 10.0);
    QCOMPARE(menuItem(*f.main, "showoverview")->text(), "overview");
    QCOMPARE(menuItem(*f.main, "savequilloas")->text(), "save as...");
    QCOMPARE(menuItem(*f.main, "quillosettings")->text(), "settings...");
    QCOMPARE(captionBarOf(note), "untitled");
    QCOMPARE(f.main->overview()->windowTitle(), " Quillos overview");
    // Cancel restores the wording from before the dialog, "list", and not the "list view" that
    // choosing English in the language box would give.
    QCOMPARE(f.main->overview()->button(3)->toolTip(), "list");
    // The item shows one of two captions at a time. Asking for the other one shows that it too is
    // back in English, not just the caption that was visible when Cancel was pressed.
    f.main->menus().offerOnTop(false);
    QCOMPARE(menuItem(*f.main, "topit")->text(), "not on top");
}

void tst_frmset::closingPutsKeptOnTopNotesBackOnTop()
{
    SettingsFixture f;
    quillo *shown = f.newNote();
    quillo *hidden = f.newNote();
    quillo *plain = f.newNote();
    // Only the flags are set here; the windows do not have the hint yet. Whatever is found on them
    // after OK must therefore come from the dialog's run.
    shown->topme = hidden->topme = true;
    hidden->setShown(false);
    f.open();
    f.control<QPushButton>("cmdok")->click();

    QVERIFY(shown->windowFlags() & Qt::WindowStaysOnTopHint);
    // Changing a Qt window's flags hides it, and it needs showing again afterwards. A note that
    // was hidden before must not be brought up by that step.
    QVERIFY(!hidden->isVisible());
    QVERIFY(!(plain->windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(!(f.dialog->windowFlags() & Qt::WindowStaysOnTopHint));
}

void tst_frmset::settingsItemOpensTheDialog()
{
    SettingsFixture f;
    QString caption;
    // The handler must press Cancel, since the triggered action does not return while the dialog
    // is open. The title is copied out so that it can be compared after the dialog has closed.
    whenDialogOpens<frmset>([&](frmset *dialog) {
        caption = dialog->windowTitle();
        dialog->findChild<QPushButton *>("cmdcancel")->click();
    });
    menuItem(*f.main, "quillosettings")->trigger();
    QCOMPARE(caption, "Settings");
}

// The toolkit's own buttons (message boxes, the text area's menu) speak the program's language.
void tst_frmset::toolkitTextsFollowTheLanguage()
{
    // Looks up a text from the toolkit's own catalogue. Each call translates anew, so the answer
    // shows which language is in force at that moment.
    const auto yes = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };
    SettingsFixture f(Language::German);
    QCOMPARE(yes(), "&Ja");
    // createStandardContextMenu hands its menu over to the caller, so the unique_ptr is what
    // deletes it.
    const std::unique_ptr<QMenu> textMenu(textOf(f.newNote())->createStandardContextMenu());
    QVERIFY(textMenu->actions().constLast()->text().startsWith("Alles ausw"));
    f.open();
    f.control<QComboBox>("cbolang")->setCurrentIndex(0);
    QCOMPARE(yes(), "&Yes");
    // The first round ends with Cancel and must return to German; the second makes the same switch
    // but ends with OK, and English stays.
    f.control<QPushButton>("cmdcancel")->click();
    QCOMPARE(yes(), "&Ja");
    f.open();
    f.control<QComboBox>("cbolang")->setCurrentIndex(0);
    f.control<QPushButton>("cmdok")->click();
    QCOMPARE(yes(), "&Yes");
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated
// .moc has to be included after it.
QUILLOS_TEST_MAIN(tst_frmset)
#include "tst_frmset.moc"
