#include "core/commandline.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>

namespace {

// The options that every program of the window toolkit takes, given as -name or --name:
// the toolkit reads them itself.
struct ToolkitOption {
    const char *name;
    bool takesValue;
};
constexpr ToolkitOption toolkitOptions[] = {
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"geometry", true}, {"qwindowicon", true}, {"qwindowtitle", true},
    {"title", true}, {"display", true}, {"name", true}, {"session", true},
    {"style", true}, {"stylesheet", true}, {"reverse", false}, {"widgetcount", false},
    {"nograb", false}, {"dograb", false}, {"sync", false},
};

QString usage(const QString &program)
{
    return QStringLiteral("Usage: %1 [--help | --version]\n"
                          "\n"
                          "Quillos keeps small notes on the desktop and lives in the system tray: a left\n"
                          "click on its icon makes a new note, a right click opens its menu. One copy runs\n"
                          "per user; the notes and settings are kept in $XDG_CONFIG_HOME/quillo32.ini.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     Show this help and exit.\n"
                          "  -v, --version  Show the version and exit.\n"
                          "\n"
                          "The window system's own options, such as -platform or -display, are passed on.\n")
        .arg(program);
}

CommandLine refuse(const QString &program, const QString &why)
{
    return {CommandLine::Action::Refuse,
            QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, why), 2};
}

} // namespace

CommandLine readCommandLine(const QStringList &arguments, const QString &version)
{
    QCommandLineParser parser;
    // Toolkit options come with one dash ("-platform xcb"), as the toolkit documents them.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption showVersion(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(showVersion);
    for (const ToolkitOption &option : toolkitOptions) {
        QCommandLineOption toolkit(QLatin1String(option.name));
        if (option.takesValue)
            toolkit.setValueName(QStringLiteral("value"));
        parser.addOption(toolkit);
    }

    const QString program = arguments.isEmpty() ? QStringLiteral("quillos") : QFileInfo(arguments.first()).fileName();
    if (!parser.parse(arguments))
        return refuse(program, parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return refuse(program, QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    if (parser.isSet(help))
        return {CommandLine::Action::Answer, usage(program), 0};
    if (parser.isSet(showVersion))
        return {CommandLine::Action::Answer, QStringLiteral("Quillos %1\n").arg(version), 0};
    return {};
}

std::optional<int> answerCommandLine(int argc, char **argv, const QString &version)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = readCommandLine(arguments, version);
    if (line.action == CommandLine::Action::Run)
        return std::nullopt;
    std::fputs(line.output.toLocal8Bit().constData(), line.action == CommandLine::Action::Answer ? stdout : stderr);
    return line.exitStatus;
}
