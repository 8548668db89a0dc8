#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

class AppState;
class QAction;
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

    // The tray icon's mouse messages.
    static constexpr int leftButtonUp = 514;
    static constexpr int rightButtonUp = 517;
    void trayCallback(int message);

    void modifytooltip(int stnumber);
    void loadlanguagedetails();
    void addnewquillo();

    // The two captions of the hide-all item in the current language.
    QString hidealltext;
    QString showalltext;

protected:
    // Every close request, from "Exit", a signal or the end of the desktop session.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    QAction *item(const char *name) const;
    void popUpTrayMenu();
    void showAbout();
    void saveAllCommand();

    AppState &m_state;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QMenu *m_quillomenu = nullptr;
    QMenu *m_actquillo = nullptr;
    QTimer *m_timer1 = nullptr;
    QMap<int, QAction *> m_listquillos;
    bool m_shutDown = false;
};
