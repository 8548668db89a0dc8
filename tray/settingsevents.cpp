// The main window's side of the settings dialog: the windows outside the dialog follow
// what the user picks in it.

#include "core/appstate.h"
#include "core/stringtable.h"
#include "note/livenotes.h"
#include "note/quillo.h"
#include "overview/frmoverview.h"
#include "settings/frmset.h"
#include "tray/frmmain.h"

#include <QAction>

std::unique_ptr<frmset> frmmain::settingsDialog()
{
    return std::make_unique<frmset>(m_state, *this);
}

void frmmain::settingsOpened()
{
    m_textsBeforeSettings = {m_items.showoverview->text(), m_items.savequilloas->text(),
                             m_overview ? m_overview->texts() : OverviewTexts{}};
}

void frmmain::languageSwitched(qint16 language)
{
    m_toolkitTexts.follow(language);
    m_items.showoverview->setText(pickText(language, 301, 300));
    m_items.savequilloas->setText(pickText(language, 271, 270));
    if (m_overview)
        m_overview->setTexts(switchedOverviewTexts(language));
}

void frmmain::notesLookChanged()
{
    forEachLiveNote(m_state, [this](quillo &note) {
        note.applyColors(m_state.settings);
        note.applyFont(m_state.settings);
    });
}

void frmmain::settingsClosed(bool confirmed)
{
    if (confirmed) {
        loadlanguagedetails();
        relabelUntitledNotes();
        m_items.hideall->setText(m_state.allhiddenflag ? showalltext : hidealltext);
    } else {
        m_toolkitTexts.follow(m_state.settings.language);
        m_items.showoverview->setText(m_textsBeforeSettings.showoverview);
        m_items.savequilloas->setText(m_textsBeforeSettings.savequilloas);
        if (m_overview)
            m_overview->setTexts(m_textsBeforeSettings.overview);
    }
    // The dialog was on top while it was open, which pushed kept-on-top notes down.
    restoreTopmostNotes(m_state);
}

// Notes with text keep their captions until their text changes; empty ones follow the
// language now.
void frmmain::relabelUntitledNotes()
{
    const QString &untitled = m_state.untitledtext;
    forEachLiveNote(m_state, [this, &untitled](quillo &note) {
        if (!note.text().isEmpty())
            return;
        note.printCaption(untitled);
        noteCaptionChanged(note.slot, untitled);
    });
}
