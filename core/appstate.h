#pragma once

#include "core/settings.h"

#include <QString>

class Clock;
class Questions;
class SettingsStore;
class Sound;

// Everything the windows share: the settings, the note table's counts, the state of the
// running program, and the services that tests replace. One per run; tests make their own.
class AppState
{
public:
    AppState(SettingsStore &store, Clock &clock, Questions &questions, Sound &sound);

    SettingsStore &store;
    Clock &clock;
    Questions &questions;
    Sound &sound;

    Settings settings;

    // The note table: slots 1..total, deleted ones included.
    int total = 0;
    int deletedcount = 0;
    int activenote = 0;
    int liveCount() const { return total - deletedcount; }

    bool starting = false;      // start-up is loading the notes
    bool alarmbusy = false;     // an alarm window is up
    bool allhiddenflag = false; // notes are listed and none is shown
    int wavedevices = 0;

    // Texts in the current language, shared by several windows.
    QString setontoptext;
    QString notontoptext;
    QString untitledtext;
    QString mes;
};
