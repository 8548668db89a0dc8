#pragma once

#include "core/appstate.h"
#include "core/storesync.h"
#include "tray/frmmain.h"
#include "tray/storewindows.h"

#include <QList>
#include <QString>

// The program's machinery over a store, wired in the order start-up wires it: the store is
// merged with what was last written before the main window exists, then the notes are
// loaded into their windows.
class RunningProgram
{
public:
    RunningProgram(AppState &state, const QString &stateFolder);

    // From now on changes made outside are taken over by `follower`, which a benchmark may
    // put between the merge and the notes' windows to see what the merge asks of them.
    void followOutside(NoteWindows &follower);
    void followOutside() { followOutside(windows); }

    StoreSync sync;
    frmmain main;
    StoreWindows windows;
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
