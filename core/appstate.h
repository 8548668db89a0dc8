#pragma once

#include "core/language.h"
#include "core/note.h"

#include <QString>
#include <memory>
#include <vector>

class Clock;
class Questions;
class SettingsStore;
class Sound;
class StoreSync;

// The global settings of the section "Settings", one member per key. Most are held as the
// text that was read; their users convert them where they use them.
struct Settings {
    QString font;
    QString fontsize;
    QString fontbold;
    qint16 fontitalic = 0;
    QString backcolor;
    QString forecolor;
    QString confirmdelete;
    // The language as the store holds it, written back as it was read until the user picks
    // one: read and set it through language() and setLanguage().
    qint16 storedLanguage = 0;
    QString wave;
    QString repeatwave;
    QString defwidth;
    qint16 defheight = 0;
    QString captionsize;
    QString showoverview;

    Language language() const { return languageFromStored(storedLanguage); }
    void setLanguage(Language language) { storedLanguage = ::storedLanguage(language); }
};

// The copy kept against a run that ends without saving, as the state and "save all" use it.
class RecoveryCopy
{
public:
    virtual ~RecoveryCopy() = default;
    // Something "save all" writes has changed.
    virtual void changed() = 0;
    // Writes the copy now; false when it could not be written.
    virtual bool write() = 0;
    // The store has been written: the copy goes.
    virtual void discard() = 0;
};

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

    // The note table: slots 1..total, deleted ones included. A slot number is a note's
    // identity for the run; a deleted note's slot keeps a DeletedNote in place of the note,
    // and a slot whose note is still being made is empty.
    std::vector<std::unique_ptr<Note>> notes;
    int total = 0;
    int deletedcount = 0;
    int activenote = 0;
    int liveCount() const { return total - deletedcount; }
    Note *note(int slot) const;
    // Makes room for slots 1..total.
    void growNoteTable();

    // Where the run stands. Commands that need the whole note table run only while it is
    // Running: the notes load without letting events in, so whatever the user or the system
    // asks meanwhile waits for the table to be complete; once the shut-down has begun,
    // nothing more is done.
    enum class Phase { Launching, Loading, Running, ShuttingDown };
    Phase phase = Phase::Launching;
    // Start-up is loading the notes and the overview.
    bool starting() const { return phase == Phase::Loading; }
    bool running() const { return phase == Phase::Running; }

    bool alarmbusy = false;     // an alarm window is up
    bool allhiddenflag = false; // notes are listed and none is shown
    // The sound devices, counted by the windows that use them as they open (the settings
    // dialog, the alarm window): counting loads the sound libraries, which a start
    // without any sound should not wait for.
    int wavedevices = 0;
    // The user chose "Exit": the shut-down may stop to tell what failed. An end the system
    // asked for (a signal, the end of the session) never waits on anyone.
    bool exitChosen = false;

    // The copy kept against a run that ends without saving; none unless the program keeps one.
    RecoveryCopy *recovery = nullptr;
    // Keeps the store in step with changes made to it outside; none unless the program keeps it.
    StoreSync *sync = nullptr;
    // A note or a setting that "save all" writes has changed. Start-up's own changes are
    // what was loaded, and do not count.
    void changed();
};
