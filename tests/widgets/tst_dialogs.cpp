// What every dialog shares: its texts in both languages, shown whole at any interface font,
// and Enter, Escape and the window manager's close button press its buttons.

#include "alldialogs.h"
#include "menuprobe.h"
#include "support/testmain.h"
#include "tray/traymenus.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The room a control's text needs, or none for one that shows data of any length.
QSize textRoom(const QWidget *control)
{
    // `QSize()` is -1 by -1, so a picture passes the size comparison in `textsShowWhole` whatever
    // its own size.
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->pixmap().isNull() ? label->sizeHint() : QSize();
    if (const auto *button = qobject_cast<const QPushButton *>(control)) {
        // `TextShowMnemonic` leaves the "&" of a shortcut out of the width. The 8 pixels are room
        // beside the text: one 60 pixels wide needs a button of at least 68.
        const QSize text = QFontMetrics(button->font()).size(Qt::TextShowMnemonic, button->text());
        return {text.width() + 8, text.height()};
    }
    if (qobject_cast<const QCheckBox *>(control))
        return control->sizeHint();
    // Only a box set to adjust to its contents is held to its size hint. The others count as
    // showing data of any length and get the size that passes everywhere.
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->sizeAdjustPolicy() == QComboBox::AdjustToContentsOnFirstShow ? combo->sizeHint() : QSize();
    // What is typed may be longer than the box and scrolls, so the width is left open and only one
    // line's height is asked for.
    if (const auto *box = qobject_cast<const QLineEdit *>(control))
        return {0, QFontMetrics(box->font()).height()};
    return {};
}

// The dialog's own controls, not the parts Qt builds them of.
bool isControl(const QWidget *widget)
{
    // Qt gives inner parts such as a scroll area's viewport names that begin with "qt_". Widgets
    // without a name are left out too, so a new control has to be given an object name before the
    // layout checks see it.
    const QString name = widget->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !widget->isWindow();
}

bool isPicture(const QWidget *control)
{
    const auto *label = qobject_cast<const QLabel *>(control);
    return label && !label->pixmap().isNull();
}

// The text a control shows: a frame its title, a drop-down box its entries with "|" between
// them; no name stands for the window's caption.
QString shownText(const QWidget &window, const QString &name)
{
    if (name.isEmpty())
        return window.windowTitle();
    // The search goes through all levels, so controls inside frames are found. If there is none,
    // the pointer is null, each cast below gives null as well, and the last line answers.
    const QWidget *control = window.findChild<QWidget *>(name);
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *frame = qobject_cast<const QGroupBox *>(control))
        return frame->title();
    if (const auto *combo = qobject_cast<const QComboBox *>(control)) {
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        return entries.join(QLatin1Char('|'));
    }
    // A text that no table holds: a renamed or missing control shows up by name in the failed
    // comparison instead of crashing the test.
    return QStringLiteral("(%1: no control with a text)").arg(name);
}

// The tray menu as it pops up in a program without notes, separators as "-".
QStringList trayMenuItems(Language language)
{
    TestState t;
    // Set before `frmmain` is built, so that the menus are made with this language already in the
    // settings.
    t.state->settings.setLanguage(language);
    frmmain main(*t.state);
    QStringList shown;
    // The probe has to be set before the click. `shown` is returned as soon as `trayCallback`
    // comes back, so the menu must have been read during that call.
    whenMenuOpens([&](QMenu *menu) { shown = shownItems(menu); });
    main.trayCallback(frmmain::TrayClick::Right);
    return shown;
}

// The active-note menu as it pops up for a shown note: its title, then its items.
QStringList noteMenuItems(Language language)
{
    AllDialogs dialogs(language);
    // The menu belongs to the active note, so the note's window has to become active first. On a
    // timeout the list holds only this message, and the caller's comparison fails with the reason
    // in plain sight.
    if (!QTest::qWaitForWindowActive(dialogs.note))
        return {QStringLiteral("(the note never became active)")};
    QStringList shown;
    // The title goes in front, so the first expected text of a "note menu" row is the menu's title
    // and the items start at the second.
    whenMenuOpens([&](QMenu *menu) { shown = QStringList{menu->title()} + shownItems(menu); });
    dialogs.main->menus().popUpNoteMenu(QPoint(100, 100));
    return shown;
}

} // namespace

class tst_dialogs : public QObject
{
    Q_OBJECT
private slots:
    void textsInBothLanguages_data();
    void textsInBothLanguages();
    void textsShowWhole_data();
    void textsShowWhole();
    void escapePressesCancel_data();
    void escapePressesCancel();
    void enterPressesTheDefaultButton_data();
    void enterPressesTheDefaultButton();
    void controlsNamedByTheirLabels_data();
    void controlsNamedByTheirLabels();
    void messageBoxKeys_data();
    void messageBoxKeys();
};

void tst_dialogs::textsInBothLanguages_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("controls"); // none for a menu: its items in their order
    QTest::addColumn<QStringList>("texts");
    using L = QStringList;
    // `controls` and both text lists run in parallel: the third control, "Label1" in "frmset",
    // belongs to the third text, "Background" or "Hintergrund". A control added to a row needs a
    // text at the same place in both languages. Texts are compared as they are set, with the "&"
    // of shortcuts, so the title "Colors && Fonts" has the doubled sign that Qt shows as one.
    const struct {
        const char *dialog;
        L controls;
        L english;
        L german;
    } rows[] = {
        {"frmset",
         {"", "Frame1", "Label1", "Label2", "Label3", "cmdfont", "Frame2", "Label5", "lblcaption", "Label4", "cmdwave",
          "chkrwave", "chkconfirm", "chkovrview", "chklogin", "cmdok", "cmdcancel"},
         {"Settings", "Colors && Fonts", "Background", "Foreground", "Font", "Font...", "Misc", "Language",
          "characters in titelbar", "Sound", "Wave...", "repeat tone/wave", "confirm delete",
          "show overview at startup", "start at login", "OK", "Cancel"},
         {"Einstellungen", "Farben && Fonts", "Hintergrund", "Vordergrund", "Font", "Font...", "Verschiedenes",
          "Sprache", "Zeichen in der Titelleiste", "Sound", "Wave...", "Ton/Wave wiederholen", "löschen bestätigen",
          "Übersicht beim Start anzeigen", "beim Anmelden starten", "OK", "Abbruch"}},
        {"frmfont",
         {"", "Label1", "Label2", "chkbold", "chkitalic", "cmdok", "cmdcancel"},
         {"select font", "Font:", "Size", "bold", "italic", "OK", "Cancel"},
         {"Fontauswahl", "Font:", "Größe", "fett", "kursiv", "OK", "Abbruch"}},
        {"frmwave",
         {"", "Label1", "Label2", "Label3", "cmdok", "cmdcancel"},
         {"select wave file", "Files:", "Directories:", "Drives:", "OK", "Cancel"},
         {"Wave-Datei auswählen", "Dateien:", "Verzeichnisse:", "Laufwerke:", "OK", "Abbruch"}},
        {"frmalarm",
         {"", "Label3", "Label1", "Label2", "Label4", "Label5", "Label6", "cboreoccur", "cmdok", "cmdclear",
          "cmdcancel"},
         {"Alarm", "Quillo:", "Date:", "Time:", "Alarm:", "minutes earlier",
          "Type:", "one time|daily|weekly|monthly|yearly", "OK", "Clear", "Cancel"},
         {"Alarm", "Quillo:", "Datum:", "Zeit:", "Alarm:", "Minuten früher",
          "Typ:", "einmal|taeglich|woechentlich|monatlich|jaehrlich", "OK", "Entfernen", "Abbruch"}},
        {"frmcal",
         {"", "Label1(37)", "Label1(38)", "Label1(39)", "Label1(40)", "Label1(41)", "Label1(42)", "Label1(43)",
          "cbomonth"},
         {"current: 2026-12-24", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat",
          "January|February|March|April|May|June|July|August|September|October|November|December"},
         {"momentan: 2026-12-24", "Son", "Mon", "Die", "Mit", "Don", "Fre", "Sam",
          "Januar|Februar|März|April|Mai|Juni|Juli|August|September|Oktober|November|Dezember"}},
        {"alarmmsg", {"", "cmdok"}, {"Alarm", "OK"}, {"Alarm", "OK"}},
        {"frmabout",
         {"", "Label1"},
         {"about Quillos...", "\nby the Quillos authors\n\n\nVersion 1.5.1 / January '97"},
         {"über Quillos...", "\nvon den Quillos-Autoren\n\n\nVersion 1.5.1 / Januar '97"}},
        {"frmwelcome", {"Label1", "Label2"}, {"Welcome to...", "QUILLOS"}, {"Willkommen zu...", "QUILLOS"}},
        {"frmimport",
         {"", "lblFound", "cmdFile", "cmdFolder", "cmdImport", "cmdCancel"},
         {"import notes", "Notes found where other programs keep them:", "other &file...", "other f&older...",
          "&import", "Cancel"},
         {"Notizen importieren", "Notizen, gefunden, wo andere Programme sie ablegen:", "andere &Datei...",
          "anderer &Ordner...", "&importieren", "Abbruch"}},
        // The overview's item keeps its first caption until the overview is there.
        {"tray menu",
         {},
         {"about Quillos...", "settings...", "-", "hide all", "overview", "-", "save all", "new", "-", "no Quillos",
          "-", "import notes...", "export notes...", "-", "restore from a backup...", "E&xit"},
         {"über Quillos...", "Einstellungen...", "-", "alle verstecken", "overview", "-", "alles speichern", "neu", "-",
          "keine Quillos", "-", "Notizen importieren...", "Notizen exportieren...", "-",
          "aus einer Sicherung wiederherstellen...", "&Beenden"}},
        {"note menu",
         {},
         {"active Quillo", "alarm...", "set on top", "set size as default", "-", "hide", "save as...",
          "on all workspaces", "colour", "-", "delete"},
         {"aktiver Quillo", "Alarm...", "immer im Vordergrund", "Größe als Standard setzen", "-", "unsichtbar",
          "speichern als...", "auf allen Arbeitsflächen", "Farbe", "-", "löschen"}},
    };
    // Each of the 11 rows becomes two tests, such as "frmset en" and "frmset de". The number 0 or
    // 1 is cast to `Language` in the test.
    for (const auto &row : rows) {
        QTest::addRow("%s en", row.dialog) << 0 << row.dialog << row.controls << row.english;
        QTest::addRow("%s de", row.dialog) << 1 << row.dialog << row.controls << row.german;
    }
}

// Every text of every dialog and menu, in both languages: a text missing from the string
// table fails here too, as an empty caption and through the test's handler.
void tst_dialogs::textsInBothLanguages()
{
    QFETCH(int, language);
    QFETCH(QString, dialog);
    QFETCH(QStringList, controls);
    QFETCH(QStringList, texts);
    // The two menus are no windows that `AllDialogs::make` is asked for, so they are dealt with
    // before it, each by a helper that pops the menu up.
    if (dialog == "tray menu") {
        QCOMPARE(trayMenuItems(Language(language)), texts);
        return;
    }
    if (dialog == "note menu") {
        QCOMPARE(noteMenuItems(Language(language)), texts);
        return;
    }
    const AllDialogs dialogs{Language(language)};
    // Declared after `dialogs`, so the window is destroyed before the objects it was made from.
    const std::unique_ptr<QWidget> window = dialogs.make(dialog);
    QStringList shown;
    for (const QString &control : controls)
        shown << shownText(*window, control);
    // One comparison of whole lists: a failure names the first index that differs, and that index
    // leads to the control in the row.
    QCOMPARE(shown, texts);
}

void tst_dialogs::textsShowWhole_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<double>("points"); // the interface font; 0: the desktop's own
    QTest::addColumn<QString>("dialog");
    // 10 dialogs in 2 languages at 3 font sizes make 60 tests, with names such as "frmset de
    // 12pt". "0pt" in a name means the desktop's own font. A new dialog has to be added to this
    // list to be measured.
    for (const char *dialog : {"frmset", "frmfont", "frmwave", "frmalarm", "frmcal", "alarmmsg", "frmabout",
                               "frmwelcome", "frmrestore", "frmimport"})
        for (int language : {0, 1})
            for (double points : {0.0, 12.0, 16.0})
                QTest::addRow("%s %s %gpt", dialog, language ? "de" : "en", points) << language << points << dialog;
}

// Every text fits its control, no two controls lie over each other (pictures aside), and
// every control lies inside the window.
void tst_dialogs::textsShowWhole()
{
    QFETCH(int, language);
    QFETCH(double, points);
    QFETCH(QString, dialog);
    const QFont desktop = QApplication::font();
    QFont font = desktop;
    // `setPointSizeF` takes sizes above zero only, so 0 leaves the copy as the desktop has it.
    if (points > 0)
        font.setPointSizeF(points);
    // The font is changed before the dialogs are built, so they size their controls by it from the
    // start.
    QApplication::setFont(font);
    {
        // The inner block destroys the window and its dialogs before the desktop font is put back
        // below, so they do not have to react to that change.
        const AllDialogs dialogs{Language(language)};
        const std::unique_ptr<QWidget> window = dialogs.make(dialog);
        window->show();
        // Controls are measured only once the window is on the screen, when its layout has been
        // carried out.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        for (QWidget *control : window->findChildren<QWidget *>()) {
            const QString name = control->objectName();
            // `isVisibleTo` skips controls that are hidden inside the dialog. They take no room,
            // and their geometry may be out of date.
            if (!isControl(control) || !control->isVisibleTo(window.get()))
                continue;
            const QSize room = textRoom(control);
            // For a control that needs no particular room, both sides of the comparison are met by
            // any size, since the room is -1 by -1.
            QVERIFY2(control->width() >= room.width() && control->height() >= room.height(),
                     qPrintable(QStringLiteral("%1 is %2x%3, its text needs %4x%5")
                                    .arg(name)
                                    .arg(control->width())
                                    .arg(control->height())
                                    .arg(room.width())
                                    .arg(room.height())));
            const QWidget *parent = control->parentWidget();
            // `geometry()` is in the parent's coordinates, so a control inside a frame is measured
            // against that frame and not against the whole window.
            QVERIFY2(parent->rect().contains(control->geometry()), qPrintable(name + " lies outside its window"));
            // Pictures have been checked for lying inside their parent by now. They may lie under
            // or over other controls, so the overlap check leaves them out, here and as `other`.
            if (isPicture(control))
                continue;
            // Only direct children of the same parent are compared, because their geometries share
            // one coordinate system. Controls that just touch pass: one 10 pixels wide at 0 ends
            // at pixel 9, and the next may begin at 10.
            for (QWidget *other : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (other == control || !isControl(other) || isPicture(other) || !other->isVisibleTo(window.get()))
                    continue;
                QVERIFY2(!control->geometry().intersects(other->geometry()),
                         qPrintable(name + " lies over " + other->objectName()));
            }
        }
    }
    QApplication::setFont(desktop);
}

void tst_dialogs::escapePressesCancel_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("closeButton"); // the window manager's, instead of Escape
    // `result` is what the named button leaves behind. The about box and the alarm window have
    // only one button, which accepts, so closing them gives `Accepted` where the others give
    // `Rejected`.
    const struct {
        const char *name;
        const char *dialog;
        const char *button;
        QDialog::DialogCode result;
    } rows[] = {
        {"settings", "frmset", "cmdcancel", QDialog::Rejected},
        {"font picker", "frmfont", "cmdcancel", QDialog::Rejected},
        {"wave picker", "frmwave", "cmdcancel", QDialog::Rejected},
        {"alarm editor", "frmalarm", "cmdcancel", QDialog::Rejected},
        {"about box: its only button", "frmabout", "Command1", QDialog::Accepted},
        {"alarm window: its only button", "alarmmsg", "cmdok", QDialog::Accepted},
        {"import", "frmimport", "cmdCancel", QDialog::Rejected},
        {"list to restore", "frmrestore", "closebutton", QDialog::Rejected},
    };
    // Each of the 8 rows runs twice, once with Escape and once with the close button. Both ways
    // must end in the same click and the same result.
    for (const auto &row : rows)
        for (bool closeButton : {false, true})
            QTest::addRow("%s, %s", row.name, closeButton ? "close button" : "Escape")
                << row.dialog << row.button << int(row.result) << closeButton;
}

void tst_dialogs::escapePressesCancel()
{
    QFETCH(QString, dialog);
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(bool, closeButton);
    AllDialogs dialogs(Language::English);
    const std::unique_ptr<QWidget> made = dialogs.make(dialog);
    auto *window = qobject_cast<QDialog *>(made.get());
    window->show();
    // `close()` sends the close event that the window manager's button would send. The key goes to
    // the control that has the focus in the window, as a typed one would, or to the window if
    // there is none; a control that does not use Escape passes it up to the dialog.
    const auto askToClose = [&] {
        if (closeButton)
            window->close();
        else
            QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
    };
    auto *pressed = window->findChild<QPushButton *>(button);
    // The spy has to listen before the dialog is asked to close. It tells a dialog that really
    // presses its button from one that merely closes.
    QSignalSpy clicks(pressed, &QPushButton::clicked);
    askToClose();
    if (auto *alarm = qobject_cast<alarmmsg *>(window)) {
        // While the sound plays once to its end, its key and the close button are taken
        // when it has ended.
        QVERIFY(alarm->isVisible());
        // Stands for the sound reaching its end. The key or close request made before is carried
        // out then, and the checks below hold for the alarm window as for the others.
        dialogs.t.sound.finish();
    }
    // Exactly one: a close that presses the button must not press it again when the button itself
    // closes the window.
    QCOMPARE(clicks.size(), 1);
    QVERIFY(!window->isVisible());
    // The dialog is only hidden by now. `made` still owns it, so its result can be read.
    QCOMPARE(window->result(), result);
}

void tst_dialogs::enterPressesTheDefaultButton_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("button");
    QTest::newRow("settings") << "frmset"
                              << "cmdok";
    QTest::newRow("font picker") << "frmfont"
                                 << "cmdok";
    QTest::newRow("alarm editor") << "frmalarm"
                                  << "cmdok";
    QTest::newRow("about box") << "frmabout"
                               << "Command1";
    // Button names follow each dialog's own spelling, "cmdImport" here and "cmdok" above.
    // `findChild` distinguishes upper and lower case, so they have to match exactly.
    QTest::newRow("import") << "frmimport"
                            << "cmdImport";
}

void tst_dialogs::enterPressesTheDefaultButton()
{
    QFETCH(QString, dialog);
    QFETCH(QString, button);
    const AllDialogs dialogs(Language::English);
    const std::unique_ptr<QWidget> made = dialogs.make(dialog);
    auto *window = qobject_cast<QDialog *>(made.get());
    window->show();
    // A typed key reaches only an active window, so the test waits for that before it looks for
    // the control with the focus.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QSignalSpy clicks(window->findChild<QPushButton *>(button), &QPushButton::clicked);
    // `QDialog` clicks its default button when the focused control leaves Return unused. Were the
    // control to keep the key for itself, the count below would stay 0.
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Return);
    QCOMPARE(clicks.size(), 1);
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), int(QDialog::Accepted));
}

void tst_dialogs::controlsNamedByTheirLabels_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // What a drop-down box shows, its value; none for other controls.
    QTest::addColumn<QString>("value");
    // A drop-down box that took its name from its content would be read as "light yellow" twice,
    // and nobody would hear which colour it sets. So name and value are expected apart.
    QTest::newRow("colour box by its title, not its colour") << 0 << "frmset"
                                                             << "cbobackcolor"
                                                             << "Background"
                                                             << "light yellow";
    QTest::newRow("colour box, German") << 1 << "frmset"
                                        << "cboforecolor"
                                        << "Vordergrund"
                                        << "schwarz";
    QTest::newRow("language box, German") << 1 << "frmset"
                                          << "cbolang"
                                          << "Sprache"
                                          << "Deutsch";
    QTest::newRow("font box") << 0 << "frmset"
                              << "lblfont"
                              << "Font"
                              << "";
    QTest::newRow("caption size") << 1 << "frmset"
                                  << "txtcaption"
                                  << "Zeichen in der Titelleiste"
                                  << "";
    QTest::newRow("font size") << 1 << "frmfont"
                               << "cboftsize"
                               << "Größe"
                               << "10";
    // The label shows "Files:", but the name is expected without the colon. The same goes for
    // "Datum:" and "Alarm:" in the rows below.
    QTest::newRow("wave files") << 0 << "frmwave"
                                << "File1"
                                << "Files"
                                << "";
    QTest::newRow("alarm date") << 1 << "frmalarm"
                                << "txtdate"
                                << "Datum"
                                << "";
    QTest::newRow("alarm minutes") << 0 << "frmalarm"
                                   << "txtring"
                                   << "Alarm"
                                   << "";
    // "December" fits the date that the calendar's caption has in `textsInBothLanguages`,
    // 2026-12-24.
    QTest::newRow("calendar month") << 0 << "frmcal"
                                    << "cbomonth"
                                    << "month"
                                    << "December";
    QTest::newRow("calendar year") << 1 << "frmcal"
                                   << "HScroll1"
                                   << "Jahr"
                                   << "";
}

void tst_dialogs::controlsNamedByTheirLabels()
{
    QFETCH(int, language);
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, value);
    const AllDialogs dialogs{Language(language)};
    const std::unique_ptr<QWidget> window = dialogs.make(dialog);
    QWidget *named = window->findChild<QWidget *>(control);
    QVERIFY(named);
    // Qt keeps and frees the interface itself, so the test must not delete it.
    QAccessibleInterface *told = QAccessible::queryAccessibleInterface(named);
    QCOMPARE(told->text(QAccessible::Name), name);
    // Rows without a value end here. Those with one name drop-down boxes, which the cast below
    // relies on.
    if (value.isEmpty())
        return;
    // Screen readers read the value as the box's text, or as the text one types in; the
    // box holds its list, with the value selected, as the toolkit's own does.
    auto *box = qobject_cast<QComboBox *>(named);
    // In an editable box the text belongs to the field one types in, the second child after the
    // list. Otherwise the box itself has to offer its text.
    QAccessibleTextInterface *shown = box->isEditable() ? told->child(1)->textInterface() : told->textInterface();
    QCOMPARE(shown->text(0, shown->characterCount()), value);
    QAccessibleInterface *list = told->child(0);
    QCOMPARE(list->role(), QAccessible::List);
    // The link has to hold both ways, from the list up to the box and from the box down to index
    // 0, because a screen reader may walk the tree in either direction.
    QCOMPARE(list->parent(), told);
    QCOMPARE(told->indexOfChild(list), 0);
    // What stands in an editable box need not be one of its entries, so no selected entry is asked
    // for.
    if (box->isEditable())
        return;
    const QList<QAccessibleInterface *> chosen = list->tableInterface()->selectedCells();
    // Checked before `chosen[0]` is read: the macro leaves the test on a mismatch, so an empty
    // list is not indexed.
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen[0]->text(QAccessible::Name), value);
}

void tst_dialogs::messageBoxKeys_data()
{
    QTest::addColumn<bool>("yesNo");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("button");
    // Enter must not delete anything by accident, so the question's default is No and both keys
    // give the same answer.
    QTest::newRow("question, Enter: No, the default") << true << int(Qt::Key_Return) << int(QMessageBox::No);
    QTest::newRow("question, Escape: No") << true << int(Qt::Key_Escape) << int(QMessageBox::No);
    QTest::newRow("message, Enter: OK") << false << int(Qt::Key_Return) << int(QMessageBox::Ok);
    QTest::newRow("message, Escape: OK") << false << int(Qt::Key_Escape) << int(QMessageBox::Ok);
}

void tst_dialogs::messageBoxKeys()
{
    QFETCH(bool, yesNo);
    QFETCH(int, key);
    QFETCH(int, button);
    // The delete question stands for boxes with Yes and No, the message about a running program
    // for those with OK alone. Both go through `questionBox`, so its handling of keys is what is
    // tested.
    const auto box = questionBox(yesNo ? deleteQuestion(Language::English, QStringLiteral("Buy milk"))
                                       : alreadyRunningMessage(Language::English));
    box->show();
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box.get(), Qt::Key(key));
    QVERIFY(!box->isVisible());
    // Escape counts as a click on the box's escape button, and a single button serves as that, so
    // the message gives OK. Without a clicked button this would be `NoButton`, which no row
    // expects.
    QCOMPARE(box->standardButton(box->clickedButton()), QMessageBox::StandardButton(button));
}

QUILLOS_TEST_MAIN(tst_dialogs)
#include "tst_dialogs.moc"
