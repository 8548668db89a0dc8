#pragma once

#include "platform/soundoutput.h"

// The sound output of the toolkit's multimedia library: a sound effect on the default
// device. Built into the sound module, and into the tests of the sound.
std::unique_ptr<SoundOutput> makeEffectOutput(QObject *owner, std::function<void()> changed);
