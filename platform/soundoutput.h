#pragma once

#include <QUrl>
#include <functional>
#include <memory>

class QObject;

// What plays sounds on the desktop's outputs. It lives in a module of its own, loaded the
// first time a sound is played or the outputs are counted: the sound libraries cost a few
// megabytes and their loading at every start, and most days no alarm rings.
class SoundOutput
{
public:
    virtual ~SoundOutput() = default;
    virtual int deviceCount() = 0;
    // Plays source once or over and over, in place of whatever played.
    virtual void play(const QUrl &source, bool loop) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // The last sound could not be played (no device, or data the device refused).
    virtual bool failed() const = 0;
};

// Makes an output whose objects are children of owner; changed is called whenever it
// starts or stops playing, or fails.
using SoundOutputMaker = std::function<std::unique_ptr<SoundOutput>(QObject *owner, std::function<void()> changed)>;

// The module's entry point, by this name.
using SoundModuleEntry = SoundOutput *(*)(QObject *owner, std::function<void()> changed);
inline constexpr char soundModuleEntry[] = "quillosSoundOutput";
