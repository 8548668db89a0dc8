/*
 * Keeps the note table and its counts, with slots numbered from 1 and index 0 left empty. The
 * count is raised first, by setTotal or addSlot, and putNote then fills the slot.
 */
#include "core/appstate.h"

AppState::AppState(SettingsStore &store, Clock &clock, Questions &questions, Sound &sound)
    : store(store)
    , clock(clock)
    , questions(questions)
    , sound(sound)
{
}

Note *AppState::note(int slot) const
{
    // A slot within the total also gives null until putNote has made room for it.
    if (slot < 1 || static_cast<std::size_t>(slot) >= m_notes.size())
        return nullptr;
    return m_notes[static_cast<std::size_t>(slot)].get();
}

void AppState::setTotal(int total)
{
    m_total = total;
}

int AppState::addSlot()
{
    return ++m_total;
}

std::unique_ptr<Note> AppState::putNote(int slot, std::unique_ptr<Note> note)
{
    if (slot < 1 || slot > m_total)
        return note;
    // Room for every slot at once: the notes load one after the other into a table of known size.
    if (m_notes.size() < static_cast<std::size_t>(m_total) + 1)
        m_notes.resize(static_cast<std::size_t>(m_total) + 1);
    // After the swap the caller owns the former note, so it outlives its replacement in the table.
    std::swap(m_notes[static_cast<std::size_t>(slot)], note);
    return note;
}

void AppState::countDeleted(int slot)
{
    if (slot >= 1 && slot <= m_total)
        ++m_deletedcount;
}

void AppState::destroyNotes()
{
    m_notes.clear();
}

void AppState::setActiveNote(int slot)
{
    m_activenote = slot;
}

void AppState::changed()
{
    if (recovery && running())
        recovery->changed();
}

AppState::AlarmWindowUp::AlarmWindowUp(AppState &state)
    : m_state(state)
{
    // A count rather than a flag: one window closing leaves alarmbusy() true while another is up.
    ++m_state.m_alarmWindows;
}

AppState::AlarmWindowUp::~AlarmWindowUp()
{
    --m_state.m_alarmWindows;
}
