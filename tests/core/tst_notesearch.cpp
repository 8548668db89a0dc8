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
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");

    QTest::newRow("nothing typed") << "" << "Zahnarzt" << true;
    QTest::newRow("only blanks") << " \t " << "" << true;
    QTest::newRow("start of a word") << "zahn" << "Zahnarzt am Montag" << true;
    QTest::newRow("inside a word") << "arzt" << "Zahnarzt" << true;
    QTest::newRow("upper case typed") << "ZAHN" << "Zahnarzt" << true;
    QTest::newRow("another word") << "zahn" << "Augenarzt" << false;
    QTest::newRow("every word, any order") << "montag  zahn" << "Zahnarzt\r\nam Montag" << true;
    QTest::newRow("one word missing") << "zahn dienstag" << "Zahnarzt am Montag" << false;
    QTest::newRow("a word does not span a blank") << "zahnarzt" << "Zahn arzt" << false;
    QTest::newRow("nor a line break") << "zahnarzt" << "Zahn\r\narzt" << false;

    QTest::newRow("accent in the text") << "cafe" << "Café" << true;
    QTest::newRow("accent typed") << "CAFÉ" << "cafe" << true;
    QTest::newRow("umlaut") << "arger" << "Ärger" << true;
    QTest::newRow("umlaut typed and stored") << "ärger" << "ÄRGER" << true;
    QTest::newRow("decomposed text") << "é" << "cafe\u0301" << true;
    QTest::newRow("dotted capital I") << "istanbul" << "İstanbul" << true;
    QTest::newRow("other letter") << "cafe" << "cafo" << false;

    QTest::newRow("sharp s as ss") << "strasse" << "Straße" << true;
    QTest::newRow("ss typed as sharp s") << "straße" << "STRASSE" << true;
    QTest::newRow("capital sharp s") << "strasse" << "STRAẞE" << true;
    QTest::newRow("ligature in the text") << "file" << "ﬁle" << true;
    QTest::newRow("letters without a decomposition") << "oeuvre lodz kobenhavn" << "Œuvre, Łódź, København" << true;
    QTest::newRow("final sigma") << "οδος" << "ΟΔΟΣ" << true;
    QTest::newRow("beyond the basic plane") << "🦷" << "Zahn 🦷 Montag" << true;
    QTest::newRow("marks only typed") << "\u0301" << "anything" << true;
}

void tst_notesearch::matches()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(bool, found);
    QCOMPARE(NoteSearch(typed).matches(foldedForSearch(text)), found);
}

QUILLOS_TEST_GUILESS_MAIN(tst_notesearch)
#include "tst_notesearch.moc"
