#include "core/loginstart.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Runs a tool of the desktop and returns its exit status; its output goes to the log.
int runTool(const QString &tool, const QStringList &arguments)
{
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty()) {
        qWarning("%s is missing: scripts/setup.sh installs it", qPrintable(tool));
        return -1;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(path, arguments);
    if (!process.waitForFinished(20000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

class tst_loginstart : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void entryStartsTheProgram_data();
    void entryStartsTheProgram();
    void hiddenEntryIsOff();
    void refusals();

private:
    std::unique_ptr<QTemporaryDir> m_home;
};

void tst_loginstart::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", m_home->filePath("config").toLocal8Bit());
    QCOMPARE(loginStartEntryPath(), m_home->filePath("config/autostart/org.quillos.Quillos.desktop"));
}

void tst_loginstart::entryStartsTheProgram_data()
{
    QTest::addColumn<QString>("folder"); // the program's, below a temporary one
    QTest::addColumn<bool>("launch");
    QTest::newRow("plain") << "bin" << true;
    QTest::newRow("blanks") << "My Programs/Quillos 2" << true;
    QTest::newRow("quoting characters") << R"(a"b$c`d\e'f;g)" << true;
    QTest::newRow("not ASCII") << "Programme für mich" << true;
    // "%" is written "%%", as the entry's format says; the launcher at hand looks for the
    // program before it reads "%%" as "%", and finds none.
    QTest::newRow("percent") << "100% sure" << false;
}

// The entry is taken as the desktop takes it: checked by the freedesktop validator and
// launched by a real launcher, which must start the program at its path.
void tst_loginstart::entryStartsTheProgram()
{
    QFETCH(QString, folder);
    QFETCH(bool, launch);
    const QString programFolder = m_home->filePath(folder);
    const QString program = programFolder + "/quillos";
    const QString started = programFolder + "/started";
    writeFile(program, "#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n");
    QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY(!startsAtLogin());
    QVERIFY(setStartAtLogin(true, program));
    QVERIFY(startsAtLogin());
    QCOMPARE(runTool("desktop-file-validate", {loginStartEntryPath()}), 0);
    if (launch) {
        QCOMPARE(runTool("gio", {"launch", loginStartEntryPath()}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(started), 10000);
    }

    QVERIFY(setStartAtLogin(false, program));
    QVERIFY(!QFile::exists(loginStartEntryPath()));
    QVERIFY(!startsAtLogin());
}

void tst_loginstart::hiddenEntryIsOff()
{
    writeFile(loginStartEntryPath(), "[Desktop Entry]\nType=Application\nName=Quillos\nExec=quillos\nHidden=true\n");
    QVERIFY(!startsAtLogin());
    QVERIFY(setStartAtLogin(true, "/usr/bin/quillos"));
    QVERIFY(startsAtLogin());
    QFile entry(loginStartEntryPath());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QVERIFY(!entry.readAll().contains("Hidden"));

    // Another group's Hidden is not the entry's.
    writeFile(loginStartEntryPath(), "[Desktop Entry]\nType=Application\nName=Quillos\nExec=quillos\n"
                                     "[Desktop Action new]\nHidden=true\n");
    QVERIFY(startsAtLogin());
}

void tst_loginstart::refusals()
{
    // Turning off what is not there is done.
    QVERIFY(setStartAtLogin(false, "/usr/bin/quillos"));

    // An entry has no room for a line break or another control character.
    QVERIFY(!setStartAtLogin(true, "/usr/bin/quil\nlos"));
    QVERIFY(!setStartAtLogin(true, QString("/usr/bin/quil") + QChar(0x1b) + "los"));
    QVERIFY(!QFile::exists(loginStartEntryPath()));

    // The autostart folder cannot be made where a file stands.
    writeFile(m_home->filePath("config/autostart"), "not a folder");
    QVERIFY(!setStartAtLogin(true, "/usr/bin/quillos"));
    QVERIFY(!startsAtLogin());
}

QUILLOS_TEST_GUILESS_MAIN(tst_loginstart)
#include "tst_loginstart.moc"
