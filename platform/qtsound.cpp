#include "platform/qtsound.h"

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>

int QtSound::waveDeviceCount()
{
    return static_cast<int>(QMediaDevices::audioOutputs().size());
}

void QtSound::beep()
{
    QApplication::beep();
}
