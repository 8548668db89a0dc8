/*
 * Checks that a note's own colours win over those of the settings in the note window, the colour
 * menu, the store and the overview's pictures. The tests pick colours through the menu of the
 * active note, change the settings in their dialog, and read the result from widget palettes and
 * from a pixel of the overview icon. A note without a colour of its own has an empty value in its
 * record and follows the settings, by default 14 for the back and 0 for the text. Since the menu
 * acts on the active note, colourMenuFor() has to be called before an entry is triggered or its
 * tick is read.
 */
#include "core/notestore.h"
#include "core/settingsstore.h"
#include "fixture.h"
#include "menuprobe.h"
#include "overview/frmoverview.h"
#include "overview/overviewlist.h"
#include "platform/palettecolor.h"
#include "platform/pictures.h"
#include "settings/frmset.h"
#include "support/testmain.h"
#include "tray/loadnotes.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

namespace {

QColor paletteAt(int index)
{
    // The result is dereferenced unchecked, so the index must be one that the palette has; the
    // tests stay within 0 to 15.
    return toColor(*paletteColor(index));
}

QColor backOf(quillo *note)
{
    // Base is the role that Qt paints behind the text of an entry widget, unlike Window.
    return textOf(note)->palette().color(QPalette::Base);
}

QColor textColourOf(quillo *note)
{
    return textOf(note)->palette().color(QPalette::Text);
}

// What the note menu's "colour" offers the active note, as it opens for it.
QMenu *colourMenuFor(Fixture &f, const quillo *note)
{
    // The note is chosen first, because aboutToShow is the moment when the menu sets its ticks for
    // the active note. The signal is emitted by hand, so no menu pops up and blocks the test.
    f.main->chooseNote(note->slot);
    emit f.main->findChild<QMenu *>("actquillo")->aboutToShow();
    return f.main->findChild<QMenu *>("notecolour");
}

// The colour of the front sheet of an item's picture.
QColor pictureColour(const OverviewList *list, int slot)
{
    // The point (5, 13) must lie on the front sheet of the 32 by 32 picture. If the drawing
    // changes, this point and the same one at the end of the overview test have to move together.
    return list->findByTag(slot)->icon().pixmap(QSize(32, 32)).toImage().pixelColor(5, 13);
}

} // namespace

class tst_notecolour : public QObject
{
    Q_OBJECT
private slots:
    void colourFromTheMenuStaysThroughTheSettings_data();
    void colourFromTheMenuStaysThroughTheSettings();
    void storedColourShowsAndGoesBackToTheSettings();
    void overviewPicturesShowEachNotesColour();
};

void tst_notecolour::colourFromTheMenuStaysThroughTheSettings_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("firstEntries");
    // The "-" stands for the separator between the settings' entry and the palette's names.
    QTest::newRow("English") << 0 << "colour" << QStringList{"as in the settings", "-", "black", "blue"};
    QTest::newRow("German") << 1 << "Farbe" << QStringList{"wie in den Einstellungen", "-", "schwarz", "blau"};
}

void tst_notecolour::colourFromTheMenuStaysThroughTheSettings()
{
    QFETCH(int, language);
    QFETCH(QString, title);
    QFETCH(QStringList, firstEntries);
    Fixture f{Language(language)};
    quillo *coloured = f.newNote("Coloured");
    quillo *plain = f.newNote("Plain");

    QMenu *menu = colourMenuFor(f, coloured);
    QCOMPARE(menu->title(), title);
    const QStringList entries = shownItems(menu);
    // Two more than the palette: the settings' entry and the separator. Both are counted again in
    // the four entries compared next.
    QCOMPARE(entries.size(), 2 + paletteSize);
    QCOMPARE(entries.mid(0, 4), firstEntries);
    QCOMPARE(entries.last(), paletteName(15, Language(language)));
    QVERIFY(menuItem(*f.main, "settingscolours")->isChecked());

    // Black, the settings' text colour, does not read on light blue: bright white does.
    menuItem(*f.main, "notecolour(9)")->trigger();
    // Only the back colour was picked. The text colour 15 came with it and is stored in the note
    // as well.
    QCOMPARE(coloured->record().backcolor, std::optional<qint16>(9));
    QCOMPARE(coloured->record().forecolor, std::optional<qint16>(15));
    QCOMPARE(backOf(coloured), paletteAt(9));
    QCOMPARE(textColourOf(coloured), paletteAt(15));
    // The other note keeps an empty value, not a copy of the settings' colour; a copy would stop
    // it from following the settings later.
    QCOMPARE(plain->record().backcolor, std::nullopt);
    QCOMPARE(backOf(plain), paletteAt(14));

    // Each note's menu checks its own colours.
    QVERIFY(colourMenuFor(f, coloured) && menuItem(*f.main, "notecolour(9)")->isChecked());
    QVERIFY(!menuItem(*f.main, "settingscolours")->isChecked());
    colourMenuFor(f, plain);
    QVERIFY(menuItem(*f.main, "settingscolours")->isChecked());
    QVERIFY(!menuItem(*f.main, "notecolour(9)")->isChecked());

    // The settings recolour the other notes alone, and so does Cancel.
    const auto dialog = f.main->settingsDialog();
    // The combo boxes take effect at once, before OK: the plain note goes from 14 to 2 and, with
    // Cancel, back to 14. The coloured note shows 9 throughout.
    dialog->findChild<QComboBox *>("cbobackcolor")->setCurrentIndex(2);
    dialog->findChild<QComboBox *>("cboforecolor")->setCurrentIndex(14);
    QCOMPARE(backOf(plain), paletteAt(2));
    QCOMPARE(textColourOf(plain), paletteAt(14));
    QCOMPARE(backOf(coloured), paletteAt(9));
    QCOMPARE(textColourOf(coloured), paletteAt(15));
    dialog->findChild<QPushButton *>("cmdcancel")->click();
    QCOMPARE(backOf(plain), paletteAt(14));
    QCOMPARE(backOf(coloured), paletteAt(9));
    QCOMPARE(coloured->record().backcolor, std::optional<qint16>(9));
}

// A note stored with a colour shows it; "as in the settings" gives it the settings' again,
// and the store then holds no colour for it.
void tst_notecolour::storedColourShowsAndGoesBackToTheSettings()
{
    Fixture f;
    NoteRecord red;
    red.text = "Red";
    red.visible = true;
    red.backcolor = 4;
    red.forecolor = 15;
    NoteRecord own;
    // Back and text colour fall back separately: this note has its own text colour 1 on the
    // settings' back colour 14.
    own.text = "Only its text colour";
    own.visible = true;
    own.forecolor = 1;
    writeNote(*f.t.store, 1, red);
    writeNote(*f.t.store, 2, own);
    // The count is set by hand, since the settings are not loaded again after the two notes are
    // written.
    f.t.state->notes.setTotal(2);
    f.t.state->phase = AppState::Phase::Loading;
    LoadNotes(*f.t.state, *f.main);
    f.t.state->phase = AppState::Phase::Running;
    quillo *first = quillo::at(*f.t.state, 1);
    quillo *second = quillo::at(*f.t.state, 2);
    QCOMPARE(backOf(first), paletteAt(4));
    QCOMPARE(textColourOf(first), paletteAt(15));
    QCOMPARE(backOf(second), paletteAt(14));
    QCOMPARE(textColourOf(second), paletteAt(1));

    colourMenuFor(f, first);
    QVERIFY(menuItem(*f.main, "notecolour(4)")->isChecked());
    menuItem(*f.main, "settingscolours")->trigger();
    // The one entry drops both colours, the stored 15 of the text too, which gives 14 and 0 again.
    QCOMPARE(backOf(first), paletteAt(14));
    QCOMPARE(textColourOf(first), paletteAt(0));
    SaveNotes(*f.t.state, *f.t.store);
    // writeNote() put both keys into this same store above, so saving has to remove them. Merely
    // not writing them would leave the old colour to come back at the next start.
    QVERIFY(!f.t.store->contains(noteSection(1), "backcolor"));
    QVERIFY(!f.t.store->contains(noteSection(1), "forecolor"));
}

void tst_notecolour::overviewPicturesShowEachNotesColour()
{
    Fixture f;
    quillo *coloured = f.newNote("Coloured");
    quillo *plain = f.newNote("Plain");
    colourMenuFor(f, coloured);
    menuItem(*f.main, "notecolour(3)")->trigger();
    // Loaded after the first colour is chosen, so the first two comparisons test how the pictures
    // are built and the later ones how they are kept up to date.
    f.main->loadOverview();
    const auto *list = f.main->overview()->findChild<OverviewList *>("ListView1");
    QCOMPARE(pictureColour(list, coloured->slot), paletteAt(3));
    QCOMPARE(pictureColour(list, plain->slot), paletteAt(14));

    // Once the overview is up, it follows the note's colours and the settings'.
    colourMenuFor(f, coloured);
    menuItem(*f.main, "notecolour(12)")->trigger();
    QCOMPARE(pictureColour(list, coloured->slot), paletteAt(12));
    const auto dialog = f.main->settingsDialog();
    // Again without OK: the plain note's picture follows to 10, while the coloured one stays at
    // 12.
    dialog->findChild<QComboBox *>("cbobackcolor")->setCurrentIndex(10);
    QCOMPARE(pictureColour(list, plain->slot), paletteAt(10));
    QCOMPARE(pictureColour(list, coloured->slot), paletteAt(12));
    // A new note comes in the settings' colour, and hidden, washed out.
    quillo *added = f.newNote("Added");
    QCOMPARE(pictureColour(list, added->slot), paletteAt(10));
    added->setShown(false);
    // The washed-out shade is taken from the same drawing function, with false for a hidden note,
    // so the test does not fix its exact value.
    QCOMPARE(pictureColour(list, added->slot),
             noteStackImage(paletteAt(10), false).pixmap(32).toImage().pixelColor(5, 13));
}

QUILLOS_TEST_MAIN(tst_notecolour)
#include "tst_notecolour.moc"
