#include "app/startup.h"

#include "about/buildinfo.h"
#include "about/frmwelcome.h"
#include "app/handover.h"
#include "app/runningprogram.h"
#include "core/appstate.h"
#include "core/clock.h"
#include "core/commandline.h"
#include "core/lifecycle.h"
#include "core/loginstart.h"
#include "core/questiontexts.h"
#include "core/recovery.h"
#include "core/settings.h"
#include "core/settingsstore.h"
#include "platform/cursorblink.h"
#include "platform/messagebox.h"
#include "platform/pictures.h"
#include "platform/programstyle.h"
#include "platform/qtsound.h"
#include "platform/sessionrestart.h"
#include "platform/shutdownsignals.h"
#include "platform/soundloader.h"
#include "platform/windowsystem.h"
#include "tray/commandbus.h"
#include "tray/commands.h"
#include "tray/frmmain.h"
#include "tray/notray.h"
#include "tray/wayback.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace {

// A copy that is starting takes the lock before its splash, and commands once the splash
// has closed (after six seconds at most), its notes are loaded and it has waited for a
// late tray (five seconds at most).
constexpr std::chrono::seconds startingCopy(20);

void refuseSecondCopy(AppState &state)
{
    state.questions.ask(alreadyRunningMessage(state.settings.language()));
}

int tellFailure(const QString &why)
{
    std::fprintf(stderr, "quillos: %s\n", qPrintable(why));
    return 1;
}

// The exit status of a command handed over: none when no copy took it or refused it.
std::optional<int> statusOf(const HandOver &handed)
{
    switch (handed.outcome) {
    case HandOver::Outcome::Done:
        if (!handed.answer.isEmpty())
            std::printf("%s\n", qPrintable(handed.answer));
        return 0;
    case HandOver::Outcome::Failed:
        return tellFailure(handed.why);
    case HandOver::Outcome::NoneRunning:
    case HandOver::Outcome::NoBus:
        break;
    }
    return std::nullopt;
}

// Hands a command of the command line to the copy that runs. Returns the exit status when
// that is all there is to do; none when this copy is to start and carry it out itself.
std::optional<int> handToRunningCopy(int argc, char **argv, const CommandLine &line)
{
    // The bus needs an application object, but no display.
    QCoreApplication app(argc, argv);
    HandOver handed = handOver(line);
    // A copy that holds the lock is still starting, and takes commands soon.
    if (handed.outcome == HandOver::Outcome::NoneRunning && SingleInstance().takenByAnyone())
        handed = handOver(line, startingCopy);
    if (const std::optional<int> status = statusOf(handed))
        return status;
    if (line.command == QLatin1String(newNoteCommand) || line.command == QLatin1String(importCommand))
        return std::nullopt;
    return tellFailure(QStringLiteral("Quillos is not running."));
}

// The first start's message waits for the desktop to have told a screen reader of the
// splash gone and the notes come: shown at once, it was announced as the splash's window,
// without its text.
constexpr std::chrono::milliseconds firstStartPause(700);

} // namespace

int Main(int argc, char **argv)
{
    // Before anything needs a display.
    const CommandLine line = readCommandLine(argc, argv, QStringLiteral(QUILLOS_VERSION));
    if (const std::optional<int> status = answerCommandLine(line))
        return *status;
    const bool handingOver = line.action == CommandLine::Action::HandOver;
    if (handingOver)
        if (const std::optional<int> status = handToRunningCopy(argc, argv, line))
            return *status;
    preferX11WhereReachable();
    followDesktopScale();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillos"));
    QApplication::setWindowIcon(programIcon());
    useProgramStyle();
    // Notes, dialogs and the overview come and go; only "Exit" or the session ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    keepOutOfSavedSessions();
    // A session saved by an earlier version restarts the program beside its autostart
    // entry: the copy that entry starts is the one that runs, and this one leaves before it
    // takes the lock from it.
    const bool restoredBySession = restartedBySession();
    if (restoredBySession && startsAtLogin())
        return 0;

    SettingsStore store;
    SystemClock clock;
    MessageBoxQuestions questions;
    QtSound sound(loadSoundOutput);
    AppState state(store, clock, questions, sound);

    // Told to end (a signal, the end of the session) before the main window exists, there
    // is nothing to save yet.
    ShutdownSignals endingSignals;
    QPointer<frmmain> mainWindow;
    bool endedEarly = false;
    QObject::connect(&endingSignals, &ShutdownSignals::received, [&] {
        if (mainWindow)
            mainWindow->close();
        else
            endedEarly = true;
    });

    LoadSettings(state);

    // Taken before the splash, so that a command given while it shows waits for this copy;
    // a second copy still says so only once its own splash has gone.
    SingleInstance instance;
    const bool onlyCopy = instance.acquire();
    // Nobody asked for this copy: it leaves without a word.
    if (!onlyCopy && restoredBySession)
        return 0;
    {
        frmwelcome splash(state);
        QObject::connect(&endingSignals, &ShutdownSignals::received, &splash, &QDialog::reject);
        splash.exec();
    }
    if (endedEarly)
        return 0;

    if (!onlyCopy) {
        // Another copy started at the same time, and takes the command once it has started.
        if (handingOver)
            if (const std::optional<int> status = statusOf(handOver(line, startingCopy)))
                return *status;
        refuseSecondCopy(state);
        return 1;
    }
    if (!storeReadableOrTell(state))
        return 1;

    state.phase = AppState::Phase::Loading;
    const bool firstRun = firstStart(state.store);
    // The desktop's language is the one its menus are in, which may differ from its dates';
    // the program's path is written next, and with it the store.
    if (firstRun)
        takeDesktopLanguage(state, QLocale(QLocale::system().uiLanguages().value(0)));
    writeProgramPath(state);
    RecoverySnapshot recovery(state);
    state.recovery = &recovery;
    const bool recovered = recovery.restore();
    if (recovered)
        LoadSettings(state);
    // A store replaced behind the program's back (by a sync tool, while it was not running)
    // is merged with what it last wrote before any note is shown. Told to end while the
    // notes come in, the program ends at once: nothing has changed yet and nothing was
    // written, so the store (and a recovery copy, if one was taken) still holds every note.
    CursorBlink cursorBlink(nullptr);
    RunningProgram program(state, StoreSync::defaultStateFolder(), recovered,
                           [&endingSignals] { return endingSignals.pending(); });
    frmmain &main = program.main;
    mainWindow = &main;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &main, &QWidget::close);
    if (!program.loaded())
        return 0;
    program.followOutside();
    standInForMissingTray(state, main, std::chrono::seconds(5));
    if (recovered)
        main.showTrayMessage(recoveredMessage(state.settings.language()));
    // Without a tray the overview stands in, and the message that says so explains it.
    // A window of its own, not the tray's balloon, which screen readers do not read; it
    // opens once the program runs, so nothing waits for it to be answered.
    else if (firstRun && main.trayAvailable())
        QTimer::singleShot(firstStartPause, &main, [&state, &main] {
            state.questions.ask(firstStartMessage(state.settings.language(), main.iconClick()));
            main.commands().offerImport();
        });

    state.phase = AppState::Phase::Running;
    main.planAlarms();
    main.wayback().startBackups();
    CommandBus bus(state, main.commands());
    bus.publish();
    // Started to make a note, or to import, because none ran.
    if (handingOver && line.command == QLatin1String(importCommand)) {
        std::printf("%s\n", qPrintable(main.commands().importFromOutside(line.text)));
        std::fflush(stdout);
    } else if (handingOver) {
        main.commands().run(Command::NewNote, {.text = line.text});
    }
    return QApplication::exec();
}
