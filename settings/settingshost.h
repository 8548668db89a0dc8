#pragma once

#include <QtGlobal>

// What the settings dialog tells the rest of the program while the user works in it.
// The dialog changes the settings themselves; the windows that show them follow here.
class SettingsHost
{
public:
    virtual ~SettingsHost() = default;
    // The dialog opens: whatever it may relabel outside itself is remembered for Cancel.
    virtual void settingsOpened() = 0;
    // A language was picked in the dialog (also once as it opens).
    virtual void languageSwitched(Language language) = 0;
    // The colours or the font of the notes changed, or went back on Cancel.
    virtual void notesLookChanged() = 0;
    // The dialog closes with OK (confirmed) or Cancel.
    virtual void settingsClosed(bool confirmed) = 0;
};
