#pragma once

#include "core/settingstexts.h"
#include "tray/command.h"

#include <QMap>
#include <QObject>
#include <QString>

class AppState;
class ColourMenu;
class QAction;
class QMenu;
class QPoint;
class QTimer;
class QWidget;

// The items of the tray menu and of the active-note menu.
struct MenuItems {
    QAction *quilloabout = nullptr;
    QAction *quillosettings = nullptr;
    QAction *hideall = nullptr;
    QAction *showoverview = nullptr;
    QAction *savequillos = nullptr;
    QAction *addquillo = nullptr;
    QAction *importnotes = nullptr;
    QAction *exportnotes = nullptr;
    QAction *restorebackup = nullptr;
    QAction *sep3 = nullptr; // the note list ends before it
    QAction *exitquillos = nullptr;
    QMenu *actquillo = nullptr;
    QAction *quilloalarm = nullptr;
    QAction *topit = nullptr;
    QAction *defsize = nullptr;
    QAction *hideactquillo = nullptr;
    QAction *savequilloas = nullptr;
    QAction *allworkspaces = nullptr;
    ColourMenu *notecolour = nullptr;
    QAction *menudel = nullptr;
};

// The tray menu with its list of notes, and the active-note menu: their items, their
// captions in the language in use, which items are offered, and the command each item
// runs. Two items switch: "hide all"/"show all" and "set on top"/"not on top" each
// remember which of their two commands they offer, and say so.
class TrayMenus : public QObject
{
    Q_OBJECT
public:
    TrayMenus(AppState &state, CommandRunner &commands, QWidget *parent);

    QMenu *trayMenu() const { return m_quillomenu; }
    const MenuItems &items() const { return m_items; }

    // Pops up the tray menu at a place on the screen; returns when it has closed. A menu
    // left open closes by itself after a while.
    void popUp(const QPoint &at);
    // Pops up the active-note menu for the active note, if it is a live one; returns when
    // it has closed.
    void popUpNoteMenu(const QPoint &at);
    // The same for a note that asked for it: its alarm is summarised in the alarm item.
    void popUpNoteMenuFor(int slot, const QPoint &at);

    // The note list: entry 0 is the placeholder, entry n belongs to slot n. Asking for an
    // entry makes the list, as opening the menu does.
    QAction *listquillos(int slot);
    // Makes the list now and keeps it in step from then on. A tray host that shows the menu
    // itself reads it whenever it likes, and shows what it read when the menu opens: the
    // entries made as the menu opens would come too late for it.
    void makeList();
    void addEntry(int slot);
    void removeEntry(int slot);
    void setEntryText(int slot, const QString &caption);
    void setEntryChecked(int slot, bool checked);
    void showPlaceholder(bool shown);
    // What the list says of each note, by slot.
    struct Listed {
        QString caption;
        bool checked = false;
    };
    const QMap<int, Listed> &listed() const { return m_entries; }
    // Notes are listed and none of them is checked as shown.
    bool allhidden() const;
    // Recomputes allhiddenflag and offers "show all" after it, "hide all" otherwise.
    void updateHideAll();
    // Offers "show all" or "hide all" in the language in use.
    void offerShowAll(bool showAll);
    // Offers "set on top" or "not on top" in the language in use.
    void offerOnTop(bool onTop);
    void checkOverview(bool shown);
    // Nothing acts while an alarm waits for its OK; "save all" and "hide all" only while
    // live notes exist.
    void enableTrayItems();

    // Captions in the language of the settings, the switching items' included.
    void labelInLanguage();
    // The overview item's caption, once the overview is there.
    void labelOverviewItem(Language language);

private:
    void build();
    void connectItems();
    // The list costs little until someone looks at it: what each entry says is kept, and
    // the entries are made the first time the menu opens on a tray that leaves it to the
    // program, then kept in step.
    void makeEntry(int slot);
    // Each time the menu opens, its hide/show item says what it will do to the note.
    void fitToActiveNote();

    AppState &m_state;
    CommandRunner &m_commands;
    MenuItems m_items;
    QMenu *m_quillomenu = nullptr;
    QTimer *m_timer1 = nullptr;
    QMap<int, Listed> m_entries;
    QMap<int, QAction *> m_listquillos;
    bool m_listMade = false;
    bool m_offersShowAll = false;
    bool m_offersOnTop = true;
};
