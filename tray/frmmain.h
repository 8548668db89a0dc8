#pragma once

#include "core/settingstexts.h"
#include "note/noteevents.h"
#include "note/notelook.h"
#include "platform/toolkittexts.h"
#include "platform/trayhost.h"
#include "settings/settingshost.h"
#include "tray/commands.h"
#include "tray/wayback.h"

#include <QSet>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class AppState;
struct NoteRecord;
class frmoverview;
class frmset;
class quillo;
class QSystemTrayIcon;
class AlarmWatch;
class TrayMenus;

// The hidden main window: the tray icon and the shut-down. It is never shown; closing it
// ends the program. It is the one window that knows the others: notes, the overview and
// the settings dialog tell it what happened, and it keeps the tray menus and the overview
// in step. What the user asks of the program goes to its commands.
class frmmain : public QWidget, public SettingsHost, public CommandTarget, public WaybackHost
{
    Q_OBJECT
public:
    explicit frmmain(AppState &state);
    // The notes go with the main window, before anything they use of it.
    ~frmmain() override;

    // What a click on the tray icon asks for: a new note, or the tray menu.
    enum class TrayClick { Left, Right };
    void trayCallback(TrayClick click);
    // The note commands act on the note of this slot from now on.
    void chooseNote(int slot);

    void modifytooltip(int stnumber);
    // A message from the tray icon, for news that needs no answer.
    void showTrayMessage(const QString &text) override;
    // A tray shows the program's icon.
    bool trayAvailable() const;
    // What a click on that icon does.
    IconClick iconClick() const { return iconClickOf(m_tray); }
    void loadlanguagedetails();
    // A new empty note, shown in the middle of the screen, clear of older notes.
    quillo &addnewquillo() override;
    // Makes the note of a slot, hidden, and puts it in the table.
    quillo &makeNote(int slot);
    // A note that came from elsewhere: made from its record in the next slot, shown when it
    // was shown there. Returns its slot.
    int addStoredNote(const NoteRecord &record) override;

    Commands &commands() { return *m_commands; }
    TrayMenus &menus() override { return *m_menus; }
    Wayback &wayback() override { return *m_wayback; }

    // The font and colours of every note, as the settings give them now.
    const NoteLook &noteLook() override;

    // Plans the alarm watch's wake-up, as the notes are loaded and whenever alarms change.
    void planAlarms() override;

    // Once the notes are loaded the overview may be made: at once when it is to show at
    // start, else the first time it is wanted. None before.
    void loadOverview();
    frmoverview *overview() override;
    // The settings dialog, wired to the windows it changes.
    std::unique_ptr<frmset> settingsDialog() override;
    void endProgram() override { close(); }

protected:
    // Every close request, from "Exit", a signal or the end of the desktop session.
    void closeEvent(QCloseEvent *event) override;

private:
    void makeTrayIcon(const TrayFound &tray);
    // The alarm watch over the note table, the alarm window and notice that ring a note,
    // and the watch of the wall clock that tells the alarm watch to look again.
    void watchAlarms();
    // An overview costs an item for every note while nobody looks at it.
    void makeOverview();
    // The tops of the notes in slots 1..total-1, deleted ones included, rounded to whole twips.
    QSet<int> noteTops() const;
    void cascade(quillo &note) const;

    // What a note tells.
    void listenToNotes();
    void noteCaptionChanged(int slot, const QString &caption);
    void noteShownChanged(int slot, bool shown);
    void noteActivated(int slot);
    void noteDeleted(int slot);
    void noteMenuRequested(int slot, const QPoint &at);
    void noteColoursChanged(int slot);
    // What the note's item in the overview shows of it: the background of its text.
    // The colour of a note's picture in the overview: its text's background.
    QColor overviewColour(int slot);

    // What the settings dialog tells.
    void settingsOpened() override;
    void languageSwitched(Language language) override;
    void notesLookChanged() override;
    void settingsClosed(bool confirmed) override;
    void followLanguage(Language language);
    // Notes without text take the untitled caption of the language now in use.
    void relabelUntitledNotes();

    AppState &m_state;
    NoteEvents m_noteEvents;
    NoteLook m_noteLook;
    ToolkitTexts m_toolkitTexts;
    std::unique_ptr<Commands> m_commands;
    TrayMenus *m_menus = nullptr;
    // None until there is a tray.
    QSystemTrayIcon *m_trayIcon = nullptr;
    TrayFound m_tray;
    QString m_trayTip;
    AlarmWatch *m_alarmWatch = nullptr;
    std::unique_ptr<Wayback> m_wayback;
    std::unique_ptr<frmoverview> m_overview;
    bool m_overviewAllowed = false;
    // What a language picked in the settings gave the overview before it was made: other
    // texts than the window gives itself.
    std::optional<OverviewTexts> m_overviewTexts;
    // The overview's texts as they were when the settings dialog opened.
    std::optional<OverviewTexts> m_overviewTextsBeforeSettings;
};
