#pragma once

#include "core/sound.h"

#include <QTimer>

class QSoundEffect;
class QUrl;

// The desktop's sound outputs. Waves play through the desktop's sound server, never
// holding up the program; a sound played once always ends, in time, with finished().
class QtSound final : public Sound
{
    Q_OBJECT
public:
    QtSound();

    int waveDeviceCount() override;
    void beep() override;
    void playwave(const QString &file, int flags) override;

private:
    void start(const QUrl &source, qint64 durationMs, bool loop);
    void stop();
    void endOnce();
    void onPlayingChanged();

    QSoundEffect *m_effect;
    // A sound played once ends by this time at the latest, even when the device never
    // says so.
    QTimer m_limit;
    bool m_once = false;
};
