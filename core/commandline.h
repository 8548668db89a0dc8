#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks of the program: --help, --version, or one command for the
// copy that runs (--new [TEXT], --show-all, --hide-all, --overview, --find [TEXT],
// --save-all, --settings, --about, --quit, --import [PATH]).
// The window toolkit's options (-platform, -display, -style, …) pass on to the toolkit,
// and anything else is refused.
struct CommandLine {
    enum class Action {
        Run,     // start the program
        Answer,  // print output on standard output and end
        Refuse,  // print output on standard error and end
        HandOver // give command to the copy that runs
    };
    Action action = Action::Run;
    QString output{};
    int exitStatus = 0;
    // HandOver: the command by its name on the session bus ("NewNote", "ShowAll", …), and
    // the new note's text.
    QString command{};
    QString text{};
};

inline constexpr char newNoteCommand[] = "NewNote";
inline constexpr char findCommand[] = "FindNotes";
// The commands that take a text, the one argument they are given on the session bus.
bool takesText(const QString &command);
// --import [PATH]: the text is the path made absolute, for the copy that runs elsewhere.
inline constexpr char importCommand[] = "Import";

// arguments as the program got them, its own path first.
CommandLine readCommandLine(const QStringList &arguments, const QString &version);
CommandLine readCommandLine(int argc, char **argv, const QString &version);

// Answers --help and --version on standard output, or refuses a wrong command line on
// standard error, and returns the exit status; none when there is more to do.
std::optional<int> answerCommandLine(const CommandLine &line);
