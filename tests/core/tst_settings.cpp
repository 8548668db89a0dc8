#include "core/lifecycle.h"
#include "core/settings.h"
#include "core/notestore.h"
#include "core/settingsstore.h"
#include "support/fakes.h"
#include "support/testmain.h"

#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

class tst_settings : public QObject
{
    Q_OBJECT
private slots:
    void emptyStoreGivesDefaults();
    void roundTrip();
    void unreadableValueKeepsTheOldOne();
    void countThatIsNoCountTakesEveryStoredNote_data();
    void countThatIsNoCountTakesEveryStoredNote();
    void totalIsTheLiveCount();
    void untouchedSettingsAreWrittenAsRead();
    void userStoreLivesInTheConfigFolder();
    void failedWriteIsReported();
    void programPathIsRecorded();
    void oneCopyPerUser();
    void lockGoesToTheFirstFolderThatCanHoldIt_data();
    void lockGoesToTheFirstFolderThatCanHoldIt();
    void storeThatCannotBeReadIsLeftAlone_data();
    void storeThatCannotBeReadIsLeftAlone();
};

void tst_settings::emptyStoreGivesDefaults()
{
    TestState t;
    LoadSettings(*t.state);
    const Settings &s = t.state->settings;
    QCOMPARE(t.state->total(), 0);
    QCOMPARE(s.font, "Arial");
    QCOMPARE(s.fontsize, "10");
    QCOMPARE(s.fontbold, "0");
    QCOMPARE(s.fontitalic, 0);
    QCOMPARE(s.backcolor, "14");
    QCOMPARE(s.forecolor, "0");
    QCOMPARE(s.confirmdelete, "True");
    QCOMPARE(s.language, 0);
    QCOMPARE(s.wave, "none");
    QCOMPARE(s.repeatwave, "0");
    QCOMPARE(s.defwidth, "0");
    QCOMPARE(s.defheight, 0);
    QCOMPARE(s.captionsize, "30");
    QCOMPARE(s.showoverview, "False");
}

void tst_settings::roundTrip()
{
    TestState t;
    t.state->setTotal(4);
    Settings &s = t.state->settings;
    s = {"Times New Roman", "12", "1", 1, "9", "15", "False", 1, "/home/me/ring, loud.wav", "True",
         "3000", 2000, "12", "True"};
    SaveSettings(*t.state, *t.store);
    QVERIFY(t.store->sync());

    t.reopen();
    LoadSettings(*t.state);
    QCOMPARE(t.state->total(), 4);
    const Settings &r = t.state->settings;
    QCOMPARE(r.font, s.font);
    QCOMPARE(r.fontsize, s.fontsize);
    QCOMPARE(r.fontbold, s.fontbold);
    QCOMPARE(r.fontitalic, s.fontitalic);
    QCOMPARE(r.backcolor, s.backcolor);
    QCOMPARE(r.forecolor, s.forecolor);
    QCOMPARE(r.confirmdelete, s.confirmdelete);
    QCOMPARE(r.language, s.language);
    QCOMPARE(r.wave, s.wave);
    QCOMPARE(r.repeatwave, s.repeatwave);
    QCOMPARE(r.defwidth, s.defwidth);
    QCOMPARE(r.defheight, s.defheight);
    QCOMPARE(r.captionsize, s.captionsize);
    QCOMPARE(r.showoverview, s.showoverview);
}

void tst_settings::unreadableValueKeepsTheOldOne()
{
    TestState t;
    t.store->save(settingsSection, "language", "Deutsch");
    t.store->save(settingsSection, "fontitalic", "1.5e9");
    t.store->save(settingsSection, "defheight", "");
    t.state->settings.language = 1;
    t.state->settings.fontitalic = 1;
    t.state->settings.defheight = 1425;
    LoadSettings(*t.state);
    QCOMPARE(t.state->settings.language, 1);
    QCOMPARE(t.state->settings.fontitalic, 1);
    QCOMPARE(t.state->settings.defheight, 1425);
    // The settings after them are still read.
    QCOMPARE(t.state->settings.captionsize, "30");
}

void tst_settings::countThatIsNoCountTakesEveryStoredNote_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("total");
    QTest::newRow("count") << "3" << 3;
    QTest::newRow("rounded") << "2.5" << 2;
    QTest::newRow("none") << "0" << 0;
    // Notes 1, 2 and 7 are stored: the note loader keeps only the sections that exist.
    QTest::newRow("negative") << "-4" << 7;
    QTest::newRow("word") << "many" << 7;
    QTest::newRow("too large") << "99999" << 7;
    QTest::newRow("empty") << "" << 7;
    QTest::newRow("missing") << QString() << 7;
}

void tst_settings::countThatIsNoCountTakesEveryStoredNote()
{
    QFETCH(QString, stored);
    QFETCH(int, total);
    TestState t;
    if (!stored.isNull())
        t.store->save(settingsSection, "Total", stored);
    for (int position : {1, 2, 7})
        t.store->save(noteSection(position), "text", "kept");
    LoadSettings(*t.state);
    QCOMPARE(t.state->total(), total);
}

void tst_settings::totalIsTheLiveCount()
{
    TestState t;
    t.state->setTotal(5);
    for (int slot = 1; slot <= 3; ++slot)
        t.state->countDeleted(slot);
    SaveSettings(*t.state, *t.store);
    QCOMPARE(t.store->get(settingsSection, "Total", ""), "2");
}

void tst_settings::untouchedSettingsAreWrittenAsRead()
{
    TestState t;
    LoadSettings(*t.state);
    SaveSettings(*t.state, *t.store);
    QVERIFY(t.store->sync());

    QSettings file(t.iniPath, QSettings::IniFormat);
    file.beginGroup(settingsSection);
    const QStringList expected{"Total", "backcolor", "captionsize", "confirmdelete", "defheight", "defwidth",
                               "font", "fontbold", "fontitalic", "fontsize", "forecolor", "language",
                               "repeatwave", "showoverview", "wave"};
    QCOMPARE(file.childKeys(), expected);
    QCOMPARE(file.value("repeatwave").toString(), "0");
    QCOMPARE(file.value("confirmdelete").toString(), "True");
    QCOMPARE(file.value("showoverview").toString(), "False");
    QCOMPARE(file.value("defheight").toString(), "0");
}

void tst_settings::userStoreLivesInTheConfigFolder()
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    SettingsStore store;
    QCOMPARE(store.fileName(), config.filePath("quillo32.ini"));
}

void tst_settings::failedWriteIsReported()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("not-a-folder"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    SettingsStore store(dir.filePath("not-a-folder/quillo32.ini"));
    store.save(settingsSection, "font", "Arial");
    QVERIFY(!store.sync());
    // The next write is judged on its own, and fails for the same reason.
    store.save(settingsSection, "font", "Arial");
    QVERIFY(!store.sync());
}

void tst_settings::programPathIsRecorded()
{
    TestState t;
    writeProgramPath(*t.state);
    t.reopen();
    QCOMPARE(t.store->get(settingsSection, "path", ""), QCoreApplication::applicationDirPath());
}

void tst_settings::oneCopyPerUser()
{
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    auto first = std::make_unique<SingleInstance>();
    QVERIFY(first->acquire());
    SingleInstance second;
    QVERIFY(!second.acquire());
    first.reset();
    QVERIFY(second.acquire());
}

void tst_settings::lockGoesToTheFirstFolderThatCanHoldIt_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<int>("holder"); // the folder that gets the lock; -1 for none
    QTest::newRow("the first") << QStringList{"private", "private"} << 0;
    QTest::newRow("a missing one is made") << QStringList{"missing"} << 0;
    // A read-only runtime folder is what a folder that cannot be made stands for here: no
    // file mode keeps the superuser out.
    QTest::newRow("the first cannot hold it") << QStringList{"cannot be made", "private"} << 1;
    QTest::newRow("the first is open to others") << QStringList{"open", "private"} << 1;
    QTest::newRow("none can hold it") << QStringList{"cannot be made", "open"} << -1;
}

void tst_settings::lockGoesToTheFirstFolderThatCanHoldIt()
{
    QFETCH(QStringList, folders);
    QFETCH(int, holder);
    QTemporaryDir dir;
    QStringList paths;
    for (const QString &kind : std::as_const(folders)) {
        const QString path = dir.filePath(QString::number(paths.size()));
        if (kind == "private")
            QVERIFY(QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        else if (kind == "open")
            QVERIFY(QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadOther | QFileDevice::ExeOther));
        if (kind == "cannot be made") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            paths << path + "/runtime";
        } else {
            paths << path;
        }
    }
    SingleInstance first(paths);
    QVERIFY(first.acquire());
    QCOMPARE(first.lockFile(), holder < 0 ? QString() : paths.at(holder) + "/quillos.lock");
    // Only a lock that is really held stands for another copy.
    SingleInstance second(paths);
    QCOMPARE(second.acquire(), holder < 0);
}

void tst_settings::storeThatCannotBeReadIsLeftAlone_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("copyLanguage"); // of a recovery copy beside it; none when empty
    QTest::addColumn<QString>("title");        // of the message; none when the store can be read
    QTest::newRow("no store yet") << "missing" << "" << "";
    QTest::newRow("a store") << "file" << "1" << "";
    QTest::newRow("a folder in its place") << "folder" << "" << "Attention";
    QTest::newRow("a folder, the last run German") << "folder" << "1" << "Aufgepasst";
    QTest::newRow("not to be read by the user") << "mode 000" << "" << "Attention";
#ifdef Q_OS_UNIX
    QTest::newRow("a pipe in its place, that nobody writes") << "pipe" << "" << "Attention";
#endif
}

void tst_settings::storeThatCannotBeReadIsLeftAlone()
{
    QFETCH(QString, store);
    QFETCH(QString, copyLanguage);
    QFETCH(QString, title);
#ifdef Q_OS_UNIX
    if (store == "mode 000" && ::geteuid() == 0)
        QSKIP("file modes do not keep the superuser out");
#endif
    TestState t;
    if (store == "folder")
        QVERIFY(QDir().mkdir(t.iniPath));
#ifdef Q_OS_UNIX
    if (store == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(t.iniPath).constData(), 0600), 0);
#endif
    if (store == "file" || store == "mode 000") {
        QFile file(t.iniPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nTotal=0\n");
    }
    if (store == "mode 000")
        QVERIFY(QFile::setPermissions(t.iniPath, {}));
    if (!copyLanguage.isEmpty()) {
        SettingsStore copy(t.iniPath + ".recovery");
        copy.save(settingsSection, "language", copyLanguage);
        QVERIFY(copy.sync());
    }
    t.reopen();
    LoadSettings(*t.state);
    const QStringList before = QDir(t.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QCOMPARE(storeReadableOrTell(*t.state), title.isEmpty());
    QCOMPARE(t.questions.asked.size(), title.isEmpty() ? 0 : 1);
    if (!title.isEmpty()) {
        QCOMPARE(t.questions.asked[0].title, title);
        QVERIFY(t.questions.asked[0].text.contains(t.iniPath));
    }
    QCOMPARE(QDir(t.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

QUILLOS_TEST_GUILESS_MAIN(tst_settings)
#include "tst_settings.moc"
