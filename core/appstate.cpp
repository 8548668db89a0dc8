#include "core/appstate.h"

AppState::AppState(SettingsStore &store, Clock &clock, Questions &questions, Sound &sound)
    : store(store)
    , clock(clock)
    , questions(questions)
    , sound(sound)
{
}
