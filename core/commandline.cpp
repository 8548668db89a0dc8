/*
 * Turns the program's arguments into one CommandLine value that says whether to run, print an
 * answer, refuse, or hand a command to the running copy. The two option tables feed the parser,
 * and readCommandLine then checks combinations and the number of free arguments before it picks
 * the action. Reading prints nothing; answerCommandLine does the printing afterwards and supplies
 * the exit status.
 */
#include "core/commandline.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>
#include <vector>

namespace {

// The options that every program of the window toolkit takes, given as -name or --name:
// the toolkit reads them itself.
struct ToolkitOption {
    const char *name;
    // Tells the parser to take the next argument as the value. Without it, the "xcb" of "-platform
    // xcb" would count as a free argument and be refused.
    bool takesValue;
};
constexpr ToolkitOption toolkitOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"geometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"title", true},
    {"display", true},
    {"name", true},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
};

// The commands for the copy that runs, by option, with their names on the session bus.
struct RemoteOption {
    const char *option;
    const char *command;
};
// The order matters: readCommandLine finds an entry by the index of its parser option. The shared
// constants are the commands that are also compared by name when free arguments are checked.
constexpr RemoteOption remoteOptions[] = {
    {"new", newNoteCommand}, {"show-all", "ShowAll"},   {"hide-all", "HideAll"},  {"overview", "ToggleOverview"},
    {"find", findCommand},   {"save-all", "SaveAll"},   {"settings", "Settings"}, {"about", "About"},
    {"quit", "Quit"},        {"import", importCommand},
};

QString usage(const QString &program)
{
    return QStringLiteral("Usage: %1 [--help | --version]\n"
                          "       %1 --new [TEXT] | --show-all | --hide-all | --overview | --find [TEXT] |\n"
                          "              --save-all | --settings | --about | --quit | --import [PATH]\n"
                          "\n"
                          "Quillos keeps small notes on the desktop and lives in the system tray: a left\n"
                          "click on its icon makes a new note, a right click opens its menu. One copy runs\n"
                          "per user; the notes and settings are kept in $XDG_CONFIG_HOME/quillo32.ini.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     Show this help and exit.\n"
                          "  -v, --version  Show the version and exit.\n"
                          "\n"
                          "Commands for the copy that runs (over the session bus):\n"
                          "  --new [TEXT]   Make a new note, with TEXT in it; starts Quillos when none runs.\n"
                          "  --show-all     Show every note.\n"
                          "  --hide-all     Hide every note.\n"
                          "  --overview     Show the overview window, or hide it when it is shown.\n"
                          "  --find [TEXT]  Show the overview window with the notes that hold every word\n"
                          "                 of TEXT, the keyboard in its search.\n"
                          "  --save-all     Save every note and the settings.\n"
                          "  --settings     Open the settings dialog.\n"
                          "  --about        Open the about box.\n"
                          "  --quit         Save and end Quillos.\n"
                          "  --import [PATH]\n"
                          "                 Bring in the notes of another notes program: those of the\n"
                          "                 store at PATH, or of every store found. Prints what it took;\n"
                          "                 starts Quillos when none runs.\n"
                          "They end with status 0 once done, and with 1 when no copy runs (but for\n"
                          "--new and --import) or the copy refused. Bind \"%1 --new\" to a key of the\n"
                          "desktop to make "
                          "a note from anywhere.\n"
                          "\n"
                          "The window system's own options, such as -platform or -display, are passed on.\n")
        .arg(program);
}

CommandLine refuse(const QString &program, const QString &why)
{
    // Both values go in with one arg call, so a "%1" the user typed, quoted in the reason, is not
    // replaced in turn. Status 2 tells a wrong command line from the 1 that the help gives for a
    // command that failed.
    return {.action = CommandLine::Action::Refuse,
            .output = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, why),
            .exitStatus = 2};
}

} // namespace

// Errors win over everything: an unknown option, two commands or too many free arguments are
// refused even beside --help. After that --help goes before --version, and both go before a
// command, so "--new --help" only prints the help.
CommandLine readCommandLine(const QStringList &arguments, const QString &version)
{
    QCommandLineParser parser;
    // Toolkit options come with one dash ("-platform xcb"), as the toolkit documents them.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption showVersion(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(showVersion);
    // Filled in table order, so that remote[i] belongs to remoteOptions[i].
    std::vector<QCommandLineOption> remote;
    for (const RemoteOption &option : remoteOptions)
        parser.addOption(remote.emplace_back(QLatin1String(option.option)));
    // Declared only so that parsing accepts them; their values are not read here.
    for (const ToolkitOption &option : toolkitOptions) {
        QCommandLineOption toolkit(QLatin1String(option.name));
        if (option.takesValue)
            toolkit.setValueName(QStringLiteral("value"));
        parser.addOption(toolkit);
    }

    const QString program = arguments.isEmpty() ? QStringLiteral("quillos") : QFileInfo(arguments.first()).fileName();
    if (!parser.parse(arguments))
        return refuse(program, parser.errorText());
    // Points into the constant table, and stays null when no command was given.
    const RemoteOption *asked = nullptr;
    for (std::size_t i = 0; i < remote.size(); ++i) {
        if (!parser.isSet(remote[i]))
            continue;
        // The pair is named in table order, not as typed: "--quit --new" reports --new and --quit.
        // The same option given twice is set just once and passes.
        if (asked)
            return refuse(program, QStringLiteral("--%1 and --%2 cannot go together.")
                                       .arg(QLatin1String(asked->option), QLatin1String(remoteOptions[i].option)));
        asked = &remoteOptions[i];
    }
    const QStringList positional = parser.positionalArguments();
    // The command options are declared without a value, because their text may be left out; it
    // arrives as a free argument instead. So "--new" works alone, and "--new milk" leaves "milk"
    // among the positional arguments.
    const bool withText = asked && takesText(QLatin1String(asked->command));
    const bool withPath = asked && QLatin1String(asked->command) == QLatin1String(importCommand);
    // One free argument is allowed with a text or a path, none otherwise. "--new buy milk" has two
    // and gets the hint about quotes, while a lone "milk" without a command is unexpected.
    if (positional.size() > (withText || withPath ? 1 : 0))
        return refuse(program,
                      withText
                          ? QStringLiteral("--%1 takes one text; put it in quotes.").arg(QLatin1String(asked->option))
                      : withPath ? QStringLiteral("--import takes one file or folder.")
                                 : QStringLiteral("Unexpected argument '%1'.").arg(positional.first()));
    if (parser.isSet(help))
        return {.action = CommandLine::Action::Answer, .output = usage(program)};
    if (parser.isSet(showVersion))
        return {.action = CommandLine::Action::Answer, .output = QStringLiteral("Quillos %1\n").arg(version)};
    // The path is resolved here, against this process's working directory, which the running copy
    // need not share. With no argument the text stays empty, and is not turned into the current
    // folder.
    if (asked)
        return {.action = CommandLine::Action::HandOver,
                .command = QLatin1String(asked->command),
                .text = withPath && !positional.isEmpty() ? QFileInfo(positional.first()).absoluteFilePath()
                                                          : positional.value(0)};
    // The defaults mean Run with status 0; a line with nothing but toolkit options ends here too.
    return {};
}

bool takesText(const QString &command)
{
    return command == QLatin1String(newNoteCommand) || command == QLatin1String(findCommand);
}

CommandLine readCommandLine(int argc, char **argv, const QString &version)
{
    QStringList arguments;
    // The arguments arrive in the system's local encoding and are decoded once here, so the other
    // overload deals in QString alone.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return readCommandLine(arguments, version);
}

std::optional<int> answerCommandLine(const CommandLine &line)
{
    // Run and HandOver print nothing and leave the caller to go on.
    if (line.action != CommandLine::Action::Answer && line.action != CommandLine::Action::Refuse)
        return std::nullopt;
    // The text is written as it is, not used as a format, so percent signs in it do no harm. It
    // goes back to the local encoding for the terminal.
    std::fputs(line.output.toLocal8Bit().constData(), line.action == CommandLine::Action::Answer ? stdout : stderr);
    // Status 0 after an answer, 2 after a refusal made by refuse.
    return line.exitStatus;
}
