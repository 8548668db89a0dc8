#include "core/appstate.h"
#include "core/convert.h"
#include "core/questiontexts.h"
#include "note/quillo.h"
#include "overview/frmoverview.h"
#include "tray/frmmain.h"

#include <QAction>

// A deleted note keeps its slot, window and text until the program ends; it only leaves
// the screen and the lists, and the next save leaves it out.
void quillo::unloadquillo()
{
    const Settings &settings = m_state.settings;
    if (textToBoolean(settings.confirmdelete).value_or(true)
        && m_state.questions.ask(deleteQuestion(settings.language, captstr)) != Answer::Yes)
        return;
    deletedflag = true;
    setShown(false);
    ++m_state.deletedcount;
    m_main.modifytooltip(m_state.liveCount());
    if (m_state.liveCount() == 0)
        m_main.listquillos(0)->setVisible(true);
    if (frmoverview *overview = m_main.overview())
        overview->removeItem(slot);
    m_main.removeListEntry(slot);
}
