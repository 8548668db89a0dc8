#include "tray/loadnotes.h"

#include "core/appstate.h"
#include "core/notestore.h"
#include "core/settingsstore.h"
#include "core/texts.h"
#include "note/livenotes.h"
#include "note/quillo.h"
#include "platform/screen.h"
#include "tray/frmmain.h"
#include "tray/traymenus.h"

#include <vector>

namespace {

std::vector<NoteRecord> readNotes(const AppState &state, const QList<int> &positions)
{
    // Keeps the order of the positions, so the record at index 0 belongs to slot 1.
    std::vector<NoteRecord> records;
    records.reserve(static_cast<std::size_t>(positions.size()));
    for (int position : positions)
        records.push_back(readNote(state.store, position));
    return records;
}

} // namespace

void fillNote(quillo &note, const NoteRecord &stored, const AppState &state, const NoteLook &look)
{
    note.topme = stored.ontop;
    note.setOnAllWorkspaces(stored.allworkspaces);
    // Setting a text lays it out anew, which a note that already holds it is spared.
    if (note.text() != stored.text)
        note.setText(stored.text);
    note.setColours(stored.backcolor, stored.forecolor, look);
    note.setAlarm({stored.date, stored.time, stored.ringearly, stored.reoccur, stored.hasrung});
    if (stored.left)
        note.setLeft(*stored.left);
    if (stored.top)
        note.setTop(*stored.top);
    if (stored.height)
        note.setHeightTwips(*stored.height);
    note.ioldheight = stored.oldheight;
    if (stored.width)
        note.setWidthTwips(*stored.width);
    note.keepReachable(screenAreas());
    if (stored.text.isEmpty()) {
        note.captstr = Texts::untitled.in(state.settings.language());
        note.setcaption();
        note.updateoverview();
    }
    note.valuesChanged();
}

bool LoadNotes(AppState &state, frmmain &main, const std::function<bool()> &endRequested)
{
    const auto ending = [&endRequested] { return endRequested && endRequested(); };
    // The notes that are really stored, in their order, become slots 1, 2, 3 …
    const QList<int> positions = storedNotePositions(state.store, state.notes.total());
    if (positions.size() != state.notes.total()) {
        state.notes.setTotal(static_cast<int>(positions.size()));
        main.modifytooltip(state.notes.total()); // it counted notes that are not there
    }
    const std::vector<NoteRecord> records = readNotes(state, positions);
    // The notes hold what was read from now on; the windows can have the room.
    state.store.forgetRead();
    const NoteLook &look = main.noteLook();
    NoteBurst burst;
    for (int slot = 1; slot <= state.notes.total(); ++slot) {
        if (ending()) {
            burst.abandon();
            return false;
        }
        const NoteRecord &stored = records[static_cast<std::size_t>(slot - 1)];
        quillo &note = main.makeNote(slot);
        fillNote(note, stored, state, look);
        if (stored.visible) {
            note.makeBody();
            burst.show(note);
        }
    }
    // The program may start while the user types elsewhere (at login, say).
    burst.finish(quillo::Activation::Leave);
    if (state.notes.total() > 0) {
        main.menus().showPlaceholder(false);
        main.chooseNote(1);
    }
    main.menus().updateHideAll();
    return true;
}
