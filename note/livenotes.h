#pragma once

#include <functional>

class AppState;
class quillo;

// Calls act on every note of the table that was not deleted, in slot order.
void forEachLiveNote(const AppState &state, const std::function<void(quillo &)> &act);

// A dialog that was on top pushes kept-on-top notes out of the topmost band when it
// closes; this puts every shown note whose topme is set back into it.
void restoreTopmostNotes(const AppState &state);
