#pragma once

#include "core/appstate.h"
#include "core/storesync.h"
#include "tray/frmmain.h"
#include "tray/storewindows.h"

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
