// The main window's side of the notes: making them, and keeping the tray list, the
// overview and the menus in step with what each note tells.

#include "core/alarmwatch.h"
#include "core/appstate.h"
#include "core/clock.h"
#include "core/texts.h"
#include "note/livenotes.h"
#include "note/quillo.h"
#include "overview/frmoverview.h"
#include "platform/screen.h"
#include "tray/frmmain.h"
#include "tray/loadnotes.h"
#include "tray/traymenus.h"

#include <QApplication>
#include <cmath>

namespace {
// A new note that would cover an older one moves down by a little more than a caption bar.
constexpr double cascadeStep = 1.2 * 270;
} // namespace

quillo &frmmain::makeNote(int slot)
{
    m_menus->addEntry(slot);

    auto made = std::make_unique<quillo>(m_state, m_noteEvents, slot);
    quillo &note = *made;
    m_state.notes.make(slot, std::move(made));
    note.valuesChanged();
    return note;
}

void frmmain::listenToNotes()
{
    connect(&m_noteEvents, &NoteEvents::captionChanged, this, &frmmain::noteCaptionChanged);
    connect(&m_noteEvents, &NoteEvents::shownChanged, this, &frmmain::noteShownChanged);
    connect(&m_noteEvents, &NoteEvents::activated, this, &frmmain::noteActivated);
    connect(&m_noteEvents, &NoteEvents::chosen, this, &frmmain::chooseNote);
    connect(&m_noteEvents, &NoteEvents::deleted, this, &frmmain::noteDeleted);
    connect(&m_noteEvents, &NoteEvents::menuRequested, this, &frmmain::noteMenuRequested);
    connect(&m_noteEvents, &NoteEvents::alarmChanged, m_alarmWatch, &AlarmWatch::planFor);
    connect(&m_noteEvents, &NoteEvents::coloursChanged, this, &frmmain::noteColoursChanged);
    connect(&m_noteEvents, &NoteEvents::findRequested, this, [this] { m_commands->run(Command::FindNotes); });
}

QSet<int> frmmain::noteTops() const
{
    QSet<int> tops;
    for (int i = 1; i < m_state.notes.total(); ++i)
        if (const NoteEntry *note = m_state.notes.entry(i))
            tops.insert(static_cast<int>(std::lround(note->record.top.value_or(0))));
    return tops;
}

void frmmain::cascade(quillo &note) const
{
    // Past the screen's bottom the cascade starts again at the top; every step passes an
    // older note, so there are never more steps than notes. The older notes stay where
    // they are meanwhile, so their tops are gathered once, not at every step.
    const QSet<int> tops = noteTops();
    for (int step = 0; step < m_state.notes.total() && tops.contains(static_cast<int>(std::lround(note.top())));
         ++step) {
        const double next = note.top() + cascadeStep;
        note.setTop(next + note.heightTwips() > screenHeightTwips() ? 0 : next);
    }
}

quillo &frmmain::addnewquillo()
{
    const int slot = m_state.notes.addSlot();
    quillo &note = makeNote(slot);

    const Settings &settings = m_state.settings;
    note.applyLook(noteLook());
    note.captstr = Texts::untitled.in(m_state.settings.language());
    // No alarm armed; its editor offers today.
    note.setAlarm({.alarmdate = dateValue(m_state.clock.now().date()), .hasrung = true});

    const double defwidth = settings.defWidth();
    if (settings.defHeight() != 0 && defwidth != 0) {
        note.setWidthTwips(defwidth);
        note.setHeightTwips(settings.defHeight());
    }
    note.setLeft(screenWidthTwips() / 2 - note.widthTwips() / 2);
    note.setTop(screenHeightTwips() / 2 - note.heightTwips() / 2);
    cascade(note);
    note.keepReachable(screenAreas());

    m_menus->showPlaceholder(false);
    m_menus->setEntryText(slot, Texts::untitled.in(m_state.settings.language()));
    note.setcaption();
    note.setShown(true);

    modifytooltip(m_state.notes.liveCount());
    m_menus->updateHideAll();
    if (m_overview)
        m_overview->appendItem(slot, note.captstr, overviewColour(slot));
    return note;
}

int frmmain::addStoredNote(const NoteRecord &record)
{
    const int slot = m_state.notes.addSlot();
    quillo &note = makeNote(slot);
    fillNote(note, record, m_state, noteLook());
    m_menus->showPlaceholder(false);
    if (record.visible)
        note.setShown(true, quillo::Activation::Leave);
    modifytooltip(m_state.notes.liveCount());
    m_menus->updateHideAll();
    if (m_overview)
        m_overview->appendItem(slot, note.captstr, overviewColour(slot), note.isVisible());
    return slot;
}

void frmmain::noteCaptionChanged(int slot, const QString &caption)
{
    m_menus->setEntryText(slot, caption);
    // While the notes load the overview is not there yet; it takes the captions as it is made.
    if (m_overview && !m_state.starting())
        m_overview->setItemText(slot, caption);
}

void frmmain::noteShownChanged(int slot, bool shown)
{
    m_menus->setEntryChecked(slot, shown);
    if (m_overview)
        m_overview->setShownImage(slot, shown);
}

void frmmain::chooseNote(int slot)
{
    m_state.setActiveNote(slot);
}

void frmmain::noteActivated(int slot)
{
    chooseNote(slot);
    if (const quillo *note = quillo::at(m_state, slot))
        m_menus->offerOnTop(!note->topme);
}

// A deleted note leaves the lists, and its window goes; its slot stays until the program ends.
void frmmain::noteDeleted(int slot)
{
    // Kept in the bin before the note table lets go of its text.
    m_wayback->keep(slot);
    retireNote(m_state, slot);
    modifytooltip(m_state.notes.liveCount());
    if (m_state.notes.liveCount() == 0)
        m_menus->showPlaceholder(true);
    if (m_overview)
        m_overview->removeItem(slot);
    m_menus->removeEntry(slot);
    planAlarms();
}

void frmmain::noteMenuRequested(int slot, const QPoint &at)
{
    m_menus->popUpNoteMenuFor(slot, at);
}

void frmmain::noteColoursChanged(int slot)
{
    if (m_state.notes.live(slot) && m_overview)
        m_overview->setItemColour(slot, overviewColour(slot));
}

QColor frmmain::overviewColour(int slot)
{
    const NoteEntry *note = m_state.notes.entry(slot);
    const QPalette own =
        note ? noteLook().paletteWith(note->record.backcolor, note->record.forecolor) : noteLook().palette;
    return own.resolve(QApplication::palette()).color(QPalette::Base);
}
