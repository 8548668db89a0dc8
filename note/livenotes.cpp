#include "note/livenotes.h"

#include "core/appstate.h"
#include "note/quillo.h"
#include "platform/topmost.h"
#include "platform/windowflags.h"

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

bool showInOneBurst(const std::vector<quillo *> &notes, const std::function<bool()> &stop)
{
    std::vector<quillo *> mapped;
    bool stopped = false;
    for (quillo *note : notes) {
        stopped = stop && stop();
        if (stopped)
            break;
        if (!note->isVisible()) {
            setLiveWindowFlag(note, Qt::WindowDoesNotAcceptFocus, true);
            mapped.push_back(note);
        }
        note->setShown(true, quillo::Activation::Leave);
        if (note->topme)
            MakeTopmost(note);
    }
    for (quillo *note : mapped)
        setLiveWindowFlag(note, Qt::WindowDoesNotAcceptFocus, false);
    if (stopped)
        return false;
    if (!notes.empty())
        notes.back()->setShown(true);
    return true;
}
