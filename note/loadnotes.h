#pragma once

class AppState;
class frmmain;

// Brings back every stored note: its window, its tray list entry, shown or hidden as it
// was saved.
void LoadNotes(AppState &state, frmmain &main);
