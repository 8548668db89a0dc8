#pragma once

#include "fixture.h"
#include "modalprobe.h"
#include "settings/frmset.h"

#include <memory>

// The running program with some notes and, once opened, the settings dialog shown (not run
// modally, so a test drives it directly).
struct SettingsFixture : Fixture {
    using Fixture::Fixture;

    // What deletion leaves of a note: its hidden window and the flag, and no entry in
    // the tray menu.
    void deleteNote(quillo *note)
    {
        note->deletedflag = true;
        note->setShown(false);
        main->menus().listquillos(note->slot)->setVisible(false);
        kept.push_back(t.state->notes.remove(note->slot));
    }
    std::vector<std::unique_ptr<NoteView>> kept;

    frmset &open()
    {
        dialog = main->settingsDialog();
        dialog->show();
        return *dialog;
    }

    template <class Control> Control *control(const char *name) const
    {
        return dialog->findChild<Control *>(QLatin1String(name));
    }

    Settings &settings() { return t.state->settings; }

    std::unique_ptr<frmset> dialog;
};
