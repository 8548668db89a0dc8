// Times, in process and without a display, what the program does with a store of N notes:
// loading the notes, "save all" (with its look at the store for changes made outside), the
// recovery copy, the write at shut-down, and opening the tray menu with its list of notes.
// The notes are the program's own windows, loaded from the given store as at start-up.
// Prints one JSON object; times are milliseconds.
#include "app/runningprogram.h"
#include "bench/figures.h"
#include "core/appstate.h"
#include "core/lifecycle.h"
#include "core/recovery.h"
#include "core/settings.h"
#include "platform/programstyle.h"
#include "support/fakes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Right-click on the tray icon, as the icon reports it, until the menu's own event loop runs.
double openTrayMenu(frmmain &main)
{
    auto *menu = main.findChild<QMenu *>(QStringLiteral("quillomenu"));
    QElapsedTimer timer;
    double shownAfter = -1;
    QTimer::singleShot(0, menu, [&] {
        if (menu->isVisible())
            shownAfter = msSince(timer);
        menu->close();
    });
    timer.start();
    main.trayCallback(frmmain::TrayClick::Right);
    return shownAfter;
}

// The overview's first opening, as the command opens it, until it is laid out and drawn.
double openOverview(frmmain &main)
{
    QElapsedTimer timer;
    timer.start();
    main.commands().run(Command::ToggleOverview);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const double shownAfter = msSince(timer);
    main.commands().run(Command::ToggleOverview);
    return shownAfter;
}

void printSeries(const char *name, const std::vector<double> &values)
{
    std::printf("\"%s\": {\"median\": %.3f, \"min\": %.3f, \"max\": %.3f, \"runs\": %zu}, ", name, median(values),
                *std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()),
                values.size());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    useProgramStyle();
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_store STORE.ini RUNS\n");
        return 2;
    }
    const int runs = std::max(1, QByteArray(argv[2]).toInt());

    TestState test;
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), test.iniPath)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    test.reopen();
    AppState &state = *test.state;
    LoadSettings(state);
    // As at start-up: nothing that waits for the running program (the alarms' plan) runs yet.
    state.phase = AppState::Phase::Loading;
    QElapsedTimer loading;
    loading.start();
    // As the program keeps it: the store's copies in a state folder of its own.
    RunningProgram program(state, test.dir.filePath(QStringLiteral("state")));
    program.followOutside();
    frmmain &main = program.main;
    QCoreApplication::processEvents();
    const double loaded = msSince(loading);
    state.phase = AppState::Phase::Running;

    // The first opening lays out every item; later ones find the layout made.
    const double firstMenu = openTrayMenu(main);
    const double firstOverview = openOverview(main);
    std::vector<double> saves, copies, menus;
    RecoverySnapshot recovery(state);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!saveAll(state))
            return 1;
        saves.push_back(msSince(timer));
        timer.start();
        if (!recovery.write())
            return 1;
        copies.push_back(msSince(timer));
        menus.push_back(openTrayMenu(main));
    }
    QElapsedTimer timer;
    timer.start();
    main.close();
    const double shutdown = msSince(timer);

    std::printf("{\"notes\": %d, \"load_ms\": %.3f, ", state.notes.liveCount(), loaded);
    printSeries("save_all_ms", saves);
    printSeries("recovery_write_ms", copies);
    printSeries("tray_menu_ms", menus);
    std::printf("\"tray_menu_first_ms\": %.3f, ", firstMenu);
    std::printf("\"overview_first_ms\": %.3f, ", firstOverview);
    std::printf("\"shutdown_write_ms\": %.3f}\n", shutdown);
    return 0;
}
