#include "note/livenotes.h"

#include "core/appstate.h"
#include "note/quillo.h"
#include "platform/topmost.h"

void forEachLiveNote(const AppState &state, const std::function<void(quillo &)> &act)
{
    for (int slot = 1; slot <= state.total; ++slot) {
        quillo *note = quillo::at(state, slot);
        if (note && !note->deletedflag)
            act(*note);
    }
}

void restoreTopmostNotes(const AppState &state)
{
    forEachLiveNote(state, [](quillo &note) {
        if (note.isVisible() && note.topme)
            MakeTopmost(&note);
    });
}
