#include "core/settings.h"
#include "support/fakes.h"
#include "menuprobe.h"
#include "tray/frmmain.h"

#include <QAction>
#include <QFile>
#include <QtTest>

namespace {

// A store whose folder cannot be made: a file has its name.
void makeUnwritable(TestState &t)
{
    QFile blocker(t.dir.filePath("blocked"));
    if (!blocker.open(QIODevice::WriteOnly))
        qFatal("could not make the blocking file");
    t.iniPath = t.dir.filePath("blocked/quillo32.ini");
    t.reopen();
}

} // namespace

class tst_storefailure : public QObject
{
    Q_OBJECT
private slots:
    void failedWriteIsTold_data();
    void failedWriteIsTold();
    void writtenStoreIsNotTold();
};

void tst_storefailure::failedWriteIsTold_data()
{
    QTest::addColumn<bool>("shutDown");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("save all") << false << 0 << "Attention" << "The Quillos could not be saved:\n";
    QTest::newRow("save all, German") << false << 1 << "Aufgepasst" << "Die Quillos konnten nicht gespeichert werden:\n";
    QTest::newRow("shut-down") << true << 0 << "Attention" << "The Quillos could not be saved:\n";
}

void tst_storefailure::failedWriteIsTold()
{
    QFETCH(bool, shutDown);
    QFETCH(int, language);
    QFETCH(QString, title);
    QFETCH(QString, text);
    TestState t;
    makeUnwritable(t);
    LoadSettings(*t.state);
    t.state->settings.language = static_cast<qint16>(language);
    frmmain main(*t.state);
    main.addnewquillo();

    if (shutDown)
        main.close();
    else
        menuItem(main, "savequillos")->trigger();

    QCOMPARE(t.questions.asked.size(), 1);
    const Question told = t.questions.asked.first();
    QCOMPARE(told.kind, Question::Kind::Warning);
    QCOMPARE(told.title, title);
    QVERIFY2(told.text.startsWith(text), qPrintable(told.text));
    QVERIFY(told.text.endsWith("quillo32.ini"));
}

void tst_storefailure::writtenStoreIsNotTold()
{
    TestState t;
    LoadSettings(*t.state);
    frmmain main(*t.state);
    main.addnewquillo();
    menuItem(main, "savequillos")->trigger();
    main.close();
    QVERIFY(t.questions.asked.isEmpty());
    QVERIFY(QFile::exists(t.iniPath));
}

QTEST_MAIN(tst_storefailure)
#include "tst_storefailure.moc"
