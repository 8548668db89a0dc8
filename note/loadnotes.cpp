#include "note/loadnotes.h"

#include "core/appstate.h"
#include "core/notestore.h"
#include "core/settingsstore.h"
#include "note/quillo.h"
#include "platform/topmost.h"
#include "tray/frmmain.h"

#include <QAction>
#include <QCoreApplication>

namespace {

quillo &loadNote(AppState &state, frmmain &main, int slot)
{
    const NoteRecord stored = readNote(state.store, slot);
    main.addListEntry(slot);
    auto made = std::make_unique<quillo>(state, main, slot);
    quillo &note = *made;
    state.notes[static_cast<std::size_t>(slot)] = std::move(made);

    note.topme = stored.ontop;
    note.alarmdate = stored.date;
    note.alarmtime = stored.time;
    note.alarmreoccur = stored.reoccur;
    if (!stored.text.isEmpty())
        note.setText(stored.text);
    note.applyFont(state.settings);
    note.hasrung = stored.hasrung;
    note.ringearly = stored.ringearly;
    if (stored.left)
        note.setLeft(*stored.left);
    if (stored.top)
        note.setTop(*stored.top);
    note.applyColors(state.settings);
    if (stored.height)
        note.setHeightTwips(*stored.height);
    note.ioldheight = stored.oldheight;
    if (stored.width)
        note.setWidthTwips(*stored.width);

    if (stored.visible) {
        note.setShown(true);
        if (note.topme)
            MakeTopmost(&note);
    }
    if (stored.text.isEmpty()) {
        main.listquillos(slot)->setText(state.untitledtext);
        note.captstr = state.untitledtext;
        note.setcaption();
    }
    return note;
}

} // namespace

void LoadNotes(AppState &state, frmmain &main)
{
    state.growNoteTable();
    const int count = state.total;
    for (int slot = 1; slot <= count; ++slot) {
        loadNote(state, main, slot);
        // The tray icon already answers clicks while the notes come in.
        QCoreApplication::processEvents();
    }
    if (state.total > 0) {
        main.listquillos(0)->setVisible(false);
        state.activenote = 1;
    }
    state.allhiddenflag = main.allhidden();
    if (state.allhiddenflag)
        main.item("hideall")->setText(main.showalltext);
}
