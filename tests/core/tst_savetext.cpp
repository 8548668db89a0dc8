#include "core/savetext.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_savetext : public QObject
{
    Q_OBJECT
private slots:
    void presetFolderAndName_data();
    void presetFolderAndName();
};

void tst_savetext::presetFolderAndName_data()
{
    QTest::addColumn<bool>("programFolderExists");
    QTest::addColumn<QString>("captstr");
    QTest::addColumn<QString>("folder"); // "program", "documents" or none
    QTest::addColumn<QString>("name");
    const QString longest(255, 'x');
    QTest::newRow("program folder") << true << "Shopping" << "program" << "Shopping";
    QTest::newRow("no program folder to write to") << false << "Shopping" << "documents" << "Shopping";
    QTest::newRow("a caption cut with dots") << true << "Meeting notes..." << "program" << "Meeting notes...";
    QTest::newRow("this folder") << true << "." << "" << "untitled";
    QTest::newRow("longest name") << true << longest << "program" << longest;
    // 128 characters of two bytes each in the file system's encoding.
    QTest::newRow("too long") << true << QString(128, QChar(0xe4)) << "" << "untitled";
    QTest::newRow("NUL") << true << QString("a") + QChar(0) + "b" << "" << "untitled";
}

void tst_savetext::presetFolderAndName()
{
    QFETCH(bool, programFolderExists);
    QFETCH(QString, captstr);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString program = programFolderExists ? dir.path() : dir.filePath("gone");
    const QString documents = dir.filePath("Documents");
    const QString expected = folder.isEmpty() ? name : QDir(folder == "program" ? program : documents).filePath(name);
    QCOMPARE(savePreset(program, documents, captstr, "untitled"), expected);
}

QTEST_GUILESS_MAIN(tst_savetext)
#include "tst_savetext.moc"
