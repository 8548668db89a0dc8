// Times, in process and without a display, the overview's search over N notes: each key
// typed into the search until the list shows only what is left, laid out and drawn, and
// the Escape that brings every note back. The notes are the program's own windows, loaded
// from a store as at start-up; one of them holds "Zahnarzt", and "zahn" is typed.
// Prints a table; times are milliseconds, the median of the runs.
#include "app/runningprogram.h"
#include "bench/figures.h"
#include "core/lifecycle.h"
#include "core/notestore.h"
#include "core/settings.h"
#include "core/settingsstore.h"
#include "overview/frmoverview.h"
#include "overview/overviewlist.h"
#include "platform/programstyle.h"
#include "support/fakes.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

const QStringList words = QStringLiteral("call dentist buy milk bread send the invoice before friday meeting "
                                         "with the team review draft parcel post office birthday present "
                                         "Einkauf Äpfel Brötchen Straße Übergabe Geschäft")
                              .split(u' ');
const QString typed = QStringLiteral("zahn");

// The note in the middle is the one looked for.
NoteRecord storedNote(int position, int count)
{
    const bool sought = position == count / 2 + 1;
    return benchNote(position, words,
                     sought ? QStringLiteral("Zahnarzt am Dienstag um 10, Karte mitnehmen") : QString());
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Press {
    double ms = 0;
    // Where the first item left stood before the events ran: the list is to be laid out
    // by then, so that the window's next paint shows it.
    QRect firstAt;
};

// A key on the search box until the list is laid out and drawn again.
Press press(QLineEdit *box, const OverviewList *list, Qt::Key key, char text = 0)
{
    QElapsedTimer timer;
    timer.start();
    if (text)
        QTest::keyClick(box, text);
    else
        QTest::keyClick(box, key);
    const QListWidgetItem *first = list->firstShown();
    const QRect firstAt = first ? list->visualItemRect(first) : QRect();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return {msSince(timer), firstAt};
}

int shownItems(const OverviewList *list)
{
    int shown = 0;
    for (int row = 0; row < list->count(); ++row)
        if (!list->isRowHidden(row))
            ++shown;
    return shown;
}

struct Row {
    int notes = 0;
    double openMs = 0;
    std::vector<std::vector<double>> keys; // by key typed, one value a run
    std::vector<double> clears;
};

std::optional<Row> measure(int count, int runs)
{
    TestState test;
    for (int position = 1; position <= count; ++position)
        writeNote(*test.store, position, storedNote(position, count));
    test.store->save(settingsSection, totalKey, QString::number(count));
    if (!test.store->sync())
        return std::nullopt;
    test.reopen();
    AppState &state = *test.state;
    LoadSettings(state);
    state.phase = AppState::Phase::Loading;
    RunningProgram program(state, test.dir.filePath(QStringLiteral("state")));
    program.followOutside();
    state.phase = AppState::Phase::Running;
    QCoreApplication::processEvents();

    Row row{count, 0, std::vector<std::vector<double>>(std::size_t(typed.size())), {}};
    QElapsedTimer timer;
    timer.start();
    // The first opening makes the window, its items and the texts the search compares.
    program.main.commands().run(Command::FindNotes);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    row.openMs = msSince(timer);
    frmoverview *overview = program.main.overview();
    auto *box = overview->findChild<QLineEdit *>(QStringLiteral("txtSearch"));
    auto *list = overview->findChild<OverviewList *>(QStringLiteral("ListView1"));
    for (int run = 0; run < runs; ++run) {
        QRect firstAt;
        for (qsizetype i = 0; i < typed.size(); ++i) {
            const Press key = press(box, list, Qt::Key_unknown, typed.at(i).toLatin1());
            row.keys[std::size_t(i)].push_back(key.ms);
            firstAt = key.firstAt;
        }
        QListWidgetItem *found = list->firstShown();
        // Laid out again, the one note left stands first, and did before the events ran.
        if (shownItems(list) != 1 || !found->text().startsWith(QLatin1String("Zahnarzt"))
            || list->visualItemRect(found) != firstAt || firstAt.top() > list->spacing() + 2) {
            std::fprintf(stderr, "\"%s\" left %d notes, not the one with \"Zahnarzt\" first\n", qPrintable(typed),
                         shownItems(list));
            return std::nullopt;
        }
        row.clears.push_back(press(box, list, Qt::Key_Escape).ms);
        if (shownItems(list) != count)
            return std::nullopt;
        box->setFocus();
    }
    return row;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    useProgramStyle();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The overview's search, key by key, over N notes."));
    parser.addHelpOption();
    const QCommandLineOption sizes(QStringLiteral("sizes"), QStringLiteral("Store sizes."), QStringLiteral("N,..."),
                                   QStringLiteral("200,1000,5000"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Runs for each size."), QStringLiteral("R"),
                                  QStringLiteral("9"));
    parser.addOptions({sizes, runs});
    parser.process(app);

    std::printf("%7s %10s", "notes", "open");
    for (const QChar key : typed)
        std::printf(" %9c", key.toLatin1());
    std::printf(" %9s\n", "Escape");
    for (const int count : numbers(parser.value(sizes))) {
        const std::optional<Row> row = measure(count, std::max(1, parser.value(runs).toInt()));
        if (!row)
            return 1;
        std::printf("%7d %10.1f", row->notes, row->openMs);
        for (const std::vector<double> &key : row->keys)
            std::printf(" %9.2f", median(key));
        std::printf(" %9.2f\n", median(row->clears));
        std::fflush(stdout);
    }
    return 0;
}
