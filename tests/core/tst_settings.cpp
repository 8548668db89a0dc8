#include "core/lifecycle.h"
#include "core/settings.h"
#include "core/notestore.h"
#include "core/settingsstore.h"
#include "support/fakes.h"

#include <QtTest>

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
};

void tst_settings::emptyStoreGivesDefaults()
{
    TestState t;
    LoadSettings(*t.state);
    const Settings &s = t.state->settings;
    QCOMPARE(t.state->total, 0);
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
    t.state->total = 4;
    Settings &s = t.state->settings;
    s = {"Times New Roman", "12", "1", 1, "9", "15", "False", 1, "/home/me/ring, loud.wav", "True",
         "3000", 2000, "12", "True"};
    SaveSettings(*t.state, *t.store);
    QVERIFY(t.store->sync());

    t.reopen();
    LoadSettings(*t.state);
    QCOMPARE(t.state->total, 4);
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
    QCOMPARE(t.state->total, total);
}

void tst_settings::totalIsTheLiveCount()
{
    TestState t;
    t.state->total = 5;
    t.state->deletedcount = 3;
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

QTEST_GUILESS_MAIN(tst_settings)
#include "tst_settings.moc"
