#pragma once

#include <QString>
#include <optional>

// Every command the program takes. The tray menu, the active-note menu, the tray icon,
// the overview, D-Bus and the command line all name what they want by one of these, and
// Commands carries it out on the program's state.
enum class Command {
    // The program's commands, which the tray menu offers.
    NewNote,
    ShowAll,
    HideAll,
    ToggleOverview,
    // Brings the overview up with the keyboard in its search.
    FindNotes,
    SaveAll,
    Settings,
    About,
    Exit,
    // Brings in the notes of other programs: the dialog of the stores found. From outside
    // (D-Bus, the command line) the store at a path, or every store found, without a dialog.
    ImportNotes,
    // Writes every note to a folder the user picks.
    ExportNotes,
    // Lists the copies of the store kept by day, to add the notes of one.
    RestoreBackup,
    // Shows the note of a slot when it is hidden, hides it when it is shown.
    ShowOrHideNote,
    // Brings the note of a slot up, showing it if it is hidden.
    BringUpNote,
    // The active note's commands, which its menu offers.
    EditAlarm,
    SetOnTop,
    SetNotOnTop,
    ToggleAllWorkspaces,
    DefaultSize,
    ShowOrHideActive,
    SaveNoteAs,
    DeleteNote,
    // Gives the active note a background of its own, or the settings' colours again.
    ColourNote,
};

// What a command works on besides the program's state.
struct CommandArgs {
    QString text{}; // NewNote: the new note's text; FindNotes: what to search for, if anything
    int slot = 0;   // ShowOrHideNote, BringUpNote: the note's slot
    // ColourNote: the palette index of the background; none: the settings' colours.
    std::optional<qint16> colour{};
};

// Whatever carries out the commands: a menu or the tray icon only names what it wants.
class CommandRunner
{
public:
    virtual ~CommandRunner() = default;
    virtual void run(Command command, const CommandArgs &args = {}) = 0;
};
