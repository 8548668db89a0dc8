// The main window's side of the settings dialog: the windows outside the dialog follow
// what the user picks in it.

#include "core/appstate.h"
#include "core/texts.h"
#include "note/livenotes.h"
#include "note/quillo.h"
#include "overview/frmoverview.h"
#include "settings/frmset.h"
#include "tray/frmmain.h"
#include "tray/traymenus.h"

#include <QAction>

std::unique_ptr<frmset> frmmain::settingsDialog()
{
    return std::make_unique<frmset>(m_state, *this);
}

void frmmain::settingsOpened()
{
    m_overviewTextsBeforeSettings = m_overview ? m_overview->texts() : m_overviewTexts;
}

void frmmain::languageSwitched(Language language)
{
    followLanguage(language);
    if (m_overview)
        m_overview->setTexts(switchedOverviewTexts(language));
    else
        m_overviewTexts = switchedOverviewTexts(language);
}

// Everything that shows a text speaks the language picked at once: the menus, the
// untitled captions, the overview's items and the toolkit's own texts. A user who hears
// or reads the program in a language must not meet words of the other one.
void frmmain::followLanguage(Language language)
{
    m_toolkitTexts.follow(language);
    loadlanguagedetails();
    if (m_overviewAllowed)
        m_menus->labelOverviewItem(language);
    if (m_overview)
        m_overview->describeItemsIn(language);
    relabelUntitledNotes();
}

void frmmain::notesLookChanged()
{
    const NoteLook &look = noteLook();
    forEachLiveNote(m_state, [this, &look](quillo &note) {
        note.applyLook(look);
        if (m_overview)
            m_overview->setItemColour(note.slot, overviewColour(note.slot));
    });
}

void frmmain::settingsClosed(bool confirmed)
{
    if (confirmed) {
        m_menus->offerShowAll(m_state.allhiddenflag);
    } else {
        followLanguage(m_state.settings.language());
        if (!m_overview)
            m_overviewTexts = m_overviewTextsBeforeSettings;
        else if (m_overviewTextsBeforeSettings)
            m_overview->setTexts(*m_overviewTextsBeforeSettings);
    }
    // The dialog was on top while it was open, which pushed kept-on-top notes down.
    restoreTopmostNotes(m_state);
}

// Notes with text keep their captions until their text changes; empty ones follow the
// language now.
void frmmain::relabelUntitledNotes()
{
    const QString untitled = Texts::untitled.in(m_state.settings.language());
    forEachLiveNote(m_state, [this, &untitled](quillo &note) {
        if (!note.text().isEmpty())
            return;
        note.printCaption(untitled);
        noteCaptionChanged(note.slot, untitled);
    });
}
