#pragma once

#include "core/settings.h"
#include "note/notetext.h"
#include "note/quillo.h"
#include "support/fakes.h"
#include "tray/frmmain.h"
#include "tray/traymenus.h"

#include <memory>

// A running program without notes: settings read from an empty store, the main window up.
struct Fixture {
    Fixture()
    {
        LoadSettings(*t.state);
        main = std::make_unique<frmmain>(*t.state);
    }
    quillo *newNote()
    {
        main->addnewquillo();
        return quillo::at(*t.state, t.state->total);
    }
    TestState t;
    std::unique_ptr<frmmain> main;
};

inline NoteText *textOf(quillo *note)
{
    return note->findChild<NoteText *>("txtquillo");
}
