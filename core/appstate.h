#pragma once

#include "core/language.h"
#include "core/notetable.h"

#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class Clock;
class Questions;
class SettingsStore;
class Sound;
class StoreSync;

// The global settings of the section "Settings". Each is kept in the form the store holds
// it, so that a text the program cannot read goes back into the store as it came; the
// program reads and changes them through their types. A text that does not convert reads
// as the setting's default, where not said otherwise; the defaults are those of
// core/settings.cpp.
class Settings
{
public:
    QString font() const { return m_font; }
    void setFont(const QString &family) { m_font = family; }
    // The size as it was typed, which the dialogs show.
    QString fontSize() const { return m_fontsize; }
    // None unless the size is a positive number: the notes then keep the size they have.
    std::optional<double> fontPointSize() const;
    void setFontSize(const QString &size) { m_fontsize = size; }
    bool fontBold() const;
    void setFontBold(bool bold);
    bool fontItalic() const { return m_fontitalic != 0; }
    void setFontItalic(bool italic) { m_fontitalic = italic ? 1 : 0; }

    // Indexes into the palette. None when the text is no number: the notes keep their
    // colours and the dialog picks none.
    std::optional<qint16> backColor() const;
    void setBackColor(int index);
    std::optional<qint16> foreColor() const;
    void setForeColor(int index);

    bool confirmDelete() const;
    // The settings dialog's box is checked only when the text says so: a box it checks
    // writes the setting, and opening the dialog must not change a text it cannot read.
    bool confirmDeleteBoxChecked() const;
    void setConfirmDelete(bool confirm);
    bool showOverview() const;
    void setShowOverview(bool shown);

    QString wave() const { return m_wave; }
    // A wave file was picked: the text is no longer the one a new store starts with.
    bool waveChosen() const;
    void setWave(const QString &path) { m_wave = path; }
    bool repeatWave() const;
    void setRepeatWave(bool repeat);

    // The size a new note takes, in twips; none while either is 0.
    double defWidth() const;
    qint16 defHeight() const { return m_defheight; }
    void setDefaultSize(double width, qint16 height);

    // The characters a caption shows.
    qint16 captionSize() const;
    // As it was stored, which the dialog shows whole.
    QString captionSizeText() const { return m_captionsize; }
    // A size that is no size takes the default.
    void setCaptionSize(double size);

    // The settings dialog holds some settings in a form of its own, and Cancel puts them
    // back in it: flags as "True" or "False", the caption size as a whole number. A text
    // that has no such form goes back unchanged.
    Settings inDialogForm() const;

    // The store's side, for loading, saving and tests; the windows use the accessors.
    // Each setting under its key; a missing key reads as the setting's default.
    void read(const SettingsStore &store);
    void write(SettingsStore &store) const;
    // The text a setting is written as.
    QString storedText(const char *key) const;
    // Takes a text as read from the store. A number setting keeps its value when the text
    // is no number in its range.
    void setStoredText(const char *key, const QString &text);

    Language language() const { return languageFromStored(m_language); }
    void setLanguage(Language language) { m_language = storedLanguage(language); }

private:
    struct Field;
    static std::span<const Field> fields();
    static const Field &field(const char *key);

    QString m_font;
    QString m_fontsize;
    QString m_fontbold;
    qint16 m_fontitalic = 0;
    QString m_backcolor;
    QString m_forecolor;
    QString m_confirmdelete;
    // The language as the store holds it, written back as it was read until the user
    // picks one.
    qint16 m_language = 0;
    QString m_wave;
    QString m_repeatwave;
    QString m_defwidth;
    qint16 m_defheight = 0;
    QString m_captionsize;
    QString m_showoverview;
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

    // Every note's values, and the windows that show them.
    NoteTable notes;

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

private:
    int m_activenote = 0;
    int m_alarmWindows = 0;
};
