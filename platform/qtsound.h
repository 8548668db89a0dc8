#pragma once

#include "core/sound.h"

// The desktop's sound outputs.
class QtSound final : public Sound
{
public:
    int waveDeviceCount() override;
    void beep() override;
};
