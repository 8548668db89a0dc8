/*
 * Tells the recovery copy of changes while the program runs, and counts the alarm windows.
 */
#include "core/appstate.h"

AppState::AppState(SettingsStore &store, Clock &clock, Questions &questions, Sound &sound)
    : store(store)
    , clock(clock)
    , questions(questions)
    , sound(sound)
{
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
    // A count, so that alarmbusy() holds until the last of several overlapping windows is gone.
    ++m_state.m_alarmWindows;
}

AppState::AlarmWindowUp::~AlarmWindowUp()
{
    --m_state.m_alarmWindows;
}
