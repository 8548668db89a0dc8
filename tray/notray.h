#pragma once

#include <chrono>

class AppState;
class frmmain;

// Without a tray the program would have no presence on the screen. A tray may come a
// little after the program (at login both start together), so this waits up to `grace`
// for one; if none has come, it tells the user and opens the overview, which reaches every
// note and, through its "Quillos" button, the tray menu.
void standInForMissingTray(AppState &state, frmmain &main, std::chrono::milliseconds grace);
