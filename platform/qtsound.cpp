#include "platform/qtsound.h"

#include "core/wavefile.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <limits>

namespace {

const QUrl ownSound(QStringLiteral("qrc:/bell.wav"));
// Time for the device to load and start a sound, over the sound's own length.
constexpr qint64 startUpMs = 2000;

qint64 ownSoundMs()
{
    QFile file(QStringLiteral(":/bell.wav"));
    const auto info = file.open(QIODevice::ReadOnly) ? readWaveInfo(file) : std::nullopt;
    return info ? info->durationMs : 0;
}

} // namespace

QtSound::QtSound()
    : m_effect(new QSoundEffect(this))
{
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        stop();
        emit finished();
    });
    connect(m_effect, &QSoundEffect::playingChanged, this, &QtSound::onPlayingChanged);
    connect(m_effect, &QSoundEffect::statusChanged, this, [this] {
        if (m_effect->status() == QSoundEffect::Error)
            endOnce();
    });
}

int QtSound::waveDeviceCount()
{
    return static_cast<int>(QMediaDevices::audioOutputs().size());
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
    if (m_effect->source() != source)
        m_effect->setSource(source);
    m_effect->setLoopCount(loop ? int(QSoundEffect::Infinite) : 1);
    m_once = !loop;
    if (m_once)
        m_limit.start(static_cast<int>(qMin<qint64>(durationMs + startUpMs, std::numeric_limits<int>::max())));
    m_effect->play();
}

void QtSound::stop()
{
    m_once = false;
    m_limit.stop();
    m_effect->stop();
}

void QtSound::endOnce()
{
    if (!m_once)
        return;
    stop();
    emit finished();
}

void QtSound::onPlayingChanged()
{
    if (!m_effect->isPlaying())
        endOnce();
}
