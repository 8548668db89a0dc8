#pragma once

#include "tray/command.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class AppState;
struct FoundStore;
struct NoteRecord;
class frmoverview;
class frmset;
class quillo;
struct NoteLook;
class TrayMenus;
class Wayback;

// What the commands act on in the tray's window, which owns them.
class CommandTarget
{
public:
    virtual ~CommandTarget() = default;
    // A new empty note, placed as the tray's window places new notes.
    virtual quillo &addnewquillo() = 0;
    // A note that came from elsewhere, added beside the others.
    virtual int addStoredNote(const NoteRecord &record) = 0;
    virtual TrayMenus &menus() = 0;
    // The recently deleted notes and the backups.
    virtual Wayback &wayback() = 0;
    // None before the notes are loaded.
    virtual frmoverview *overview() = 0;
    virtual std::unique_ptr<frmset> settingsDialog() = 0;
    // The font and colours the settings give the notes now.
    virtual const NoteLook &noteLook() = 0;
    // Ends the program the way closing the tray's window does.
    virtual void endProgram() = 0;
};

// Carries out the program's commands. The menus, the tray icon and the overview offer a
// command only while it may run; a caller from outside the program (D-Bus, the command
// line) is told why one may not.
class Commands : public CommandRunner
{
public:
    Commands(AppState &state, CommandTarget &main);

    void run(Command command, const CommandArgs &args = {}) override;

    // Why a command from outside may not run now; none when it may. Nothing runs before
    // the notes are loaded nor once the shut-down has begun, and while an alarm waits for
    // its OK nothing that the tray menu would refuse.
    std::optional<QString> refusal() const;
    // Runs a command for a caller from outside, who gets an answer at once: nobody may be
    // at the screen to answer a question, so "save all" tells a failed write to the
    // caller, and "exit" ends the way an end the system asks for does, never waiting.
    // A dialog it opens is left open: the answer goes out as it opens. Returns why it was
    // not done; none when it was.
    std::optional<QString> runFromOutside(Command command, const CommandArgs &args = {});
    // The import asked for from outside (the command line): what it took, a line a store.
    QString importFromOutside(const QString &path);
    // The first start's offer: when other programs' notes are found, asks whether to
    // import them, and does.
    void offerImport();

private:
    std::optional<QString> openDialogFromOutside(Command command);
    quillo *activeNote() const;
    void newNote(const QString &text);
    void showOrHideAll(bool show);
    void toggleOverview();
    void findNotes(const QString &text);
    void showAbout();
    void showOrHide(quillo *note);
    void editAlarm();
    void setOnTop(bool onTop);
    void toggleAllWorkspaces();
    void defaultSize();
    void saveNoteAs();
    void importNotes();
    QString importFrom(const QList<FoundStore> &stores);
    void tellImported(const QString &lines);
    void exportNotes();
    void colourNote(std::optional<qint16> back);

    AppState &m_state;
    CommandTarget &m_main;
    // Where "save as..." last wrote a file in this run.
    QString m_saveFolder;
    // Dialogs asked for from outside open from the event loop; those not yet open when
    // the commands go are not opened.
    QObject m_later;
};
