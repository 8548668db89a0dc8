/*
 * Rebuilds the note windows from the store. LoadNotes() first settles which stored positions hold
 * a note and brings the total and the table in line with them; then loadNote() makes one window
 * per slot and applies its record, and last the hide-all entry is matched to what is shown. The
 * table must have its slots before a note is put into one.
 */
#include "note/loadnotes.h"

#include "core/appstate.h"
#include "core/notestore.h"
#include "core/screenplace.h"
#include "core/settingsstore.h"
#include "note/quillo.h"
#include "platform/screen.h"
#include "platform/topmost.h"
#include "tray/frmmain.h"

#include <QAction>
#include <QCoreApplication>

namespace {

quillo &loadNote(AppState &state, frmmain &main, int slot, int position)
{
    const NoteRecord stored = readNote(state.store, position);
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
    // A place or size missing from the record leaves what the new note already has.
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
    // Works on the stored place and size together, so both are applied first; it comes before the
    // note is shown, so that the note is not seen to jump.
    note.move(placeOnScreens(note.geometry(), screenGeometries()));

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
    // The notes that are really stored, in their order, become slots 1, 2, 3 …
    const QList<int> positions = storedNotePositions(state.store, state.total);
    // With 4 notes counted but only 3 found, the total becomes 3 and slot 3 takes the third
    // position found, whatever its number.
    if (positions.size() != state.total) {
        state.total = static_cast<int>(positions.size());
        main.modifytooltip(state.total); // it counted notes that are not there
    }
    state.growNoteTable();
    for (int slot = 1; slot <= state.total; ++slot) {
        loadNote(state, main, slot, positions.at(slot - 1));
        // The tray icon already answers clicks while the notes come in.
        QCoreApplication::processEvents();
    }
    if (state.total > 0) {
        main.listquillos(0)->setVisible(false);
        state.activenote = 1;
    }
    // Asked after the loop, when each note has been shown or left hidden.
    state.allhiddenflag = main.allhidden();
    if (state.allhiddenflag)
        main.item("hideall")->setText(main.showalltext);
}
