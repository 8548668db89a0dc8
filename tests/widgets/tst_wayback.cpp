/*
 * Checks the two ways back for a lost note: the list of recently deleted notes, opened from the
 * overview, and the copies of the store kept by day, opened from the menu. Both show a frmrestore,
 * which openRestore finds by name and restoreFirst works like a user; liveTexts then tells which
 * notes exist. The clock is set by hand and timers are fired by invoking their timeout, so days
 * pass without waiting.
 */
#include "alarm/alarmmsg.h"
#include "core/alarm.h"
#include "core/lifecycle.h"
#include "core/notestore.h"
#include "fixture.h"
#include "menuprobe.h"
#include "modalprobe.h"
#include "overview/frmoverview.h"
#include "overview/frmrestore.h"
#include "support/testmain.h"
#include "tray/wayback.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// Null when no dialog of that name is visible, which a test also uses to see that one has closed.
frmrestore *openRestore(const Fixture &f, const char *name)
{
    // One closed is gone only once the event loop has run.
    for (frmrestore *dialog : f.main->findChildren<frmrestore *>(QLatin1String(name)))
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

// The line saying there is nothing to restore is a row as well, so a list without notes gives one
// text, not none.
QStringList listed(const frmrestore *dialog)
{
    QStringList texts;
    const auto *list = dialog->findChild<QListWidget *>("restorelist");
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

void restoreFirst(frmrestore *dialog)
{
    dialog->findChild<QListWidget *>("restorelist")->setCurrentRow(0);
    QTest::mouseClick(dialog->findChild<QPushButton *>("restorebutton"), Qt::LeftButton);
}

// In the order of the slots, which count from 1. A slot without a live note is skipped, so a
// deleted note leaves no gap in the texts.
QStringList liveTexts(const AppState &state)
{
    QStringList texts;
    for (int slot = 1; slot <= state.notes.total(); ++slot)
        if (const NoteEntry *note = state.notes.live(slot))
            texts << note->record.text;
    return texts;
}

} // namespace

class tst_wayback : public QObject
{
    Q_OBJECT
private slots:
    void deletedNoteComesBackWhereItWasAndItsMissedAlarmRings();
    void binListsNothingInGerman();
    void backupAddsOnlyTheNotesThatAreMissing();
    void aCopyIsKeptAtStartAndAfterMidnight();
};

void tst_wayback::deletedNoteComesBackWhereItWasAndItsMissedAlarmRings()
{
    Fixture f;
    // Otherwise deleting would ask first; the test checks below that nothing was asked.
    f.t.state->settings.setConfirmDelete(false);
    f.main->loadOverview();
    // Noon on the 13th, with the alarm at 9:30 on the 14th. Two days added make it noon on the
    // 15th, 26 and a half hours too late.
    f.t.clock.time = QDateTime(QDate(2026, 12, 13), QTime(12, 0));
    quillo *note = f.newNote("Call Tom\r\nabout the boat");
    note->setLeft(3000);
    note->setTop(4500);
    note->backcolor = 5;
    note->setAlarm({dateValue(QDate(2026, 12, 14)), timeValue(QTime(9, 30)), 0, OneTime, false});
    const NoteRecord before = note->record();
    f.newNote("Other");
    note->unloadquillo();
    QVERIFY(f.t.questions.asked.isEmpty());
    QCOMPARE(liveTexts(*f.t.state), QStringList{"Other"});

    // Two days on the alarm has passed.
    f.t.clock.time = f.t.clock.time.addDays(2);
    f.main->overview()->findChild<QAction *>("recentlydeleted")->trigger();
    frmrestore *dialog = openRestore(f, "frmdeleted");
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), "recently deleted");
    QCOMPARE(listed(dialog).size(), 1);
    // The line break in the note's text shows as a single space, so the entry stays on one line.
    QVERIFY2(listed(dialog).first().startsWith("Call Tom about the boat (deleted "),
             qPrintable(listed(dialog).first()));

    QString rung;
    // Set up before the note is restored, so that the alarm window finds its handler whenever it
    // opens. The text is copied out and compared later.
    whenDialogOpens<alarmmsg>([&](alarmmsg *w) { rung = w->findChild<QLabel *>("Label2")->text(); });
    restoreFirst(dialog);
    QCOMPARE(liveTexts(*f.t.state), (QStringList{"Other", "Call Tom\r\nabout the boat"}));
    // The restored note went in behind "Other", so the last slot is its own.
    const quillo *back = quillo::live(*f.t.state, f.t.state->notes.total());
    // Place, colour and alarm must all be as they were before the deletion; only visible is set
    // here, since a restored note is shown.
    NoteRecord expected = before;
    expected.visible = true;
    QCOMPARE(back->record(), expected);
    QCOMPARE(listed(dialog), QStringList{"nothing to restore"});
    QVERIFY(!dialog->findChild<QPushButton *>("restorebutton")->isEnabled());
    // Due at once, as an alarm that passed while the program was not running.
    QVERIFY(QMetaObject::invokeMethod(f.main->findChild<QTimer *>("alarmwatch"), "timeout"));
    QCOMPARE(rung, "missed: 2026-12-14 - 09:30:00");

    // Gone from the bin for good: the next run does not offer it again.
    f.main.reset();
    // A second run on the same state. The old dialog was a child of the old window, so it has to
    // be looked up anew.
    f.startMain();
    f.main->loadOverview();
    f.main->overview()->findChild<QAction *>("recentlydeleted")->trigger();
    QCOMPARE(listed(openRestore(f, "frmdeleted")), QStringList{"nothing to restore"});
}

void tst_wayback::binListsNothingInGerman()
{
    Fixture f(Language::German);
    f.main->loadOverview();
    QAction *button = f.main->overview()->findChild<QAction *>("recentlydeleted");
    QCOMPARE(button->text(), "zuletzt gelöscht");
    button->trigger();
    frmrestore *dialog = openRestore(f, "frmdeleted");
    QCOMPARE(dialog->windowTitle(), "zuletzt gelöscht");
    QCOMPARE(listed(dialog), QStringList{"nichts wiederherzustellen"});
    QCOMPARE(dialog->findChild<QPushButton *>("restorebutton")->text(), "wiederherstellen");
    QCOMPARE(dialog->findChild<QPushButton *>("closebutton")->text(), "schließen");
    // The list has no label of its own, so a screen reader is given the title.
    QCOMPARE(dialog->findChild<QListWidget *>("restorelist")->accessibleName(), "zuletzt gelöscht");
}

void tst_wayback::backupAddsOnlyTheNotesThatAreMissing()
{
    Fixture f;
    f.t.state->settings.setConfirmDelete(false);
    f.newNote("Alpha");
    quillo *gamma = f.newNote("Gamma");
    QVERIFY(saveAll(*f.t.state));
    const QDate yesterday = f.t.clock.now().date().addDays(-1);
    const QString backup =
        QFileInfo(f.t.iniPath).absolutePath() + "/backups/quillo32-" + yesterday.toString(Qt::ISODate) + ".ini";
    QVERIFY(QDir().mkpath(QFileInfo(backup).absolutePath()));
    // The copy holds Alpha and Gamma. Gamma is deleted and Delta made only afterwards, so
    // restoring must add Gamma, leave Alpha single and keep Delta.
    QVERIFY(QFile::copy(f.t.iniPath, backup));
    gamma->unloadquillo();
    f.newNote("Delta");
    // A file put there by hand counts as a backup: its day comes from the name, as 2026-12-12 from
    // quillo32-2026-12-12.ini.
    QCOMPARE(f.main->wayback().backups().days(), QList<QDate>{yesterday});

    menuItem(*f.main, "restorebackup")->trigger();
    frmrestore *dialog = openRestore(f, "frmbackups");
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), "restore from a backup");
    QCOMPARE(listed(dialog), QStringList{QLocale().toString(yesterday, QLocale::LongFormat)});
    restoreFirst(dialog);
    QCOMPARE(liveTexts(*f.t.state), (QStringList{"Alpha", "Delta", "Gamma"}));
    QVERIFY(!openRestore(f, "frmbackups"));
    // Once more: everything of it is here now.
    menuItem(*f.main, "restorebackup")->trigger();
    dialog = openRestore(f, "frmbackups");
    QVERIFY(dialog);
    restoreFirst(dialog);
    QCOMPARE(liveTexts(*f.t.state), (QStringList{"Alpha", "Delta", "Gamma"}));
}

void tst_wayback::aCopyIsKeptAtStartAndAfterMidnight()
{
    Fixture f;
    f.newNote("Alpha");
    QVERIFY(saveAll(*f.t.state));
    const QDate day(2026, 12, 13);
    f.t.clock.time = QDateTime(day, QTime(23, 59, 30));
    f.main->wayback().startBackups();
    // A reference, so the comparison after midnight sees the copy made in the meantime.
    const Backups &backups = f.main->wayback().backups();
    QCOMPARE(backups.days(), QList<QDate>{day});
    auto *look = f.main->findChild<QTimer *>("backuplook");
    QVERIFY(look->isActive());
    // Midnight is 30 seconds away; the look comes one second after it, when the date has surely
    // changed.
    QCOMPARE(look->interval(), 31000);

    f.t.clock.time = QDateTime(day.addDays(1), QTime(0, 0, 1));
    QVERIFY(QMetaObject::invokeMethod(look, "timeout"));
    // The newest day comes first. Nothing was saved since the first copy, yet the new day gets
    // one.
    QCOMPARE(backups.days(), (QList<QDate>{day.addDays(1), day}));
    // The next midnight is almost 24 hours off, but the wait is just one hour.
    QCOMPARE(look->interval(), 3600 * 1000);
}

QUILLOS_TEST_MAIN(tst_wayback)
#include "tst_wayback.moc"
