#include "alarm/alarmmsg.h"
#include "core/alarm.h"
#include "fixture.h"
#include "modalprobe.h"
#include "platform/systemcolors.h"
#include "support/testmain.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <optional>

namespace {

// The running program at noon on 13 December 2026, with notes that have alarms.
struct AlarmFixture : Fixture {
    AlarmFixture() { t.clock.time = QDateTime(QDate(2026, 12, 13), QTime(12, 0)); }
    // A note whose alarm is set for the given day and time of day, armed unless rung.
    quillo *noteWithAlarm(const QString &text, QDate date, QTime time, Reoccur reoccur = OneTime, int ringearly = 0,
                          bool rung = false)
    {
        quillo *note = newNote(text);
        note->setAlarm({dateValue(date), timeValue(time), qint16(ringearly), reoccur, rung});
        return note;
    }
};

// The one timer that looks at every note's alarm.
QTimer *watchOf(const Fixture &f)
{
    return f.main->findChild<QTimer *>("alarmwatch");
}

// How long the watch sleeps, or -1 when it does not wake at all.
int sleepMs(const Fixture &f)
{
    const QTimer *timer = watchOf(f);
    return timer->isActive() ? timer->interval() : -1;
}

// The system tells that the wall clock moved under the timers.
void clockMoved(const Fixture &f)
{
    QVERIFY(QMetaObject::invokeMethod(f.main->findChild<QObject *>("clockwatch"), "changed"));
}

constexpr int minuteMs = 60000;

// How many alarm windows are up at once.
int alarmWindowsUp()
{
    int up = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        up += qobject_cast<alarmmsg *>(top) && top->isVisible();
    return up;
}

// The watch's timer fires once, now.
void tick(const Fixture &f)
{
    QVERIFY(QMetaObject::invokeMethod(watchOf(f), "timeout"));
}

QString line(alarmmsg *w, const char *name)
{
    return w->findChild<QLabel *>(name)->text();
}

QColor textColor(alarmmsg *w, const char *name)
{
    return w->findChild<QLabel *>(name)->palette().color(QPalette::WindowText);
}

void pressOk(alarmmsg *w)
{
    QTest::mouseClick(w->findChild<QPushButton *>("cmdok"), Qt::LeftButton);
}

// Answers every alarm window that comes up while scope lives: notes the window's line
// `label` in lines, lets look see the window, and presses OK (or closes the window).
void answerEveryAlarm(QObject &scope, const char *label, QStringList &lines,
                      const std::function<void(alarmmsg *)> &look = {})
{
    auto *poll = new QTimer(&scope);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, label, &lines, look] {
        auto *w = qobject_cast<alarmmsg *>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        // A look may wait inside the window's own loop, where the window is not to be answered twice.
        poll->stop();
        lines << line(w, label);
        if (look)
            look(w);
        pressOk(w);
        // OK waits while a sound played once is still heard.
        if (w->isVisible())
            w->done(QDialog::Rejected);
        poll->start();
    });
    poll->start();
}

using Played = QList<QPair<QString, int>>;

} // namespace

class tst_alarmwatch : public QObject
{
    Q_OBJECT
private slots:
    void sleepsUntilTheSoonestAlarm_data();
    void sleepsUntilTheSoonestAlarm();
    void nothingWakesWithoutAnAlarm();
    void plansAgainAtOnce_data();
    void plansAgainAtOnce();
    void manyNotesDueTogether();
    void dueAlarmRings_data();
    void dueAlarmRings();
    void quietNotes_data();
    void quietNotes();
    void missedSeriesRingsAtOnceAndAgainAtItsTime();
    void twoNotesRingOneAfterTheOther();
    void aRingEndsItsRound();
    void trayMenuActsOnNothingWhileAnAlarmWaits();

    void windowTextsAndColours_data();
    void windowTextsAndColours();
    void soundByTheSettings_data();
    void soundByTheSettings();
    void okWhileTheSoundIsHeardOnceIsTakenAtItsEnd();
    void beepsWithoutADevice_data();
    void beepsWithoutADevice();
    void bellBlinksAndCaptionFlashes();
};

void tst_alarmwatch::sleepsUntilTheSoonestAlarm_data()
{
    // Alarms as "time of day, minutes of warning, rung", on the clock's day unless the time
    // is negative: then that many days ahead, at nine.
    QTest::addColumn<QList<QList<int>>>("alarms");
    QTest::addColumn<int>("sleep");
    const QList<int> rung = {13 * 60, 0, 1};
    QTest::newRow("none armed") << QList<QList<int>>{rung} << -1;
    QTest::newRow("at half past twelve") << QList<QList<int>>{{12 * 60 + 30, 0, 0}} << 30 * minuteMs;
    QTest::newRow("less its warning") << QList<QList<int>>{{12 * 60 + 30, 25, 0}} << 5 * minuteMs;
    QTest::newRow("the soonest of several")
        << QList<QList<int>>{rung, {18 * 60, 0, 0}, {14 * 60, 60, 0}, {15 * 60, 0, 0}} << 60 * minuteMs;
    QTest::newRow("due already") << QList<QList<int>>{{11 * 60, 0, 0}, {18 * 60, 0, 0}} << 0;
    // A timer counts only the time awake; the clock watch covers the rest, so a day is enough.
    QTest::newRow("a month ahead: a day at most") << QList<QList<int>>{{-30, 0, 0}} << 24 * 60 * minuteMs;
}

void tst_alarmwatch::sleepsUntilTheSoonestAlarm()
{
    QFETCH(QList<QList<int>>, alarms);
    QFETCH(int, sleep);
    AlarmFixture f;
    std::optional<AppState::AlarmWindowUp> busy(std::in_place, *f.t.state); // nothing rings meanwhile
    for (const QList<int> &a : alarms) {
        const QDate day = f.t.clock.time.date().addDays(a[0] < 0 ? -a[0] : 0);
        const QTime time = a[0] < 0 ? QTime(9, 0) : QTime(0, 0).addSecs(a[0] * 60);
        f.noteWithAlarm(QStringLiteral("a"), day, time, OneTime, a[1], a[2] != 0);
    }
    busy.reset();
    f.main->planAlarms();
    QCOMPARE(sleepMs(f), sleep);
    QVERIFY(watchOf(f)->isSingleShot());
}

// With no alarm armed no timer of the main window or its notes runs: the program sleeps
// until someone uses it.
void tst_alarmwatch::nothingWakesWithoutAnAlarm()
{
    AlarmFixture f;
    for (int i = 0; i < 3; ++i)
        f.main->addnewquillo();
    f.noteWithAlarm(QStringLiteral("rung"), QDate(2026, 12, 13), QTime(13, 0))->setAlarm({});
    clockMoved(f);
    QStringList running;
    for (const QTimer *timer : f.main->findChildren<QTimer *>())
        if (timer->isActive())
            running << timer->objectName();
    QCOMPARE(running, QStringList());
    // The notes share one watch, however many there are.
    QCOMPARE(f.main->findChildren<QTimer *>("alarmwatch").size(), 1);
}

// Whatever moves the moment an alarm falls due plans the wake-up again at once. The note's
// alarm is at half past twelve; the clock says noon.
void tst_alarmwatch::plansAgainAtOnce_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("sleep");
    QTest::addColumn<bool>("rings");
    QTest::newRow("alarm edited to a quarter past") << "edit" << 15 * minuteMs << false;
    QTest::newRow("alarm taken away") << "off" << -1 << false;
    QTest::newRow("note deleted") << "delete" << -1 << false;
    // Another note moves the wake-up only where its alarm comes sooner.
    QTest::newRow("another note's alarm at ten past") << "sooner" << 10 * minuteMs << false;
    QTest::newRow("another note's alarm at one") << "later" << 30 * minuteMs << false;
    QTest::newRow("a new note") << "new" << 30 * minuteMs << false;
    QTest::newRow("clock set ahead by twenty minutes") << "ahead" << 10 * minuteMs << false;
    QTest::newRow("clock set back by an hour") << "back" << 90 * minuteMs << false;
    // Asleep, the timer did not count; on waking the alarm has fallen due and rings at once.
    QTest::newRow("resumed from suspend at one") << "resume" << -1 << true;
    // The same wall time is now another moment; the watch follows the clock's local time.
    QTest::newRow("time zone: the clock says twelve twenty-nine") << "zone" << minuteMs << false;
}

void tst_alarmwatch::plansAgainAtOnce()
{
    QFETCH(QString, change);
    QFETCH(int, sleep);
    QFETCH(bool, rings);
    AlarmFixture f;
    f.t.state->settings.setConfirmDelete(false);
    quillo *note = f.noteWithAlarm(QStringLiteral("lunch"), QDate(2026, 12, 13), QTime(12, 30));
    QCOMPARE(sleepMs(f), 30 * minuteMs);
    int rung = 0;
    QObject scope;
    whenDialogOpens<alarmmsg>(
        [&](alarmmsg *w) {
            ++rung;
            pressOk(w);
        },
        &scope);
    const QDateTime noon = f.t.clock.time;
    if (change == "edit")
        note->setAlarm({dateValue(noon.date()), timeValue(QTime(12, 15)), 0, OneTime, false});
    else if (change == "off")
        note->setAlarm({dateValue(noon.date()), timeValue(QTime(12, 30)), 0, OneTime, true});
    else if (change == "delete")
        note->unloadquillo();
    else if (change == "sooner" || change == "later")
        f.noteWithAlarm(QStringLiteral("other"), noon.date(), change == "sooner" ? QTime(12, 10) : QTime(13, 0));
    else if (change == "new")
        f.main->addnewquillo();
    else
        f.t.clock.time = noon.addSecs(change == "ahead"    ? 20 * 60
                                      : change == "back"   ? -3600
                                      : change == "resume" ? 3600
                                                           : 29 * 60);
    if (QStringList{"ahead", "back", "resume", "zone"}.contains(change))
        clockMoved(f);
    // A due alarm is planned at once, and rings as soon as the program looks at its events.
    if (rings)
        QTRY_COMPARE(rung, 1);
    QCOMPARE(sleepMs(f), sleep);
    if (!rings) {
        QTest::qWait(20);
        QCOMPARE(rung, 0);
    }
}

// Notes whose alarms fall due together ring one after the other, each two seconds after
// the one before was answered, and the watch sleeps again once all have rung.
void tst_alarmwatch::manyNotesDueTogether()
{
    AlarmFixture f;
    f.main->addnewquillo(); // no alarm
    for (int i = 1; i <= 5; ++i)
        f.noteWithAlarm(QStringLiteral("note %1").arg(i), QDate(2026, 12, 13), QTime(12, 30), i == 5 ? Daily : OneTime);
    QCOMPARE(sleepMs(f), 30 * minuteMs);
    QStringList rung;
    int mostAtOnce = 0;
    QObject scope;
    answerEveryAlarm(scope, "Label1", rung, [&](alarmmsg *) { mostAtOnce = qMax(mostAtOnce, alarmWindowsUp()); });
    f.t.clock.time = QDateTime(QDate(2026, 12, 13), QTime(12, 30));
    for (int i = 1; i <= 5; ++i) {
        tick(f);
        QCOMPARE(rung.size(), i);
        if (i < 5)
            QCOMPARE(sleepMs(f), 2000);
    }
    QCOMPARE(rung, QStringList({"note 1", "note 2", "note 3", "note 4", "note 5"}));
    QCOMPARE(mostAtOnce, 1);
    // The daily one is next due tomorrow at half past twelve.
    QCOMPARE(sleepMs(f), 24 * 60 * minuteMs);
}

void tst_alarmwatch::dueAlarmRings_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("reoccur");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<bool>("missed");
    QTest::addColumn<bool>("hasrungAfter");
    QTest::addColumn<QDate>("dateAfter");
    const QDate today(2026, 12, 13);
    QTest::newRow("one time, today") << today << int(OneTime) << "2026-12-13 - 11:30:00" << false << true << today;
    QTest::newRow("one time, missed") << QDate(2026, 12, 1) << int(OneTime) << "missed: 2026-12-01 - 11:30:00" << true
                                      << true << QDate(2026, 12, 1);
    // Missed while the computer was off: at once, not at its time of day.
    QTest::newRow("one time, missed, its time of day still to come")
        << QDate(2026, 12, 12) << int(OneTime) << "missed: 2026-12-12 - 18:00:00" << true << true
        << QDate(2026, 12, 12);
    QTest::newRow("daily, three weeks old")
        << QDate(2026, 11, 22) << int(Daily) << "missed: 2026-11-22 - 11:30:00" << true << false << QDate(2026, 12, 14);
    QTest::newRow("monthly on the 31st") << QDate(2026, 10, 31) << int(Monthly) << "missed: 2026-10-31 - 11:30:00"
                                         << true << false << QDate(2026, 12, 30);
}

void tst_alarmwatch::dueAlarmRings()
{
    QFETCH(QDate, date);
    QFETCH(int, reoccur);
    QFETCH(QString, upper);
    QFETCH(bool, missed);
    QFETCH(bool, hasrungAfter);
    QFETCH(QDate, dateAfter);
    AlarmFixture f;
    f.t.state->settings.setWave(QStringLiteral("/sounds/ring.wav"));
    f.t.state->settings.setRepeatWave(true);
    // The time of day the upper line shows: the clock says noon.
    const QTime time = QTime::fromString(upper.right(8), QStringLiteral("HH:mm:ss"));
    quillo *note = f.noteWithAlarm(QStringLiteral("Call the dentist"), date, time, Reoccur(reoccur));
    note->setShown(false);

    int windows = 0;
    QString shownUpper, shownLower;
    bool red = false, busy = false, noteShown = false, entryChecked = false;
    DateValue dateWhileRinging = 0;
    whenDialogOpens<alarmmsg>([&](alarmmsg *w) {
        windows = int(QApplication::topLevelWidgets().count(w));
        shownUpper = line(w, "Label2");
        shownLower = line(w, "Label1");
        red = textColor(w, "Label2") == QColor(255, 0, 0);
        busy = f.t.state->alarmbusy();
        noteShown = note->isVisible();
        entryChecked = f.main->menus().listquillos(1)->isChecked();
        dateWhileRinging = note->alarm().alarmdate;
        pressOk(w);
    });
    tick(f);
    QCOMPARE(windows, 1);
    QCOMPARE(shownUpper, upper);
    QCOMPARE(shownLower, "Call the dentist");
    QCOMPARE(red, missed);
    QVERIFY(busy);
    QVERIFY(noteShown);
    QVERIFY(entryChecked);
    // The series has moved on before the window is answered.
    QCOMPARE(dateWhileRinging, dateValue(dateAfter));
    QCOMPARE(note->alarm().hasrung, hasrungAfter);
    QVERIFY(!f.t.state->alarmbusy());
    QCOMPARE(f.t.sound.played, Played({{"/sounds/ring.wav", Sound::Async | Sound::Loop},
                                       {"", Sound::Async | Sound::NoDefault | Sound::Loop}}));
}

void tst_alarmwatch::quietNotes_data()
{
    QTest::addColumn<QString>("why");
    for (const char *why : {"not yet", "rung", "deleted", "another alarm is up"})
        QTest::newRow(why) << why;
}

void tst_alarmwatch::quietNotes()
{
    QFETCH(QString, why);
    AlarmFixture f;
    quillo *note = f.noteWithAlarm(QStringLiteral("quiet"), QDate(2026, 12, 13), QTime(12, 30));
    NoteAlarm alarm = note->alarm();
    if (why != "not yet")
        alarm.alarmtime = timeValue(QTime(11, 0));
    alarm.hasrung = why == "rung";
    note->setAlarm(alarm);
    note->deletedflag = why == "deleted";
    std::optional<AppState::AlarmWindowUp> busy;
    if (why == "another alarm is up")
        busy.emplace(*f.t.state);
    bool opened = false;
    QObject scope;
    whenDialogOpens<alarmmsg>([&](alarmmsg *) { opened = true; }, &scope);
    tick(f);
    QVERIFY(!opened);
    QCOMPARE(note->alarm().hasrung, why == "rung");
    QVERIFY(f.t.sound.played.isEmpty());
}

// A daily alarm missed for three weeks rings once at start, as missed, and then rings
// today at its time as on any day: the days it missed are not rung one by one.
void tst_alarmwatch::missedSeriesRingsAtOnceAndAgainAtItsTime()
{
    AlarmFixture f;
    quillo *note = f.noteWithAlarm(QStringLiteral("Water the plants"), QDate(2026, 11, 22), QTime(18, 0), Daily);
    QStringList rung;
    QObject scope;
    answerEveryAlarm(scope, "Label2", rung);
    tick(f);
    QCOMPARE(rung, QStringList{"missed: 2026-11-22 - 18:00:00"});
    QCOMPARE(note->alarm().alarmdate, dateValue(QDate(2026, 12, 13)));
    f.t.clock.time = f.t.clock.time.addSecs(20);
    tick(f);
    QCOMPARE(rung.size(), 1);

    f.t.clock.time = QDateTime(QDate(2026, 12, 13), QTime(18, 0));
    tick(f);
    QCOMPARE(rung, QStringList({"missed: 2026-11-22 - 18:00:00", "2026-12-13 - 18:00:00"}));
    QCOMPARE(note->alarm().alarmdate, dateValue(QDate(2026, 12, 14)));
    QVERIFY(!note->alarm().hasrung);
}

void tst_alarmwatch::twoNotesRingOneAfterTheOther()
{
    AlarmFixture f;
    quillo *first = f.noteWithAlarm(QStringLiteral("first"), QDate(2026, 12, 13), QTime(11, 0));
    quillo *second = f.noteWithAlarm(QStringLiteral("second"), QDate(2026, 12, 13), QTime(11, 0));
    QStringList rung;
    int mostAtOnce = 0;
    QObject scope;
    answerEveryAlarm(scope, "Label1", rung, [&](alarmmsg *) {
        mostAtOnce = qMax(mostAtOnce, alarmWindowsUp());
        // The watch keeps running while this window is still up.
        QTest::qWait(60);
    });
    watchOf(f)->start(15);
    QTRY_COMPARE(rung.size(), 2);
    QCOMPARE(mostAtOnce, 1);
    QCOMPARE(rung, QStringList({"first", "second"}));
    QVERIFY(first->alarm().hasrung && second->alarm().hasrung);
}

void tst_alarmwatch::aRingEndsItsRound()
{
    AlarmFixture f;
    f.main->addnewquillo(); // no alarm
    for (const char *text : {"second", "third"})
        f.noteWithAlarm(QString::fromLatin1(text), QDate(2026, 12, 13), QTime(11, 0));
    QStringList rung;
    QObject scope;
    answerEveryAlarm(scope, "Label1", rung);
    for (const QStringList &after : {QStringList{"second"}, QStringList{"second", "third"}}) {
        tick(f);
        QCOMPARE(rung, after);
    }
}

// A tray that shows the menu itself may show it at any time: while the alarm window waits
// for its OK, the menu offers nothing to do.
void tst_alarmwatch::trayMenuActsOnNothingWhileAnAlarmWaits()
{
    AlarmFixture f;
    f.noteWithAlarm(QStringLiteral("due"), QDate(2026, 12, 13), QTime(11, 0));
    const QList<QAction *> items = f.main->findChild<QMenu *>("quillomenu")->actions();
    const auto enabled = [&] {
        QStringList names;
        for (const QAction *item : items)
            if (item->isEnabled() && item->isVisible() && !item->isSeparator())
                names << item->objectName();
        return names;
    };
    const QStringList before = enabled();
    QVERIFY(before.contains("exitquillos") && before.contains("savequillos"));
    QStringList during = {"not rung"};
    whenDialogOpens<alarmmsg>([&](alarmmsg *w) {
        during = enabled();
        pressOk(w);
    });
    tick(f);
    QCOMPARE(during, QStringList());
    QCOMPARE(enabled(), before);
}

void tst_alarmwatch::windowTextsAndColours_data()
{
    QTest::addColumn<bool>("missed");
    QTest::newRow("due today") << false;
    QTest::newRow("missed") << true;
}

void tst_alarmwatch::windowTextsAndColours()
{
    QFETCH(bool, missed);
    TestState t;
    t.sound.devices = 3;
    alarmmsg w(*t.state);
    QVERIFY(t.state->alarmbusy());
    QCOMPARE(t.state->wavedevices, 3);
    const QColor plain = textColor(&w, "Label2");
    w.setDateLine({QStringLiteral("the date line"), missed});
    w.setCaptionLine(QStringLiteral("the caption"));
    QCOMPARE(w.windowTitle(), "Alarm");
    QCOMPARE(line(&w, "Label2"), "the date line");
    QCOMPARE(line(&w, "Label1"), "the caption");
    QCOMPARE(textColor(&w, "Label2"), missed ? QColor(255, 0, 0) : plain);
    QCOMPARE(textColor(&w, "Label1"), plain);
    // Centred as it shows, at the size its lines gave it; the frame the window system
    // adds is known only once it shows.
    w.show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QVERIFY(qAbs(w.frameGeometry().center().x() - screen.center().x()) <= 2);
    QVERIFY(qAbs(w.frameGeometry().center().y() - screen.center().y()) <= 2);
}

void tst_alarmwatch::soundByTheSettings_data()
{
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("holds");
    QTest::newRow("once, heard to its end") << false << int(Sound::Sync) << true;
    QTest::newRow("in a loop until OK") << true << int(Sound::Async | Sound::Loop) << false;
}

void tst_alarmwatch::soundByTheSettings()
{
    QFETCH(bool, repeat);
    QFETCH(int, flags);
    QFETCH(bool, holds);
    TestState t;
    alarmmsg w(*t.state);
    w.wavetoplay = QStringLiteral("none");
    w.repeatwave = repeat;
    auto *ok = w.findChild<QPushButton *>("cmdok");
    auto *flash = w.findChild<QTimer *>("Timer1");
    QCOMPARE(flash->interval(), 900);
    w.show();
    QCOMPARE(t.sound.played, Played({{"none", flags}}));
    // OK has the keyboard from the start, also while the sound holds the window.
    QVERIFY(ok->isEnabled());
    QCOMPARE(w.focusWidget(), ok);
    QCOMPARE(flash->isActive(), !holds);

    // Shown again, as after another window had the focus: no second sound.
    w.hide();
    w.show();
    QCOMPARE(t.sound.played.size(), 1);

    t.sound.finish();
    QVERIFY(ok->isEnabled());
    QVERIFY(flash->isActive());
    pressOk(&w);
    QVERIFY(!w.isVisible());
    QCOMPARE(t.sound.played.last(), qMakePair(QString(), int(Sound::Async | Sound::NoDefault | Sound::Loop)));
}

void tst_alarmwatch::okWhileTheSoundIsHeardOnceIsTakenAtItsEnd()
{
    TestState t;
    alarmmsg w(*t.state);
    w.wavetoplay = QStringLiteral("none");
    w.show();
    QTest::keyClick(&w, Qt::Key_Return);
    pressOk(&w);
    QVERIFY(w.isVisible());
    QCOMPARE(t.sound.played.size(), 1); // the sound is not cut short

    t.sound.finish();
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(t.sound.played.last(), qMakePair(QString(), int(Sound::Async | Sound::NoDefault | Sound::Loop)));
}

void tst_alarmwatch::beepsWithoutADevice_data()
{
    QTest::addColumn<bool>("repeat");
    QTest::newRow("repeat: a beep at every flash") << true;
    QTest::newRow("once: silent") << false;
}

void tst_alarmwatch::beepsWithoutADevice()
{
    QFETCH(bool, repeat);
    TestState t;
    t.sound.devices = 0;
    alarmmsg w(*t.state);
    w.repeatwave = repeat;
    w.show();
    auto *flash = w.findChild<QTimer *>("Timer1");
    QVERIFY(flash->isActive());
    QVERIFY(w.findChild<QPushButton *>("cmdok")->isEnabled());
    for (int i = 0; i < 3; ++i)
        QVERIFY(QMetaObject::invokeMethod(flash, "timeout"));
    QCOMPARE(t.sound.beeps, repeat ? 3 : 0);
    pressOk(&w);
    QCOMPARE(t.sound.played, Played({{"", Sound::Async | Sound::NoDefault | Sound::Loop}}));
}

void tst_alarmwatch::bellBlinksAndCaptionFlashes()
{
    TestState t;
    alarmmsg w(*t.state);
    w.show();
    auto *flash = w.findChild<QTimer *>("Timer1");
    auto *bell = w.findChild<QLabel *>("Image1");
    auto *caption = w.findChild<QLabel *>("Label1");
    const QColor plain = caption->palette().color(QPalette::Window);
    QVERIFY(!bell->pixmap().isNull());
    QCOMPARE(bell->accessibleName(), "bell");
    QVERIFY(bell->isVisible());
    QVERIFY(QMetaObject::invokeMethod(flash, "timeout"));
    QVERIFY(!bell->isVisible());
    QVERIFY(w.flashed());
    QCOMPARE(caption->palette().color(QPalette::Window), captionColors(true).back);
    QVERIFY(QMetaObject::invokeMethod(flash, "timeout"));
    QVERIFY(bell->isVisible());
    QCOMPARE(caption->palette().color(QPalette::Window), plain);
}

QUILLOS_TEST_MAIN(tst_alarmwatch)
#include "tst_alarmwatch.moc"
