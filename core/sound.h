#pragma once

// Sound goes through here, so tests can tell what was asked for without a sound card.
class Sound
{
public:
    virtual ~Sound() = default;
    virtual int waveDeviceCount() = 0;
    virtual void beep() = 0;
};
