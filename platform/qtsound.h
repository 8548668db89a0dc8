#pragma once

#include "core/sound.h"
#include "platform/soundoutput.h"

#include <QTimer>

// The desktop's sound outputs. Waves play through the desktop's sound server, never
// holding up the program; a sound played once always ends, in time, with finished().
// The output is made when it is first needed; without one there is no sound device.
class QtSound final : public Sound
{
    Q_OBJECT
public:
    explicit QtSound(SoundOutputMaker makeOutput);
    ~QtSound() override;

    int waveDeviceCount() override;
    void beep() override;
    void playwave(const QString &file, int flags) override;

private:
    SoundOutput *output();
    void start(const QUrl &source, qint64 durationMs, bool loop);
    void stop();
    void endOnce();
    void onOutputChanged();

    SoundOutputMaker m_makeOutput;
    std::unique_ptr<SoundOutput> m_output;
    // A sound played once ends by this time at the latest, even when the device never
    // says so.
    QTimer m_limit;
    bool m_once = false;
};
