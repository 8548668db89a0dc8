/*
 * Each row gives a typed string, whether the note should be found, and the note's text. The text
 * goes through foldedForSearch before matching while the typed string is handed to NoteSearch raw,
 * so a row holds only if both sides end up in the same folded form. The rows cover blanks, word
 * order, case, accents, ligatures and characters beyond the basic plane.
 */
#include "core/notesearch.h"
#include "support/testmain.h"

#include <QtTest>

class tst_notesearch : public QObject
{
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
};

void tst_notesearch::matches_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("text");

    QTest::newRow("nothing typed") << "" << true << "Zahnarzt";
    QTest::newRow("only blanks") << " \t " << true << "";
    QTest::newRow("start of a word") << "zahn" << true << "Zahnarzt am Montag";
    QTest::newRow("inside a word") << "arzt" << true << "Zahnarzt";
    QTest::newRow("upper case typed") << "ZAHN" << true << "Zahnarzt";
    QTest::newRow("another word") << "zahn" << false << "Augenarzt";
    // The typed words are looked for one by one, so their order, the doubled blank and the CRLF in
    // the text make no difference.
    QTest::newRow("every word, any order") << "montag  zahn" << true << "Zahnarzt\r\nam Montag";
    QTest::newRow("one word missing") << "zahn dienstag" << false << "Zahnarzt am Montag";
    QTest::newRow("a word does not span a blank") << "zahnarzt" << false << "Zahn arzt";
    QTest::newRow("nor a line break") << "zahnarzt" << false << "Zahn\r\narzt";
    QTest::newRow("accent in the text") << "cafe" << true << "Café";
    QTest::newRow("accent typed") << "CAFÉ" << true << "cafe";
    QTest::newRow("umlaut") << "arger" << true << "Ärger";
    QTest::newRow("umlaut typed and stored") << "ärger" << true << "ÄRGER";
    // The typed é is one code point, the text has an e followed by a combining accent; they meet
    // only once both are brought to one form.
    QTest::newRow("decomposed text") << "é" << true << "cafe\u0301";
    QTest::newRow("dotted capital I") << "istanbul" << true << "İstanbul";
    QTest::newRow("other letter") << "cafe" << false << "cafo";
    QTest::newRow("sharp s as ss") << "strasse" << true << "Straße";
    QTest::newRow("ss typed as sharp s") << "straße" << true << "STRASSE";
    QTest::newRow("capital sharp s") << "strasse" << true << "STRAẞE";
    QTest::newRow("ligature in the text") << "file" << true << "ﬁle";
    QTest::newRow("letters without a decomposition") << "oeuvre lodz kobenhavn" << true << "Œuvre, Łódź, København";
    QTest::newRow("final sigma") << "οδος" << true << "ΟΔΟΣ";
    QTest::newRow("beyond the basic plane") << "🦷" << true << "Zahn 🦷 Montag";
    // A combining mark alone leaves no letter to look for, so it has to match like an empty
    // search.
    QTest::newRow("marks only typed") << "\u0301" << true << "anything";
}

void tst_notesearch::matches()
{
    QFETCH(QString, typed);
    QFETCH(bool, found);
    QFETCH(QString, text);
    QCOMPARE(NoteSearch(typed).matches(foldedForSearch(text)), found);
}

QUILLOS_TEST_GUILESS_MAIN(tst_notesearch)
#include "tst_notesearch.moc"
