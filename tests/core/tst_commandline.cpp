/*
 * Checks how the program's arguments are read: whether to start, print an answer, refuse, or hand
 * a command to the copy that is already running. The first table covers the outcomes that stay in
 * this process, with their exit status and output; the second covers the command and text that are
 * handed over. Both tests call the same free function with a program name in front and a made-up
 * version, so no program is started.
 */
#include "core/commandline.h"
#include "support/testmain.h"

#include <QtTest>

using Action = CommandLine::Action;
// Makes the enum known to Qt's meta-type system, which carries the values of the action column.
Q_DECLARE_METATYPE(Action)

class tst_commandline : public QObject
{
    Q_OBJECT
private slots:
    void readCommandLine_data();
    void readCommandLine();
    void commandsForTheRunningCopy_data();
    void commandsForTheRunningCopy();
};

void tst_commandline::readCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program's own path
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QStringList>("printed"); // parts of what is printed

    // Pieces that must all be in the help text; the wording around them and their order are left
    // open.
    const QStringList help{"Usage: quillos", "-h, --help",    "-v, --version",  "--new [TEXT]", "--show-all",
                           "--hide-all",     "--find [TEXT]", "--overview",     "--save-all",   "--settings",
                           "--about",        "--quit",        "--import [PATH]"};
    // An empty list of parts is a demand too: nothing at all may be printed.
    QTest::newRow("nothing") << QStringList{} << Action::Run << 0 << QStringList{};
    QTest::newRow("--help") << QStringList{"--help"} << Action::Answer << 0 << help;
    QTest::newRow("-h") << QStringList{"-h"} << Action::Answer << 0 << help;
    QTest::newRow("--version") << QStringList{"--version"} << Action::Answer << 0 << QStringList{"Quillos 1.2.3\n"};
    QTest::newRow("-v") << QStringList{"-v"} << Action::Answer << 0 << QStringList{"Quillos 1.2.3\n"};

    // The toolkit's own options go on to it, in each of the forms it takes them.
    QTest::newRow("-platform xcb") << QStringList{"-platform", "xcb"} << Action::Run << 0 << QStringList{};
    QTest::newRow("--platform=wayland") << QStringList{"--platform=wayland"} << Action::Run << 0 << QStringList{};
    QTest::newRow("-style and -reverse") << QStringList{"-style", "Fusion", "-reverse"} << Action::Run << 0
                                         << QStringList{};

    const QString tryHelp = "Try 'quillos --help' for more information.";
    // Refusals exit with status 2, unlike help and version, which exit with 0.
    QTest::newRow("unknown option") << QStringList{"--bogus"} << Action::Refuse << 2
                                    << QStringList{"quillos: Unknown option 'bogus'.", tryHelp};
    QTest::newRow("unknown letter") << QStringList{"-x"} << Action::Refuse << 2 << QStringList{"'x'", tryHelp};
    QTest::newRow("an argument") << QStringList{"notes.txt"} << Action::Refuse << 2
                                 << QStringList{"Unexpected argument 'notes.txt'.", tryHelp};
    // The toolkit's option needs a value after it, so alone it is refused here and not passed on.
    QTest::newRow("a value missing") << QStringList{"-platform"} << Action::Refuse << 2 << QStringList{tryHelp};
    QTest::newRow("two commands") << QStringList{"--show-all", "--quit"} << Action::Refuse << 2
                                  << QStringList{"--show-all and --quit cannot go together.", tryHelp};
    QTest::newRow("two texts") << QStringList{"--new", "a", "b"} << Action::Refuse << 2
                               << QStringList{"--new takes one text", tryHelp};
    QTest::newRow("two paths") << QStringList{"--import", "a", "b"} << Action::Refuse << 2
                               << QStringList{"--import takes one file or folder.", tryHelp};
    QTest::newRow("two searches") << QStringList{"--find", "zahn", "arzt"} << Action::Refuse << 2
                                  << QStringList{"--find takes one text", tryHelp};
    // A loose text is accepted with a command that takes one; --show-all takes none, so "a" is
    // reported as unexpected.
    QTest::newRow("a text without --new")
        << QStringList{"--show-all", "a"} << Action::Refuse << 2 << QStringList{"Unexpected argument 'a'.", tryHelp};
    // Help wins over a command: the text is printed and --quit is not handed over. A wrong option,
    // in the next row, wins over help.
    QTest::newRow("help with a command") << QStringList{"--help", "--quit"} << Action::Answer << 0 << help;
    QTest::newRow("help with a wrong option")
        << QStringList{"--help", "--bogus"} << Action::Refuse << 2 << QStringList{"'bogus'"};
}

void tst_commandline::readCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(int, exitStatus);
    QFETCH(QStringList, printed);
    // The leading :: is needed, because the slot has the same name and would hide the free
    // function. The first element stands for the program's path and is not read as an argument.
    const CommandLine line = ::readCommandLine(QStringList{"/usr/local/bin/quillos"} + arguments, "1.2.3");
    QCOMPARE(line.action, action);
    QCOMPARE(line.exitStatus, exitStatus);
    // Each part is searched for by itself; a miss prints the whole output, so the failure shows
    // what came instead.
    for (const QString &part : printed)
        QVERIFY2(line.output.contains(part), qPrintable(line.output));
    if (printed.isEmpty())
        QVERIFY(line.output.isEmpty());
}

void tst_commandline::commandsForTheRunningCopy_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    // Without a text the command still goes out, with an empty one.
    QTest::newRow("--new") << QStringList{"--new"} << "NewNote"
                           << "";
    QTest::newRow("--new TEXT") << QStringList{"--new", "Call Tom"} << "NewNote"
                                << "Call Tom";
    // The text may stand before its option, so the two orders must give the same command.
    QTest::newRow("TEXT --new") << QStringList{"Call Tom", "--new"} << "NewNote"
                                << "Call Tom";
    // After "--" nothing is read as an option, so a text may begin with a dash; without it "-5
    // degrees" would look like option letters.
    QTest::newRow("--new -- -TEXT") << QStringList{"--new", "--", "-5 degrees"} << "NewNote"
                                    << "-5 degrees";
    QTest::newRow("--show-all") << QStringList{"--show-all"} << "ShowAll"
                                << "";
    QTest::newRow("--hide-all") << QStringList{"--hide-all"} << "HideAll"
                                << "";
    QTest::newRow("--overview") << QStringList{"--overview"} << "ToggleOverview"
                                << "";
    QTest::newRow("--find") << QStringList{"--find"} << "FindNotes"
                            << "";
    QTest::newRow("--find TEXT") << QStringList{"--find", "Zahnarzt Montag"} << "FindNotes"
                                 << "Zahnarzt Montag";
    QTest::newRow("--save-all") << QStringList{"--save-all"} << "SaveAll"
                                << "";
    QTest::newRow("--settings") << QStringList{"--settings"} << "Settings"
                                << "";
    QTest::newRow("--about") << QStringList{"--about"} << "About"
                             << "";
    QTest::newRow("--quit") << QStringList{"--quit"} << "Quit"
                            << "";
    // The toolkit's option is passed over together with its value: ":5" must be neither refused as
    // a loose argument nor taken as the command's text.
    QTest::newRow("with a toolkit option") << QStringList{"-display", ":5", "--quit"} << "Quit"
                                           << "";
    QTest::newRow("--import") << QStringList{"--import"} << "Import"
                              << "";
    // A path that is absolute already is handed on as it is; a relative one, in the next row, is
    // completed from the folder this process was started in.
    QTest::newRow("--import /PATH") << QStringList{"--import", "/home/u/.config/xpad"} << "Import"
                                    << "/home/u/.config/xpad";
    // The copy that runs has a folder of its own.
    QTest::newRow("--import PATH") << QStringList{"--import", "notes.json"} << "Import"
                                   << QDir::current().absoluteFilePath("notes.json");
}

void tst_commandline::commandsForTheRunningCopy()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, command);
    QFETCH(QString, text);
    const CommandLine line = ::readCommandLine(QStringList{"quillos"} + arguments, "1.2.3");
    // The action, the status of 0 and the silence are the same for all these rows, so they are
    // checked here and have no columns.
    QCOMPARE(line.action, Action::HandOver);
    QCOMPARE(line.command, command);
    QCOMPARE(line.text, text);
    QCOMPARE(line.exitStatus, 0);
    QVERIFY(line.output.isEmpty());
}

QUILLOS_TEST_GUILESS_MAIN(tst_commandline)
#include "tst_commandline.moc"
