// Long runs: a week of the alarm watch's looks over a set clock, and notes made and deleted
// by the thousand, leave the heap where it was. A deleted note keeps its slot, with nothing in
// it but where the note stood, until the program ends; anything else that stays behind per look
// or per note is a leak. The looks and the notes are driven directly, so a week takes about a
// second.
#include "alarm/alarmmsg.h"
#include "core/alarm.h"
#include "fixture.h"
#include "menuprobe.h"
#include "modalprobe.h"
#include "support/testmain.h"

#include <QPushButton>
#include <QtTest>

#ifdef __SANITIZE_ADDRESS__
#include <cstddef>
// The sanitizer's own count; its header comes only with another compiler.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// Bytes taken from the heap and not given back, by whichever allocator the build has.
qint64 heapInUse()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
#ifdef __SANITIZE_ADDRESS__
    return static_cast<qint64>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<qint64>(info.uordblks + info.hblkhd);
#endif
}

constexpr int looksPerDay = 24 * 60 * 3;

void arm(quillo *note, QDate date, QTime time, Reoccur reoccur)
{
    note->setAlarm({dateValue(date), timeValue(time), 0, reoccur, false});
}

// A note made with the tray's "new" command, then deleted (without a question).
void makeAndDelete(Fixture &f)
{
    menuItem(*f.main, "addquillo")->trigger();
    quillo::at(*f.t.state, f.t.state->notes.total())->unloadquillo();
    QCoreApplication::processEvents();
}

} // namespace

class tst_longrun : public QObject
{
    Q_OBJECT
private slots:
    void aWeekOfLooksLeavesTheHeapFlat();
    void deletedNotesLeaveOnlyTheirSlots();
};

void tst_longrun::aWeekOfLooksLeavesTheHeapFlat()
{
    Fixture f;
    f.t.state->settings.setConfirmDelete(false);
    f.t.state->settings.setRepeatWave(true); // OK can be pressed at once
    const QDate today = f.t.clock.time.date();
    f.newNote()->setText(QStringLiteral("no alarm"));
    arm(f.newNote(), today.addDays(30), QTime(9, 0), OneTime);
    // Rings on the first afternoon, then waits armed for the next week.
    arm(f.newNote(), today, QTime(13, 0), Weekly);
    quillo *deleted = f.newNote();
    arm(deleted, today, QTime(13, 0), Daily);
    deleted->unloadquillo();

    auto *watch = f.main->findChild<QTimer *>("alarmwatch");
    QVERIFY(watch);
    int rung = 0;
    QObject scope;
    whenDialogOpens<alarmmsg>(
        [&](alarmmsg *w) {
            ++rung;
            QTest::mouseClick(w->findChild<QPushButton *>("cmdok"), Qt::LeftButton);
        },
        &scope);
    const auto day = [&] {
        for (int look = 0; look < looksPerDay; ++look) {
            f.t.clock.time = f.t.clock.time.addSecs(20);
            QMetaObject::invokeMethod(watch, "timeout");
        }
    };

    day(); // with the ring, and whatever the first looks bring in for good
    QCOMPARE(rung, 1);
    const qint64 before = heapInUse();
    for (int d = 2; d <= 7; ++d)
        day();
    const qint64 grown = heapInUse() - before;
    QCOMPARE(rung, 1);
    // Six days are 100 000 looks: a byte kept per look would show.
    QVERIFY2(grown < 4096, qPrintable(QStringLiteral("%1 bytes more").arg(grown)));
}

void tst_longrun::deletedNotesLeaveOnlyTheirSlots()
{
    Fixture f;
    f.t.state->settings.setConfirmDelete(false);
    // The menu's entries are made once it has opened.
    emit f.main->menus().trayMenu()->aboutToShow();
    // Each round makes and deletes 500 notes. The toolkit's own tables grow towards their
    // high-water marks in the first rounds; after that, what a round leaves behind is what
    // the program keeps of its deleted notes.
    const auto round = [&] {
        for (int i = 0; i < 500; ++i)
            makeAndDelete(f);
        return heapInUse();
    };
    round();
    const qint64 before = round();
    const qint64 grown = round() - before;
    QCOMPARE(f.t.state->notes.total(), 1500);
    QCOMPARE(f.t.state->notes.liveCount(), 0);
    // A deleted note keeps 150 to 210 bytes here; its window, or its menu entry alone
    // (about 1700 bytes), takes far more than this allowance.
    QVERIFY2(grown < 500 * 512, qPrintable(QStringLiteral("%1 bytes more").arg(grown)));
}

QUILLOS_TEST_MAIN(tst_longrun)
#include "tst_longrun.moc"
