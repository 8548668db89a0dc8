#pragma once

#include "core/settings.h"
#include "note/notetext.h"
#include "note/quillo.h"
#include "support/fakes.h"
#include "tray/frmmain.h"
#include "tray/traymenus.h"

#include <memory>

// A running program: settings read from an empty store, in the given language, and the main
// window up, without notes. A test that sets up the store or the settings first, as the
// window reads them, starts the window itself.
struct Fixture {
    enum class Start { Now, Later };

    explicit Fixture(Language language = Language::English, Start start = Start::Now)
    {
        LoadSettings(*t.state);
        t.state->settings.setLanguage(language);
        if (start == Start::Now)
            startMain();
    }
    void startMain() { main = std::make_unique<frmmain>(*t.state); }

    // A note as the tray's "new" makes it, with a text if one is given.
    quillo *newNote(const QString &text = {})
    {
        main->addnewquillo();
        quillo *made = quillo::at(*t.state, t.state->notes.total());
        if (!text.isNull())
            made->setText(text);
        return made;
    }

    TestState t;
    std::unique_ptr<frmmain> main;
};

inline NoteText *textOf(quillo *note)
{
    return note->findChild<NoteText *>("txtquillo");
}
