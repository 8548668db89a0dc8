#include "platform/qtsound.h"

#include "core/wavefile.h"

#include <QApplication>
#include <QFile>
#include <QUrl>
#include <limits>

namespace {

// The program's own alarm sound, built in.
const QString ownSoundFile = QStringLiteral(":/bell.wav");
const QUrl ownSound(QStringLiteral("qrc") + ownSoundFile);
// Time for the device to load and start a sound, over the sound's own length.
constexpr qint64 startUpMs = 2000;

qint64 ownSoundMs()
{
    QFile file(ownSoundFile);
    const auto info = file.open(QIODevice::ReadOnly) ? readWaveInfo(file) : std::nullopt;
    return info ? info->durationMs : 0;
}

} // namespace

QtSound::QtSound(SoundOutputMaker makeOutput)
    : m_makeOutput(std::move(makeOutput))
{
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        stop();
        emit finished();
    });
}

// The output goes before the timer and the connections it calls.
QtSound::~QtSound()
{
    m_output.reset();
}

SoundOutput *QtSound::output()
{
    if (!m_output && m_makeOutput) {
        m_output = m_makeOutput(this, [this] { onOutputChanged(); });
        m_makeOutput = nullptr; // one try: a module that did not load will not load later
    }
    return m_output.get();
}

int QtSound::waveDeviceCount()
{
    SoundOutput *out = output();
    return out ? out->deviceCount() : 0;
}

void QtSound::beep()
{
    QApplication::beep();
}

void QtSound::playwave(const QString &file, int flags)
{
    stop();
    const bool loop = flags & Loop;
    if (const auto info = readWaveFile(file))
        start(QUrl::fromLocalFile(file), info->durationMs, loop);
    else if (!(flags & NoDefault))
        start(ownSound, ownSoundMs(), loop);
    else if (!loop)
        QTimer::singleShot(0, this, &Sound::finished);
}

void QtSound::start(const QUrl &source, qint64 durationMs, bool loop)
{
    m_once = !loop;
    if (m_once)
        m_limit.start(static_cast<int>(qMin<qint64>(durationMs + startUpMs, std::numeric_limits<int>::max())));
    if (SoundOutput *out = output())
        out->play(source, loop);
    else if (m_once)
        QTimer::singleShot(0, this, &QtSound::endOnce);
}

void QtSound::stop()
{
    m_once = false;
    m_limit.stop();
    if (m_output)
        m_output->stop();
}

void QtSound::endOnce()
{
    if (!m_once)
        return;
    stop();
    emit finished();
}

void QtSound::onOutputChanged()
{
    // Also called while the output goes away, when there is nothing left to end.
    if (m_output && (!m_output->isPlaying() || m_output->failed()))
        endOnce();
}
