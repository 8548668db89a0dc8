#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks of the program. It has only --help and --version of its
// own; the window toolkit's options (-platform, -display, -style, …) pass on to the
// toolkit, and anything else is refused.
struct CommandLine {
    enum class Action {
        Run,    // start the program
        Answer, // print output on standard output and end
        Refuse, // print output on standard error and end
    };
    Action action = Action::Run;
    QString output;
    int exitStatus = 0;
};

// arguments as the program got them, its own path first.
CommandLine readCommandLine(const QStringList &arguments, const QString &version);

// Answers --help and --version on standard output, or refuses a wrong command line on
// standard error, and returns the exit status; none when the program is to run.
std::optional<int> answerCommandLine(int argc, char **argv, const QString &version);
