/*
 * Walks the note table by slot to act on live notes, and shows a run of notes whose windows refuse
 * the focus until the run ends. Keeping notes reachable and restoring topmost ones both go through
 * forEachLiveNote. NoteBurst holds plain pointers from show until finish or abandon, so its notes
 * must live that long.
 */
#include "note/livenotes.h"

#include "core/appstate.h"
#include "note/quillo.h"
#include "platform/topmost.h"
#include "platform/windowflags.h"

void retireNote(AppState &state, int slot)
{
    quillo *note = quillo::at(state, slot);
    // The deleted flag must be set before the call; a live note or an empty slot is left alone.
    if (!note || !note->deletedflag)
        return;
    // The window may be deep in its own event handling still (a click on its close button,
    // its menu's "delete"): it goes once that is over.
    static_cast<void>(state.notes.remove(slot).release());
    note->deleteLater();
}

void forEachLiveNote(const AppState &state, const std::function<void(quillo &)> &act)
{
    // Slots count from 1, so the total is itself a slot to visit.
    for (int slot = 1; slot <= state.notes.total(); ++slot) {
        quillo *note = quillo::at(state, slot);
        if (note && !note->deletedflag)
            act(*note);
    }
}

void keepNotesReachable(const AppState &state, const QList<QRect> &areas)
{
    forEachLiveNote(state, [&areas](quillo &note) { note.keepReachable(areas); });
}

void restoreTopmostNotes(const AppState &state)
{
    forEachLiveNote(state, [](quillo &note) {
        if (note.isVisible() && note.topme)
            MakeTopmost(&note);
    });
}

void NoteBurst::show(quillo &note)
{
    if (!note.isVisible()) {
        setLiveWindowFlag(&note, Qt::WindowDoesNotAcceptFocus, true);
        m_refusing.push_back(&note);
    }
    note.setShown(true, quillo::Activation::Leave);
    if (note.topme)
        MakeTopmost(&note);
    m_last = &note;
}

void NoteBurst::finish(quillo::Activation last)
{
    // abandon() clears m_last, so it is copied first; the refusal must be lifted before the note
    // is activated.
    quillo *shownLast = m_last;
    abandon();
    if (shownLast && last == quillo::Activation::Activate)
        shownLast->setShown(true);
}

void NoteBurst::abandon()
{
    for (quillo *note : m_refusing)
        setLiveWindowFlag(note, Qt::WindowDoesNotAcceptFocus, false);
    m_refusing.clear();
    m_last = nullptr;
}
