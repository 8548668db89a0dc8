#include "platform/qtsound.h"

#include <QAudioDevice>
#include <QMediaDevices>

int QtSound::waveDeviceCount()
{
    return static_cast<int>(QMediaDevices::audioOutputs().size());
}
