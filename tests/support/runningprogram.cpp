#include "support/runningprogram.h"

#include "tray/loadnotes.h"

namespace {

// frmmain is made after the start-up merge, which may change the note table it shows.
AppState &startedUp(AppState &state, StoreSync &sync)
{
    state.sync = &sync;
    sync.startUp(false);
    return state;
}

} // namespace

RunningProgram::RunningProgram(AppState &state, const QString &stateFolder)
    : sync(state, stateFolder)
    , main(startedUp(state, sync))
    , windows(state, main)
{
    LoadNotes(state, main);
}

void RunningProgram::followOutside(NoteWindows &follower)
{
    sync.notesLoaded(follower);
    main.loadOverview();
}
