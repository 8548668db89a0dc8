#include "app/runningprogram.h"

#include "tray/loadnotes.h"

namespace {

// frmmain is made after the start-up merge, which may change the note table it shows.
AppState &startedUp(AppState &state, StoreSync &sync, bool recovered)
{
    state.sync = &sync;
    sync.startUp(recovered);
    return state;
}

} // namespace

RunningProgram::RunningProgram(AppState &state, const QString &stateFolder, bool recovered,
                               const std::function<bool()> &endRequested)
    : sync(state, stateFolder)
    , main(startedUp(state, sync, recovered))
    , windows(state, main)
    , m_loaded(LoadNotes(state, main, endRequested))
{
}

void RunningProgram::followOutside(NoteWindows &follower)
{
    sync.notesLoaded(follower);
    main.loadOverview();
}
