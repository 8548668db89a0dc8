#pragma once

#include <QObject>
#include <QString>

// Sound goes through here, so tests can tell what was asked for without a sound card.
class Sound : public QObject
{
    Q_OBJECT
public:
    // How playwave plays, to be or-ed together.
    enum Flag {
        Sync = 0,      // once; the caller waits for finished() before it goes on
        Async = 1,     // the caller goes on at once
        NoDefault = 2, // when the file is no playable wave, play nothing instead of our own sound
        Loop = 8,      // over and over, until the next call
    };

    virtual int waveDeviceCount() = 0;
    virtual void beep() = 0;
    // Stops whatever plays, then plays the wave file by the flags. A name that is no
    // playable wave (empty, "none", missing, broken) plays the program's own alarm sound
    // instead, unless NoDefault is given: so an empty name with NoDefault only stops.
    // Nothing ever blocks: the sound plays on while the program goes on.
    virtual void playwave(const QString &file, int flags) = 0;

signals:
    // A sound played without Loop has ended, or nothing could be played for it. A sound
    // stopped by the next call gives no signal.
    void finished();
};
