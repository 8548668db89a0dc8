/*
 * Checks what a QtSound plays for a given name and that a sound asked for once ends in a finished
 * signal. initTestCase writes the wave files that whatPlays later picks by key. Every test builds
 * its own QtSound, with makeEffectOutput or with a factory that yields no output, then looks at
 * the QSoundEffect inside it or counts finished with a spy.
 */
#include "platform/effectoutput.h"
#include "platform/qtsound.h"
#include "support/testmain.h"

#include <QFile>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

const QUrl ownBell(QStringLiteral("qrc:/bell.wav"));

// Null until an effect exists somewhere below the sound, so the tests ask only after a playwave on
// a sound made with makeEffectOutput.
QSoundEffect *effectOf(QtSound &sound)
{
    return sound.findChild<QSoundEffect *>();
}

} // namespace

class tst_qtsound : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void whatPlays_data();
    void whatPlays();
    void emptyNameWithoutDefaultOnlyStops();
    void soundPlayedOnceAlwaysEnds();
    void withoutOutputNoDeviceAndEveryOnceEnds();

private:
    QTemporaryDir m_dir;
    QString m_good;
    QString m_broken;
    QString m_huge;
    // Stays empty where there is no mkfifo; the row that would use it is left out there too.
    QString m_pipe;
};

void tst_qtsound::initTestCase()
{
    m_good = m_dir.filePath("good.wav");
    m_broken = m_dir.filePath("broken.wav");
    QFile bell(QStringLiteral(":/bell.wav"));
    QVERIFY(bell.open(QIODevice::ReadOnly));
    const QByteArray bytes = bell.readAll();
    QFile good(m_good), broken(m_broken);
    QVERIFY(good.open(QIODevice::WriteOnly) && broken.open(QIODevice::WriteOnly));
    good.write(bytes);
    broken.write(bytes.left(bytes.size() / 2)); // cut short: the header promises more
    // A good wave at the start of two gigabytes, which the sound device would take whole.
    m_huge = m_dir.filePath("huge.wav");
    // The shift is done in 64 bits because 2 << 30 is 2147483648, one more than a 32-bit int can
    // hold.
    QVERIFY(QFile::copy(m_good, m_huge) && QFile::resize(m_huge, qint64(2) << 30));
#ifdef Q_OS_UNIX
    m_pipe = m_dir.filePath("pipe.wav");
    // Nothing ever writes to this pipe, so a plain blocking open for reading would wait forever:
    // the row also shows that playwave returns.
    QCOMPARE(::mkfifo(QFile::encodeName(m_pipe).constData(), 0600), 0);
#endif
}

void tst_qtsound::whatPlays_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("ownSound");
    QTest::addColumn<int>("loops");
    QTest::newRow("a wave, once") << "good" << int(Sound::Sync) << false << 1;
    QTest::newRow("a wave, in a loop") << "good" << int(Sound::Async | Sound::Loop) << false
                                       << int(QSoundEffect::Infinite);
    QTest::newRow("none") << "none" << int(Sound::Sync) << true << 1;
    // The loop has to survive the change of sound: the file is missing, yet the program's own bell
    // must repeat without end.
    QTest::newRow("missing") << "missing" << int(Sound::Async | Sound::Loop) << true << int(QSoundEffect::Infinite);
    QTest::newRow("broken") << "broken" << int(Sound::Sync) << true << 1;
    QTest::newRow("huge") << "huge" << int(Sound::Sync) << true << 1;
#ifdef Q_OS_UNIX
    QTest::newRow("a pipe") << "pipe" << int(Sound::Async | Sound::Loop) << true << int(QSoundEffect::Infinite);
#endif
}

void tst_qtsound::whatPlays()
{
    QFETCH(QString, file);
    QFETCH(int, flags);
    QFETCH(bool, ownSound);
    QFETCH(int, loops);
    const QMap<QString, QString> paths{{"good", m_good},
                                       {"broken", m_broken},
                                       {"missing", m_dir.filePath("no.wav")},
                                       {"huge", m_huge},
                                       {"pipe", m_pipe}};
    // A key that is not in the map, such as "none", is handed to playwave as it stands.
    const QString path = paths.value(file, file);
    QtSound sound(makeEffectOutput);
    sound.playwave(path, flags);
    QSoundEffect *effect = effectOf(sound);
    // Read without running the event loop in between, so the sound must be chosen before playwave
    // returns.
    QCOMPARE(effect->source(), ownSound ? ownBell : QUrl::fromLocalFile(path));
    QCOMPARE(effect->loopCount(), loops);
}

void tst_qtsound::emptyNameWithoutDefaultOnlyStops()
{
    QtSound sound(makeEffectOutput);
    QSignalSpy finished(&sound, &Sound::finished);
    // A loop, so that the empty name has something to stop. Neither call with Loop owes a
    // finished; only the broken file, asked for once, does.
    sound.playwave(m_good, Sound::Async | Sound::Loop);
    sound.playwave(QString(), Sound::Async | Sound::NoDefault | Sound::Loop);
    QVERIFY(!effectOf(sound)->isPlaying());
    sound.playwave(m_broken, Sound::NoDefault);
    QVERIFY(!effectOf(sound)->isPlaying());
    // Nothing could be played once: that is the end of it.
    QTRY_COMPARE(finished.count(), 1);
}

// Without a sound device the sound never says it has ended; with one it does. Either way
// the caller hears of the end.
void tst_qtsound::soundPlayedOnceAlwaysEnds()
{
    QtSound sound(makeEffectOutput);
    QSignalSpy finished(&sound, &Sound::finished);
    sound.playwave(QStringLiteral("none"), Sound::Sync);
    // Ten seconds instead of the usual five, since with a device the sound has to play to its end
    // first.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QVERIFY(!effectOf(sound)->isPlaying());
}

// A sound module that does not load leaves the program without sound, not without alarms:
// no device is counted, and the alarm window still hears that a sound played once ended.
void tst_qtsound::withoutOutputNoDeviceAndEveryOnceEnds()
{
    int made = 0;
    QtSound sound([&made](QObject *, std::function<void()>) {
        ++made;
        return std::unique_ptr<SoundOutput>();
    });
    QSignalSpy finished(&sound, &Sound::finished);
    QCOMPARE(sound.waveDeviceCount(), 0);
    sound.playwave(m_good, Sound::Async | Sound::Loop);
    sound.playwave(QStringLiteral("none"), Sound::Sync);
    QTRY_COMPARE(finished.count(), 1);
    sound.playwave(m_good, Sound::Sync);
    QTRY_COMPARE(finished.count(), 2);
    // One device count and three sounds asked the factory once: a missing output is remembered,
    // not tried again.
    QCOMPARE(made, 1);
}

QUILLOS_TEST_MAIN(tst_qtsound)
#include "tst_qtsound.moc"
