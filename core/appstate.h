#pragma once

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
    qint16 language = 0;
    QString wave;
    QString repeatwave;
    QString defwidth;
    qint16 defheight = 0;
    QString captionsize;
    QString showoverview;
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
    // and a slot whose note is still being made is empty. The table changes only through
    // the functions below, so that its counts always agree with it.
    int total() const { return m_total; }
    int deletedcount() const { return m_deletedcount; }
    int liveCount() const { return m_total - m_deletedcount; }
    Note *note(int slot) const;
    // The number of slots before their notes are made: the count the store gives, then the
    // notes really found there.
    void setTotal(int total);
    // A slot at the end of the table, for a new note; returns its number.
    int addSlot();
    // Puts a note in a slot of the table and returns what was there. A slot outside
    // 1..total takes nothing: the note given comes back.
    std::unique_ptr<Note> putNote(int slot, std::unique_ptr<Note> note);
    // Counts the note of a slot as deleted. Its slot is never given to another note.
    void countDeleted(int slot);
    // The notes go, before the windows they use; the counts stay as they were.
    void destroyNotes();

    // The note that the note commands act on: the one last activated or chosen.
    int activenote() const { return m_activenote; }
    void setActiveNote(int slot);

    // Where the run stands. Commands that need the whole note table run only while it is
    // Running: the notes load without letting events in, so whatever the user or the system
    // asks meanwhile waits for the table to be complete; once the shut-down has begun,
    // nothing more is done.
    enum class Phase { Launching, Loading, Running, ShuttingDown };
    Phase phase = Phase::Launching;
    // Start-up is loading the notes and the overview.
    bool starting() const { return phase == Phase::Loading; }
    bool running() const { return phase == Phase::Running; }

    // An alarm window is up: nothing else may ring, and the menus offer nothing.
    bool alarmbusy() const { return m_alarmWindows > 0; }
    // Held by each alarm window for as long as it lives, so that the window alone says
    // whether one is up, however it ends.
    class AlarmWindowUp
    {
    public:
        explicit AlarmWindowUp(AppState &state);
        ~AlarmWindowUp();
        AlarmWindowUp(const AlarmWindowUp &) = delete;
        AlarmWindowUp &operator=(const AlarmWindowUp &) = delete;

    private:
        AppState &m_state;
    };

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

    // Texts in the current language, shared by several windows.
    QString setontoptext;
    QString notontoptext;
    QString untitledtext;
    QString mes;

private:
    std::vector<std::unique_ptr<Note>> m_notes;
    int m_total = 0;
    int m_deletedcount = 0;
    int m_activenote = 0;
    int m_alarmWindows = 0;
};
