/*
 * Checks the "start at login" box of the settings dialog: its text and place in both languages,
 * and the entry file that OK writes or removes. Each test gets its own config folder from init(),
 * so the user's own login entries are not touched and no entry is left over from the test before.
 * The box is set and the buttons are clicked through the dialog, and the result is read from the
 * disk and from the list of questions asked.
 */
#include "core/loginstart.h"
#include "settingsfixture.h"
#include "support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class tst_loginstartbox : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void rowAboveTheButtons_data();
    void rowAboveTheButtons();
    void okTurnsItOnAndOffCancelLeavesIt();
    void entryThatCannotBeWrittenIsTold();

private:
    std::unique_ptr<QTemporaryDir> m_config;
};

void tst_loginstartbox::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
}

void tst_loginstartbox::rowAboveTheButtons_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << 0 << "start at login";
    QTest::newRow("German") << 1 << "beim Anmelden starten";
}

void tst_loginstartbox::rowAboveTheButtons()
{
    QFETCH(int, language);
    QFETCH(QString, text);
    SettingsFixture f{Language(language)};
    f.open();
    auto *box = f.control<QCheckBox>("chklogin");
    QCOMPARE(box->text(), text);
    QVERIFY(!box->isChecked());
    // geometry() is relative to the parent widget, so these comparisons hold only while the box,
    // the frame and the button share one parent.
    QVERIFY(box->geometry().top() > f.control<QGroupBox>("Frame2")->geometry().bottom());
    QVERIFY(box->geometry().bottom() < f.control<QPushButton>("cmdok")->geometry().top());
    QVERIFY(f.dialog->rect().contains(box->geometry()));
    QVERIFY2(box->sizeHint().width() <= box->width(), "the text fits");

    // The language switch relabels it with the rest of the dialog.
    f.control<QComboBox>("cbolang")->setCurrentIndex(1 - language);
    QVERIFY(box->text() != text);
}

void tst_loginstartbox::okTurnsItOnAndOffCancelLeavesIt()
{
    SettingsFixture f;
    // Opens the dialog anew on each call, so the box starts from what is on disk and not from the
    // last click.
    const auto press = [&](bool on, const char *button) {
        f.open();
        f.control<QCheckBox>("chklogin")->setChecked(on);
        f.control<QPushButton>(button)->click();
    };

    press(true, "cmdcancel");
    QVERIFY(!QFile::exists(loginStartEntryPath()));

    press(true, "cmdok");
    QVERIFY(startsAtLogin());
    QFile entry(loginStartEntryPath());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    // The quotes keep a program path with spaces together as one argument.
    QVERIFY(entry.readAll().contains("Exec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\""));

    f.open();
    QVERIFY(f.control<QCheckBox>("chklogin")->isChecked());
    // Cancel is tried in both directions: above it must not create the entry, here it must not
    // remove it.
    press(false, "cmdcancel");
    QVERIFY(startsAtLogin());
    press(false, "cmdok");
    QVERIFY(!QFile::exists(loginStartEntryPath()));
    QVERIFY(f.t.questions.asked.isEmpty());
}

void tst_loginstartbox::entryThatCannotBeWrittenIsTold()
{
    SettingsFixture f{Language::German};
    // With a file of that name in the way, the folder cannot be made and writing the entry fails.
    QFile blocker(m_config->filePath("autostart")); // a file where the folder belongs
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    f.open();
    f.control<QCheckBox>("chklogin")->setChecked(true);
    f.control<QPushButton>("cmdok")->click();
    QCOMPARE(f.t.questions.asked.size(), 1);
    const Question told = f.t.questions.asked.first();
    QCOMPARE(told.kind, Question::Kind::Warning);
    QCOMPARE(told.title, "Aufgepasst");
    QVERIFY(told.text.contains(loginStartEntryPath()));
    // The failure is told once, and the dialog closes all the same.
    QVERIFY(!f.dialog->isVisible());
}

QUILLOS_TEST_MAIN(tst_loginstartbox)
#include "tst_loginstartbox.moc"
