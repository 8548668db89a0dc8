/*
 * Checks two helpers for saving a text: saveFolder, which picks the folder to start in, and
 * savePreset, which makes a file path out of a caption. Qt Test runs init before and cleanup after
 * each data row, so a row finds a fresh home of its own, and the two environment variables that
 * lead there are put back afterwards. The folder rows are built on disk first; the name rows need
 * nothing there.
 */
#include "core/savetext.h"
#include "support/testmain.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_savetext : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void folder_data();
    void folder();
    void presetName_data();
    void presetName();

private:
    std::unique_ptr<QTemporaryDir> m_home;
    QByteArray m_savedHome;
    QByteArray m_savedConfig;
};

// A home of the test's own, with its configuration folder, where the user's folders are named.
void tst_savetext::init()
{
    m_savedHome = qgetenv("HOME");
    m_savedConfig = qgetenv("XDG_CONFIG_HOME");
    // Assigning a new QTemporaryDir destroys the one before it, which deletes whatever the last
    // row made in it.
    m_home = std::make_unique<QTemporaryDir>();
    // QFile does not make missing folders, so folder() could not write user-dirs.dirs without this
    // one.
    QVERIFY(QDir(m_home->path()).mkpath(".config"));
    qputenv("HOME", m_home->path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_home->filePath(".config").toLocal8Bit());
}

void tst_savetext::cleanup()
{
    qputenv("HOME", m_savedHome);
    qputenv("XDG_CONFIG_HOME", m_savedConfig);
}

void tst_savetext::folder_data()
{
    QTest::addColumn<QString>("lastUsed");       // below home; empty for none
    QTest::addColumn<QString>("documentsEntry"); // XDG_DOCUMENTS_DIR below home; empty for none
    QTest::addColumn<QStringList>("made");       // folders there are, below home
    QTest::addColumn<QString>("opens");          // below home; empty for home itself
    QTest::newRow("documents folder") << ""
                                      << "Dokumente" << QStringList{"Dokumente"} << "Dokumente";
    QTest::newRow("the folder saved to last") << "Letters"
                                              << "Dokumente" << QStringList{"Dokumente", "Letters"} << "Letters";
    QTest::newRow("the folder saved to last is gone") << "Letters"
                                                      << "Dokumente" << QStringList{"Dokumente"} << "Dokumente";
    // A folder that is named but missing is not made and not offered: the answer falls back to
    // home.
    QTest::newRow("documents folder named but not there") << ""
                                                          << "Dokumente" << QStringList{} << "";
    QTest::newRow("no documents folder named") << ""
                                               << "" << QStringList{} << "";
    QTest::newRow("none named, the usual one there") << ""
                                                     << "" << QStringList{"Documents"} << "Documents";
}

void tst_savetext::folder()
{
    QFETCH(QString, lastUsed);
    QFETCH(QString, documentsEntry);
    QFETCH(QStringList, made);
    QFETCH(QString, opens);
    const QDir home(m_home->path());
    for (const QString &folder : made)
        QVERIFY(home.mkpath(folder));
    // For a row without an entry the file itself is missing, not just the line in it.
    if (!documentsEntry.isEmpty()) {
        QFile dirs(home.filePath(".config/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        // $HOME goes into the file as it stands, so the entry only leads to the right place if it
        // is resolved with the variable that init() set.
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/" + documentsEntry.toUtf8() + "\"\n");
    }
    const QString last = lastUsed.isEmpty() ? QString() : home.filePath(lastUsed);
    // Compared as QDir and not as text, so that two spellings of the same folder count as equal.
    QCOMPARE(QDir(saveFolder(last)), QDir(opens.isEmpty() ? home.path() : home.filePath(opens)));
}

void tst_savetext::presetName_data()
{
    QTest::addColumn<QString>("captstr");
    QTest::addColumn<QString>("name");
    const QString longest(251, 'x'); // with ".txt", the 255 bytes a file name may have
    QTest::newRow("plain") << "Shopping"
                           << "Shopping.txt";
    QTest::newRow("a caption cut with dots") << "Meeting notes and so on..."
                                             << "Meeting notes and so on.txt";
    QTest::newRow("cut after a blank") << "Call Tom at five ..."
                                       << "Call Tom at five.txt";
    QTest::newRow("untitled") << "untitled"
                              << "untitled.txt";
    QTest::newRow("nothing but the dots") << "..."
                                          << "untitled.txt";
    QTest::newRow("this folder") << "."
                                 << "untitled.txt";
    QTest::newRow("the folder above") << ".."
                                      << "untitled.txt";
    QTest::newRow("slash") << "a/b"
                           << "untitled.txt";
    QTest::newRow("backslash") << "a\\b"
                               << "untitled.txt";
    // Put together from pieces, because a plain literal would end at the NUL on its way into the
    // QString.
    QTest::newRow("NUL") << QString("a") + QChar(0) + "b"
                         << "untitled.txt";
    QTest::newRow("longest name") << longest << longest + ".txt";
    // 252 characters and the four of ".txt" make 256, one too many. The caption is not shortened
    // to fit; the fallback name takes its place.
    QTest::newRow("too long") << longest + "x"
                              << "untitled.txt";
    // 126 characters of two bytes each in the file system's encoding, and ".txt".
    QTest::newRow("too long in bytes") << QString(126, QChar(0xe4)) << "untitled.txt";
}

void tst_savetext::presetName()
{
    QFETCH(QString, captstr);
    QFETCH(QString, name);
    // This folder is never made here: the preset is only a path.
    const QString folder = m_home->filePath("Documents");
    QCOMPARE(savePreset(folder, captstr, "untitled"), QDir(folder).filePath(name));
}

QUILLOS_TEST_GUILESS_MAIN(tst_savetext)
#include "tst_savetext.moc"
