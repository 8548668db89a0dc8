/*
 * Checks the core's wording, colours and tray behaviour without opening a window: plain functions
 * are called with fixed input and their results compared with literal texts, colours or contrast
 * limits. Most checks come in pairs, where a slot ending in _data fills a table and the slot of
 * the same name runs once for each row, fetching the columns by name. The slots share no state, so
 * none relies on another having run. Texts are compared to the letter, blanks before punctuation
 * and at the end included, so a change of wording in the core has to be made here too.
 */
#include "core/fontnames.h"
#include "core/palette.h"
#include "core/questiontexts.h"
#include "core/texts.h"
#include "core/trayclick.h"
#include "core/traytip.h"
#include "support/testmain.h"

#include <QtTest>

// Qt's test tables keep their cells as QVariant, so both types must be declared as metatypes
// before addColumn or QFETCH uses them, and outside any namespace.
Q_DECLARE_METATYPE(Question)
Q_DECLARE_METATYPE(Rgb)

class tst_texts : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs the slots by name: X_data is called before X and is not counted as a test.
    // Rename one without the other and the test finds no table for its QFETCH.
    void germanOnlyForLanguageOne_data();
    void germanOnlyForLanguageOne();
    void sharedTexts();
    void clearingAnAlarmIsNotDeletingANote();
    void trayTips_data();
    void trayTips();
    void palette();
    void readableText_data();
    void readableText();
    void coloursOfANote_data();
    void coloursOfANote();
    void edgesStandOut_data();
    void edgesStandOut();
    void questions_data();
    void questions();
    void iconClick_data();
    void iconClick();
    void firstStartTellsWhatAClickDoes_data();
    void firstStartTellsWhatAClickDoes();
    void fontFamiliesOnce();
};

void tst_texts::germanOnlyForLanguageOne_data()
{
    // Column names and types must match the QFETCH lines of the test exactly; a mismatch shows
    // only when the test runs, not when it is built.
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << 0 << "new";
    QTest::newRow("German") << 1 << "neu";
    // Only 1 selects German. A number this program does not know, such as 2 or -1, falls back to
    // English instead of failing.
    QTest::newRow("a later version's language") << 2 << "new";
    QTest::newRow("negative") << -1 << "new";
}

void tst_texts::germanOnlyForLanguageOne()
{
    QFETCH(int, stored);
    QFETCH(QString, text);
    QCOMPARE(Texts::newNote.in(languageFromStored(qint16(stored))), text);
}

void tst_texts::sharedTexts()
{
    // Collects the texts in a fixed order, so that one comparison covers the whole list; the
    // expected lists below must keep the same order.
    const auto in = [](Language language) {
        QStringList texts;
        for (const UiText &text :
             {Texts::hideAll, Texts::showAll, Texts::setOnTop, Texts::notOnTop, Texts::untitled, Texts::mostMinutes})
            texts << text.in(language);
        return texts;
    };
    QCOMPARE(in(Language::English),
             QStringList({"hide all", "show all", "set on top", "not on top", "untitled", "maximum value is 59 !"}));
    QCOMPARE(in(Language::German), QStringList({"alle verstecken", "alle anzeigen", "immer im Vordergrund",
                                                "nicht im Vordergrund", "unbenannt", "maximaler Wert ist 59 !"}));
}

// A screen reader's user hears the two words with nothing around them.
void tst_texts::clearingAnAlarmIsNotDeletingANote()
{
    for (const Language language : {Language::English, Language::German}) {
        const QString clear = Texts::clear.in(language).toLower();
        const QString deletion = Texts::deleteNote.in(language).toLower();
        // Looked for both ways, since either text could be the longer one: "clear" beside "clear
        // note" would fail. Both are put in lower case first because contains() minds case. An
        // empty text fails as well, as any string contains the empty one.
        QVERIFY2(!clear.contains(deletion) && !deletion.contains(clear), qPrintable(clear + " / " + deletion));
    }
}

void tst_texts::trayTips_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("atLoad");
    QTest::addColumn<QString>("later");
    // The tip at load ends in a blank and the later one does not, so trimming either side would
    // break the comparison. Zero takes the plural; only 1 gives "Quillo".
    QTest::newRow("none") << 0 << "0 Quillos "
                          << "0 Quillos";
    QTest::newRow("one") << 1 << "1 Quillo "
                         << "1 Quillo";
    QTest::newRow("several") << 3 << "3 Quillos "
                             << "3 Quillos";
}

void tst_texts::trayTips()
{
    QFETCH(int, count);
    QFETCH(QString, atLoad);
    QFETCH(QString, later);
    QCOMPARE(trayTipAtLoad(count), atLoad);
    QCOMPARE(trayTip(count), later);
}

void tst_texts::palette()
{
    // The extra parentheses keep the preprocessor from splitting the braces at their commas into
    // further macro arguments.
    QCOMPARE(paletteColor(14), (Rgb{255, 255, 0}));
    QCOMPARE(paletteColor(7), (Rgb{192, 192, 192}));
    QCOMPARE(paletteColor(0), (Rgb{0, 0, 0}));
    // The palette runs from 0 to 15. Outside it the result is empty, so it has to be tested before
    // it is dereferenced; the lines below dereference only positions within the range.
    QVERIFY(!paletteColor(16));
    QVERIFY(!paletteColor(-1));
    QCOMPARE(paletteName(14, Language::English), "light yellow");
    QCOMPARE(paletteName(10, Language::German), "hellgrün");
    QCOMPARE(paletteName(15, Language::German), "hellweiss");
    // Text on a background of the palette reads on it.
    const Rgb black{0, 0, 0}, white{255, 255, 255};
    QCOMPARE(textColorOn(*paletteColor(15)), black);
    QCOMPARE(textColorOn(*paletteColor(12)), black);
    QCOMPARE(textColorOn(*paletteColor(1)), white);
    QCOMPARE(textColorOn(Rgb{53, 53, 53}), white);
    // The largest ratio there is: (1 + 0.05) / (0 + 0.05) = 21, from the relative luminances of
    // white and black.
    QCOMPARE(contrastRatio(black, white), 21.0);
}

void tst_texts::readableText_data()
{
    QTest::addColumn<Rgb>("back");
    QTest::addColumn<Rgb>("wanted");
    QTest::addColumn<Rgb>("text");
    const Rgb black{0, 0, 0}, white{255, 255, 255};
    QTest::newRow("white on navy reads") << Rgb{0, 0, 128} << white << white;
    // A wanted colour that already reads comes back unchanged, even when it is neither black nor
    // white.
    QTest::newRow("light on a dark theme's grey reads") << Rgb{49, 54, 59} << Rgb{230, 230, 230} << Rgb{230, 230, 230};
    QTest::newRow("white on grey") << Rgb{160, 160, 160} << white << black;
    QTest::newRow("white on a light blue") << Rgb{61, 174, 233} << white << black;
    // The wanted grey reaches only about 2.6 to 1 here. Black gives about 5.3 and white about 3.9,
    // so black replaces it.
    QTest::newRow("dark grey on grey") << Rgb{128, 128, 128} << Rgb{64, 64, 64} << black;
    QTest::newRow("grey on dark grey") << Rgb{64, 64, 64} << Rgb{120, 120, 120} << white;
    // Near the middle grey, black still stands out a little more than white.
    QTest::newRow("the colour itself") << Rgb{118, 118, 118} << Rgb{118, 118, 118} << black;
}

void tst_texts::readableText()
{
    QFETCH(Rgb, back);
    QFETCH(Rgb, wanted);
    QFETCH(Rgb, text);
    QCOMPARE(readableTextOn(back, wanted), text);
    // This limit can be met on any background: the ratios of black and of white to it multiply to
    // 21, so the better of the two is at least the square root of 21, about 4.58.
    QVERIFY(contrastRatio(back, text) >= 4.5);
    QCOMPARE(contrastRatio(text, back), contrastRatio(back, text));
}

void tst_texts::coloursOfANote_data()
{
    QTest::addColumn<int>("back");
    QTest::addColumn<int>("settingsFore");
    QTest::addColumn<int>("fore");
    // A marker of this table only; the test turns it into an empty optional before the call.
    const int none = -1;
    QTest::newRow("black reads on yellow: kept") << 6 << 0 << 0;
    QTest::newRow("black on blue: bright white") << 1 << 0 << 15;
    QTest::newRow("light yellow reads on blue: kept") << 1 << 14 << 14;
    QTest::newRow("light red on light yellow: black") << 14 << 12 << 0;
    QTest::newRow("bright white on gray: black") << 8 << 15 << 0;
    // Without a usable text colour the choice rests on the background alone: 15 on 0 here, and 0
    // on 14 in the next row, where 16 lies just past the end of the palette.
    QTest::newRow("a text colour that is no number") << 0 << none << 15;
    QTest::newRow("a text colour beyond the palette") << 14 << 16 << 0;
}

void tst_texts::coloursOfANote()
{
    QFETCH(int, back);
    QFETCH(int, settingsFore);
    QFETCH(int, fore);
    const auto settings = settingsFore < 0 ? std::nullopt : std::optional<qint16>(settingsFore);
    const NotePaletteColours colours = coloursWithBack(static_cast<qint16>(back), settings);
    QCOMPARE(colours.back, back);
    QCOMPARE(colours.fore, fore);
    // Dereferencing is fine because the comparisons above have already tied both numbers to the
    // table, whose values lie within 0 to 15.
    QVERIFY(contrastRatio(*paletteColor(back), *paletteColor(fore)) >= 4.5);
}

void tst_texts::edgesStandOut_data()
{
    QTest::addColumn<Rgb>("back");
    QTest::addColumn<Rgb>("ink");
    QTest::newRow("GTK's dark window") << Rgb{53, 53, 53} << Rgb{238, 238, 238};
    QTest::newRow("a light window") << Rgb{239, 239, 239} << Rgb{0, 0, 0};
    // This ink has a contrast of only about 1.5 to the window, so neither the ink nor a blend of
    // the two greys reaches 3.0; the edge has to go beyond the ink.
    QTest::newRow("ink too close to the window") << Rgb{64, 64, 64} << Rgb{90, 90, 90};
    QTest::newRow("a coloured window") << Rgb{0, 0, 128} << Rgb{255, 255, 0};
    QTest::newRow("black") << Rgb{0, 0, 0} << Rgb{255, 255, 255};
}

void tst_texts::edgesStandOut()
{
    QFETCH(Rgb, back);
    QFETCH(Rgb, ink);
    const Rgb edge = edgeOn(back, ink);
    // The edge is held to a band, not to one exact colour. On black, where the ratio is (L + 0.05)
    // / 0.05, its luminance L must lie from 0.10 to just under 0.175.
    QVERIFY(contrastRatio(back, edge) >= 3.0);
    // A shade of the window, not the text: a check box edge, not a line of text.
    QVERIFY2(contrastRatio(back, edge) < 4.5, qPrintable(QString::number(contrastRatio(back, edge))));
}

void tst_texts::questions_data()
{
    QTest::addColumn<Question>("question");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // The kind travels as an int to fit its column, and the title is decoded as UTF-8 for the sake
    // of letters such as ß.
    const auto row = [](const char *name, const Question &q, Question::Kind kind, const char *title,
                        const QString &text) {
        QTest::newRow(name) << q << int(kind) << QString::fromUtf8(title) << text;
    };
    using K = Question::Kind;
    row("delete note", deleteQuestion(Language::English, "Buy milk"), K::YesNo, "Attention",
        "Delete Quillo: Buy milk ?");
    row("delete note, German", deleteQuestion(Language::German, "Buy milk"), K::YesNo, "Aufgepasst",
        "Löschen Quillo: Buy milk ?");
    row("delete alarm", deleteAlarmQuestion(Language::English, "24.12.2026", "18:00:00"), K::YesNo, "Attention",
        "Delete alarm: 24.12.2026 18:00:00 ?");
    // The title is spelled with ß for this question and with ss in the other German rows; the
    // comparison is exact, so the two must not be unified here alone.
    row("delete alarm, German", deleteAlarmQuestion(Language::German, "24.12.2026", "18:00:00"), K::YesNo, "Aufgepaßt",
        "Alarm entfernen: 24.12.2026 18:00:00 ?");
    row("too many minutes", tooManyMinutesMessage(Language::German), K::Warning, "Aufgepasst",
        "maximaler Wert ist 59 !");
    row("already running", alreadyRunningMessage(Language::English), K::Warning, "Attention",
        "Quillos is already running!");
    row("already running, German", alreadyRunningMessage(Language::German), K::Warning, "Aufgepasst",
        "Quillos läuft bereits!");
    // The stored language 2 goes through languageFromStored here, so this row also shows the
    // fallback to English reaching a whole message.
    row("save failed", saveFailedMessage(languageFromStored(2), "/x.txt"), K::Warning, "Attention",
        "The file could not be written:\n/x.txt");
    row("store not written", storeNotWrittenMessage(Language::German, "/q.ini"), K::Warning, "Aufgepasst",
        "Die Quillos konnten nicht gespeichert werden:\n/q.ini");
    row("folder unreadable", unreadableFolderMessage(Language::German, "/mnt"), K::Warning, "Aufgepasst",
        "/mnt kann nicht gelesen werden.");
}

void tst_texts::questions()
{
    QFETCH(Question, question);
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QCOMPARE(int(question.kind), kind);
    QCOMPARE(question.title, title);
    QCOMPARE(question.text, text);
}

void tst_texts::iconClick_data()
{
    QTest::addColumn<bool>("statusNotifierHost");
    QTest::addColumn<QString>("desktops");
    QTest::addColumn<bool>("opensMenu");
    // Without a status notifier host the desktop's name does not count, not even GNOME.
    QTest::newRow("a tray of our own, under GNOME") << false << "GNOME" << false;
    QTest::newRow("GNOME") << true << "GNOME" << true;
    QTest::newRow("a list, in any case") << true << "ubuntu:gnome" << true;
    // The names form a list parted by colons and are compared whole, without regard to case. The
    // first entry here is no match but the second is, while "GNOME-Flashback" alone, below, is not
    // taken for GNOME.
    QTest::newRow("GNOME named second") << true << "GNOME-Flashback:GNOME" << true;
    QTest::newRow("Unity") << true << "Unity" << true;
    QTest::newRow("a longer name is another desktop") << true << "GNOME-Flashback" << false;
    QTest::newRow("Xfce") << true << "XFCE" << false;
    QTest::newRow("KDE") << true << "KDE" << false;
    QTest::newRow("none told") << true << "" << false;
}

void tst_texts::iconClick()
{
    QFETCH(bool, statusNotifierHost);
    QFETCH(QString, desktops);
    QFETCH(bool, opensMenu);
    QCOMPARE(iconClickOn(statusNotifierHost, desktops) == IconClick::OpensMenu, opensMenu);
}

void tst_texts::firstStartTellsWhatAClickDoes_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("opensMenu");
    QTest::addColumn<QString>("byMouse");
    QTest::addColumn<QString>("byKeyboard");
    const auto row = [](const char *name, Language language, bool opensMenu, const char *mouse, const char *keyboard) {
        QTest::newRow(name) << int(language) << opensMenu << QString::fromUtf8(mouse) << QString::fromUtf8(keyboard);
    };
    row("makes a note", Language::English, false,
        "Quillos lives here in the tray. Click its icon to make a new Quillo; the right mouse button on it opens the "
        "menu.",
        "By keyboard: ");
    row("opens the menu", Language::English, true,
        "Quillos lives here in the tray. A click on its icon opens the menu, where \"new\" makes a new Quillo; a "
        "double click on it makes one at once.",
        "By keyboard: ");
    row("makes a note, German", Language::German, false,
        "Quillos wohnt hier im Infobereich. Ein Klick auf sein Symbol macht ein neues Quillo; die rechte Maustaste "
        "darauf öffnet das Menü.",
        "Mit der Tastatur: ");
    row("opens the menu, German", Language::German, true,
        "Quillos wohnt hier im Infobereich. Ein Klick auf sein Symbol öffnet das Menü, in dem \"neu\" ein neues "
        "Quillo macht; ein Doppelklick darauf macht gleich eines.",
        "Mit der Tastatur: ");
}

void tst_texts::firstStartTellsWhatAClickDoes()
{
    QFETCH(int, language);
    QFETCH(bool, opensMenu);
    QFETCH(QString, byMouse);
    QFETCH(QString, byKeyboard);
    const Question told =
        firstStartMessage(Language(language), opensMenu ? IconClick::OpensMenu : IconClick::MakesNote);
    // The message must be exactly two paragraphs parted by a blank line. The count is compared
    // first because QCOMPARE leaves the test on failure, so the indexing below is not reached with
    // too few parts.
    const QStringList paragraphs = told.text.split(QStringLiteral("\n\n"));
    QCOMPARE(paragraphs.size(), 2);
    QCOMPARE(paragraphs[0], byMouse);
    // Only the beginning is compared; what follows it is left open.
    QVERIFY(paragraphs[1].startsWith(byKeyboard));
    QCOMPARE(int(told.kind), int(Question::Kind::Information));
}

void tst_texts::fontFamiliesOnce()
{
    // The suffix in brackets is dropped before doubles are sought, so both C059 entries become
    // one. "arial" and "Arial" differ only in case, and the spelling met first stays. The order
    // ignores case too, or "arial" would come after the capitals.
    const QStringList families{"Nimbus Sans [urw]", "C059 [UKWN]", "arial", "C059 [urw]", "Arial", "DejaVu Sans"};
    QCOMPARE(pickableFamilies(families), QStringList({"arial", "C059", "DejaVu Sans", "Nimbus Sans"}));
}

// The moc file has to be included after the class, as a Q_OBJECT class defined in a .cpp file gets
// its meta-object code that way.
QUILLOS_TEST_GUILESS_MAIN(tst_texts)
#include "tst_texts.moc"
