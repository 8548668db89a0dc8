#pragma once

#include "core/settingstexts.h"
#include "platform/toolkittexts.h"
#include "settings/settingshost.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QWidget>
#include <memory>

class AppState;
struct NoteRecord;
class QAction;
class frmoverview;
class frmset;
class QMenu;
class quillo;
class QSystemTrayIcon;
class AlarmWatch;
class QTimer;

// The items of the tray menu and of the active-note menu that the program acts on.
struct MenuItems {
    QAction *quilloabout = nullptr;
    QAction *quillosettings = nullptr;
    QAction *hideall = nullptr;
    QAction *showoverview = nullptr;
    QAction *savequillos = nullptr;
    QAction *addquillo = nullptr;
    QAction *sep3 = nullptr; // the note list ends before it
    QAction *exitquillos = nullptr;
    QMenu *actquillo = nullptr;
    QAction *quilloalarm = nullptr;
    QAction *topit = nullptr;
    QAction *defsize = nullptr;
    QAction *hideactquillo = nullptr;
    QAction *savequilloas = nullptr;
    QAction *menudel = nullptr;
};

// The hidden main window: the tray icon, the tray menu with its list of notes, and the
// shut-down. It is never shown; closing it ends the program. It is also the one window
// that knows the others: notes, the overview and the settings dialog tell it what
// happened, and it keeps the tray list, the overview and the menus in step.
class frmmain : public QWidget, public SettingsHost
{
    Q_OBJECT
public:
    explicit frmmain(AppState &state);
    // The notes go with the main window, before anything they use of it.
    ~frmmain() override;

    // The tray icon's mouse messages.
    static constexpr int leftButtonUp = 514;
    static constexpr int rightButtonUp = 517;
    void trayCallback(int message);

    void modifytooltip(int stnumber);
    // A message from the tray icon, for news that needs no answer.
    void showTrayMessage(const QString &text);
    void loadlanguagedetails();
    void addnewquillo();
    // Makes the note of a slot, hidden, with its tray list entry, and puts it in the table.
    quillo &makeNote(int slot);
    // A note that came from elsewhere: made from its record in the next slot, shown when it
    // was shown there. Returns its slot.
    int addStoredNote(const NoteRecord &record);

    // The tray menu's note list: entry 0 is the placeholder, entry n belongs to slot n.
    QAction *listquillos(int slot) const;
    // Notes are listed and none of them is checked as shown.
    bool allhidden() const;
    // Recomputes allhiddenflag and names the hide-all item after it.
    void updateHideAll();
    const MenuItems &items() const { return m_items; }

    // The tray menu, for a window that offers it where there is no tray.
    QMenu *trayMenu() const { return m_quillomenu; }
    // Pops up the active-note menu for the active note, if it is a live one; returns when
    // it has closed.
    void popUpActQuillo(const QPoint &at);

    // Plans the alarm watch's wake-up, as the notes are loaded and whenever alarms change.
    void planAlarms();

    // The overview, made once the notes are loaded; none before.
    void loadOverview();
    frmoverview *overview() const { return m_overview.get(); }
    // The settings dialog, wired to the windows it changes.
    std::unique_ptr<frmset> settingsDialog();

    // The two captions of the hide-all item in the current language.
    QString hidealltext;
    QString showalltext;

protected:
    // Every close request, from "Exit", a signal or the end of the desktop session.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void popUpTrayMenu();
    // "save all" and "hide all" only while live notes exist, nothing while an alarm is up.
    void enableTrayItems();
    void listClicked(int slot);
    void showOrHide(int slot);
    // The tops of the notes in slots 1..total-1, deleted ones included, rounded to whole twips.
    QSet<int> noteTops() const;
    void cascade(quillo &note) const;
    void showAbout();
    void saveAllCommand();
    void editAlarm();

    // What a note tells.
    void noteCaptionChanged(int slot, const QString &caption);
    void noteShownChanged(int slot, bool shown);
    void noteActivated(int slot);
    void noteDeleted(int slot);
    void noteMenuRequested(int slot, const QPoint &at);

    // What the settings dialog tells.
    void settingsOpened() override;
    void languageSwitched(qint16 language) override;
    void notesLookChanged() override;
    void settingsClosed(bool confirmed) override;
    // Notes without text take the untitled caption of the language now in use.
    void relabelUntitledNotes();

    AppState &m_state;
    ToolkitTexts m_toolkitTexts;
    MenuItems m_items;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QMenu *m_quillomenu = nullptr;
    QTimer *m_timer1 = nullptr;
    AlarmWatch *m_alarmWatch = nullptr;
    QMap<int, QAction *> m_listquillos;
    std::unique_ptr<frmoverview> m_overview;

    // What the settings dialog may relabel outside itself, as it was when it opened.
    struct SettingsTexts {
        QString showoverview;
        QString savequilloas;
        OverviewTexts overview;
    } m_textsBeforeSettings;
};
