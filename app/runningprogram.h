#pragma once

#include "core/appstate.h"
#include "core/storesync.h"
#include "tray/frmmain.h"
#include "tray/storewindows.h"

#include <QList>
#include <QString>
#include <functional>

// The program's machinery over a store, wired in the order of every start, the program's,
// the tests' and the benchmarks' alike: the store is merged with what was last written (or
// with the recovery copy taken) before the main window exists, then the notes are loaded
// into their windows, and only then are changes made outside followed.
class RunningProgram
{
public:
    // Loading stops when endRequested says so (asked between notes): nothing has changed
    // then, and the program is to end at once.
    RunningProgram(AppState &state, const QString &stateFolder, bool recovered = false,
                   const std::function<bool()> &endRequested = {});

    // Every note was loaded.
    bool loaded() const { return m_loaded; }
    // From now on changes made outside are taken over by `follower`, which a benchmark may
    // put between the merge and the notes' windows to see what the merge asks of them.
    void followOutside(NoteWindows &follower);
    void followOutside() { followOutside(windows); }

    StoreSync sync;
    frmmain main;
    StoreWindows windows;

private:
    bool m_loaded = false;
};

// Between the merge and the windows: notes which windows the merge asks to take over a
// record, and passes everything on.
class CountingWindows final : public NoteWindows
{
public:
    explicit CountingWindows(NoteWindows &windows)
        : m_windows(windows)
    {
    }
    void takeOver(int slot, const NoteRecord &record) override
    {
        takenOver.append(slot);
        m_windows.takeOver(slot, record);
    }
    void remove(int slot) override { m_windows.remove(slot); }
    int add(const NoteRecord &record) override { return m_windows.add(record); }
    void tell(const QString &message) override { m_windows.tell(message); }

    QList<int> takenOver;

private:
    NoteWindows &m_windows;
};
