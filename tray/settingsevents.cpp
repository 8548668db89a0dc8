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
    m_menus->keepLabels();
    m_overviewTextsBeforeSettings = m_overview ? m_overview->texts() : m_overviewTexts;
}

void frmmain::languageSwitched(Language language)
{
    m_toolkitTexts.follow(language);
    m_menus->previewLanguage(language);
    if (m_overview)
        m_overview->setTexts(switchedOverviewTexts(language));
    else
        m_overviewTexts = switchedOverviewTexts(language);
}

void frmmain::notesLookChanged()
{
    const NoteLook &look = noteLook();
    forEachLiveNote(m_state, [&look](quillo &note) { note.applyLook(look); });
}

void frmmain::settingsClosed(bool confirmed)
{
    if (confirmed) {
        loadlanguagedetails();
        relabelUntitledNotes();
        m_menus->offerShowAll(m_state.allhiddenflag);
    } else {
        m_toolkitTexts.follow(m_state.settings.language());
        m_menus->restoreLabels();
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
