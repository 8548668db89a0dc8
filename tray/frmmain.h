#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QWidget>
#include <memory>

class AppState;
class QAction;
class frmoverview;
class QMenu;
class QSystemTrayIcon;
class QTimer;

// The hidden main window: the tray icon, the tray menu with its list of notes, and the
// shut-down. It is never shown; closing it ends the program.
class frmmain : public QWidget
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

    // The tray menu's note list: entry 0 is the placeholder, entry n belongs to slot n.
    QAction *listquillos(int slot) const;
    void addListEntry(int slot);
    void removeListEntry(int slot);
    // Notes are listed and none of them is checked as shown.
    bool allhidden() const;
    // Recomputes allhiddenflag and names the hide-all item after it.
    void updateHideAll();

    QAction *item(const char *name) const;
    // The tray menu, for a window that offers it where there is no tray.
    QMenu *trayMenu() const { return m_quillomenu; }
    // Pops up the active-note menu at the pointer; returns when it has closed.
    void popUpActQuillo();

    // The overview, made once the notes are loaded; none before.
    void loadOverview();
    frmoverview *overview() const { return m_overview.get(); }

    // The two captions of the hide-all item in the current language.
    QString hidealltext;
    QString showalltext;

protected:
    // Every close request, from "Exit", a signal or the end of the desktop session.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void popUpTrayMenu();
    // "save all" and "hide all" only while live notes exist.
    void enableTrayItems();
    void listClicked(int slot);
    // The tops of the notes in slots 1..total-1, rounded to whole twips.
    QSet<int> noteTops() const;
    void cascade(class quillo &note) const;
    void showAbout();
    void saveAllCommand();
    void editAlarm();

    AppState &m_state;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QMenu *m_quillomenu = nullptr;
    QMenu *m_actquillo = nullptr;
    QTimer *m_timer1 = nullptr;
    QMap<int, QAction *> m_listquillos;
    bool m_shutDown = false;
    std::unique_ptr<frmoverview> m_overview;
};
