#include "tray/storewindows.h"

#include "core/appstate.h"
#include "note/quillo.h"
#include "tray/frmmain.h"
#include "tray/loadnotes.h"

StoreWindows::StoreWindows(AppState &state, frmmain &main)
    : m_state(state)
    , m_main(main)
{
}

void StoreWindows::takeOver(int slot, const NoteRecord &record)
{
    quillo *note = quillo::live(m_state, slot);
    // A note that already shows the record is left alone: filling it again would lay its
    // text out and repaint it for nothing.
    if (!note || sameContent(m_state.notes.live(slot)->record, record))
        return;
    fillNote(*note, record, m_state, m_main.noteLook());
    if (note->isVisible() != record.visible)
        note->setShown(record.visible, quillo::Activation::Leave);
}

void StoreWindows::remove(int slot)
{
    if (quillo *note = quillo::live(m_state, slot))
        note->discard();
}

int StoreWindows::add(const NoteRecord &record)
{
    return m_main.addStoredNote(record);
}

void StoreWindows::tell(const QString &message)
{
    m_main.showTrayMessage(message);
}
