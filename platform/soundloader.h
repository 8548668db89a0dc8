#pragma once

#include "platform/soundoutput.h"

// Loads the sound module from beside the program (the build folder) or from the library
// folder of its installation, and makes its output. Without the module, or with one that
// does not load, there is no output (nullptr): the program then has no sound device.
std::unique_ptr<SoundOutput> loadSoundOutput(QObject *owner, std::function<void()> changed);
