#include "app/startup.h"

#include "about/frmwelcome.h"
#include "core/appstate.h"
#include "core/clock.h"
#include "core/lifecycle.h"
#include "core/programicon.h"
#include "core/questiontexts.h"
#include "core/recovery.h"
#include "core/settings.h"
#include "core/settingsstore.h"
#include "note/loadnotes.h"
#include "platform/messagebox.h"
#include "platform/qtsound.h"
#include "platform/shutdownsignals.h"
#include "tray/frmmain.h"

#include <QApplication>
#include <QPointer>

namespace {

void refuseSecondCopy(AppState &state)
{
    state.questions.ask(alreadyRunningMessage(state.settings.language));
}

} // namespace

int Main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillos"));
    QApplication::setWindowIcon(programIcon());
    // Notes, dialogs and the overview come and go; only "Exit" or the session ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    SettingsStore store;
    SystemClock clock;
    MessageBoxQuestions questions;
    QtSound sound;
    AppState state(store, clock, questions, sound);

    // Told to end before the main window exists, there is nothing to save yet.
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

    {
        frmwelcome splash(state);
        QObject::connect(&endingSignals, &ShutdownSignals::received, &splash, &QDialog::reject);
        splash.exec();
    }
    if (endedEarly)
        return 0;

    SingleInstance instance;
    if (!instance.acquire()) {
        refuseSecondCopy(state);
        return 1;
    }

    state.starting = true;
    writeProgramPath(state);
    RecoverySnapshot recovery(state);
    state.recovery = &recovery;
    const bool recovered = recovery.restore();
    if (recovered)
        LoadSettings(state);
    state.wavedevices = state.sound.waveDeviceCount();

    frmmain main(state);
    mainWindow = &main;
    // Logging off or shutting the machine down saves like "Exit" does.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &main, &QWidget::close);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &main, &QWidget::close);
    LoadNotes(state, main);
    main.loadOverview();
    if (recovered)
        main.showTrayMessage(recoveredMessage(state.settings.language));

    state.starting = false;
    return QApplication::exec();
}
