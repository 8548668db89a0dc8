#include "core/appstate.h"
#include "core/questiontexts.h"
#include "note/noteevents.h"
#include "note/quillo.h"

// A deleted note leaves the screen and the lists, and whoever keeps the note table counts it
// and lets its window go; its slot number is never given to another note, and the next save leaves it out.
void quillo::unloadquillo()
{
    if (deletedflag)
        return;
    const Settings &settings = m_state.settings;
    if (settings.confirmDelete() && m_state.questions.ask(deleteQuestion(settings.language(), captstr)) != Answer::Yes)
        return;
    discard();
}

void quillo::discard()
{
    if (deletedflag)
        return;
    deletedflag = true;
    setShown(false);
    emit m_events.deleted(slot);
}
