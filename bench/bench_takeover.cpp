// Times, in process and without a display, how the running program takes over a store that
// another machine changed: N notes, written once by the program (so with identities and
// stamps), then the store replaced by rename with a copy in which k notes have a new text
// and a new stamp. Timed is the merge and the event processing until the windows show the
// new texts, and apart the part until the merge returns; counted is how many windows the
// merge asked to take over a record, each one to be filled anew unless it shows that record
// already. Prints a table; times are milliseconds, the median of the runs.
#include "app/runningprogram.h"
#include "bench/figures.h"
#include "core/lifecycle.h"
#include "core/notestore.h"
#include "core/settings.h"
#include "core/settingsstore.h"
#include "note/quillo.h"
#include "platform/programstyle.h"
#include "support/fakes.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace {

const QStringList words = QStringLiteral("call dentist buy milk bread send the invoice before friday meeting "
                                         "with the team review draft parcel post office birthday present")
                              .split(u' ');

NoteRecord storedNote(int position)
{
    return benchNote(position, words);
}

void writeStore(SettingsStore &store, int count)
{
    for (int position = 1; position <= count; ++position)
        writeNote(store, position, storedNote(position));
    store.save(settingsSection, totalKey, QString::number(count));
}

// The shown notes to change, spread over the store.
std::vector<int> changedSlots(int count, int changes)
{
    std::vector<int> changed;
    for (int i = 0; i < changes; ++i) {
        int slot = 1 + i * count / changes;
        while (!storedNote(slot).visible)
            ++slot;
        changed.push_back(slot);
    }
    return changed;
}

// Another machine running the program writes the store with new texts in `changed`, stamped
// now, into a file beside it, and renames it over the store as a sync tool does.
bool replaceFromOutside(TestState &test, const std::vector<int> &changed, const QString &suffix)
{
    const QString other = test.dir.filePath(QStringLiteral(".quillo32.ini.%1.tmp").arg(suffix));
    if (!QFile::copy(test.iniPath, other))
        return false;
    {
        SettingsStore laptop(other);
        NoteSet set = readNoteSet(laptop);
        for (int slot : changed) {
            StoredNote &note = set.notes[std::size_t(slot - 1)];
            note.history.prepend(note.version());
            note.record.text += QStringLiteral(" (%1)").arg(suffix);
            note.stamp = test.clock.now();
            writeNote(laptop, slot, note.record);
        }
        labelNotes(laptop, set);
        if (!laptop.sync())
            return false;
    }
    return QFile::remove(test.iniPath) && QFile::rename(other, test.iniPath);
}

bool showsSuffix(const AppState &state, const std::vector<int> &changed, const QString &suffix)
{
    return std::all_of(changed.begin(), changed.end(), [&](int slot) {
        const quillo *note = quillo::live(state, slot);
        return note && note->text().endsWith(QStringLiteral(" (%1)").arg(suffix));
    });
}

// Lets the events run for a while: the store's watcher reports the rename and, once the
// store has settled, looks at it again and finds it merged.
void idle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Lets the events run until none is left: the windows' start (every window shown is
// activated, and the toolkit tells each activation to every window) takes seconds at
// 5000 notes on a busy machine, which the first change must not be timed with.
void settle()
{
    for (int quiet = 0; quiet < 5;) {
        QElapsedTimer round;
        round.start();
        QCoreApplication::processEvents();
        quiet = round.nsecsElapsed() < 1000000 ? quiet + 1 : 0;
        idle(20);
    }
}

// What one change outside cost: the time in all, the part of it until the merge returned,
// and the windows the merge asked to take over.
struct TakeOver {
    double ms = 0;
    double mergeMs = 0;
    int asked = 0;
};

// The store replaced from outside with k notes changed, until the windows show them.
std::optional<TakeOver> takeOver(TestState &test, RunningProgram &program, CountingWindows &counted,
                                 const std::vector<int> &changed, const QString &suffix)
{
    test.clock.time = test.clock.time.addSecs(60);
    if (!replaceFromOutside(test, changed, suffix))
        return std::nullopt;
    counted.takenOver.clear();
    QElapsedTimer timer;
    timer.start();
    program.sync.mergeOutside();
    const double merged = double(timer.nsecsElapsed()) / 1e6;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const TakeOver cost{double(timer.nsecsElapsed()) / 1e6, merged, int(counted.takenOver.size())};
    if (!showsSuffix(*test.state, changed, suffix)) {
        std::fprintf(stderr, "the windows do not show the change %s\n", qPrintable(suffix));
        return std::nullopt;
    }
    idle(400);
    return cost;
}

// An earlier run of the program over the store: it writes the notes once, with their
// identities and stamps and in whole pixels of this screen, and ends.
bool runEarlier(TestState &test, const QString &stateFolder)
{
    AppState &state = *test.state;
    LoadSettings(state);
    state.phase = AppState::Phase::Loading;
    RunningProgram earlier(state, stateFolder);
    earlier.followOutside();
    state.phase = AppState::Phase::Running;
    settle();
    return saveAll(state);
}

// A program started over a store of `count` notes, which it then writes once (so that the
// notes have their identities and stamps in it); the first change outside, and the next
// one after another save, as a "save all" or the save at a note's change makes it. With
// `earlier`, the store is one the program wrote in an earlier run, as at every start but
// the first.
std::optional<std::pair<TakeOver, TakeOver>> firstAndNext(int count, int changes, bool earlier)
{
    TestState test;
    writeStore(*test.store, count);
    if (!test.store->sync())
        return std::nullopt;
    test.reopen();
    const QString stateFolder = test.dir.filePath(QStringLiteral("state"));
    if (earlier && !runEarlier(test, stateFolder))
        return std::nullopt;
    if (earlier)
        test.reopen();
    AppState &state = *test.state;
    LoadSettings(state);
    state.phase = AppState::Phase::Loading;
    RunningProgram program(state, stateFolder);
    CountingWindows counted(program.windows);
    program.followOutside(counted);
    state.phase = AppState::Phase::Running;
    // The windows come up, are drawn and activated before anything changes outside.
    settle();
    const std::vector<int> changed = changedSlots(count, changes);
    if (!saveAll(state))
        return std::nullopt;
    const auto first = takeOver(test, program, counted, changed, QStringLiteral("first"));
    if (!first || !saveAll(state))
        return std::nullopt;
    const auto next = takeOver(test, program, counted, changed, QStringLiteral("next"));
    if (!next)
        return std::nullopt;
    return std::pair(*first, *next);
}

template <typename Field> double medianOf(const std::vector<TakeOver> &runs, Field field)
{
    std::vector<double> values;
    for (const TakeOver &run : runs)
        values.push_back(double(run.*field));
    return median(values);
}

struct Row {
    int notes = 0;
    int changes = 0;
    std::vector<TakeOver> first, next;

    void print() const
    {
        std::printf("%7d %7d", notes, changes);
        for (const auto *runs : {&first, &next})
            std::printf(" %12.1f %12.1f %12.0f", medianOf(*runs, &TakeOver::ms), medianOf(*runs, &TakeOver::mergeMs),
                        medianOf(*runs, &TakeOver::asked));
        std::printf("\n");
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    useProgramStyle();
    QCommandLineParser options;
    options.addOptions({{"sizes", "Numbers of notes.", "N,…", "200,1000,5000"},
                        {"changes", "Numbers of notes changed outside.", "k,…", "1,10"},
                        {"runs", "Runs of each.", "RUNS", "3"},
                        {"earlier-run", "The store written by an earlier run of the program on this screen."}});
    options.process(app);
    const int runs = std::max(1, options.value("runs").toInt());

    std::printf("%7s %7s %12s %12s %12s %12s %12s %12s\n", "notes", "changed", "first_ms", "first_merge", "first_asked",
                "next_ms", "next_merge", "next_asked");
    for (int count : numbers(options.value("sizes"))) {
        for (int changes : numbers(options.value("changes"))) {
            Row row{count, changes, {}, {}};
            for (int run = 0; run < runs; ++run) {
                const auto cost = firstAndNext(count, changes, options.isSet("earlier-run"));
                if (!cost)
                    return 1;
                row.first.push_back(cost->first);
                row.next.push_back(cost->second);
            }
            row.print();
            std::fflush(stdout);
        }
    }
    return 0;
}
