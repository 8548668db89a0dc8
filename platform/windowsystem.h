#pragma once

// The window system the program runs on, and what it allows a program to do there.

// Notes stand where the user left them, and only an X server tells a program where its
// windows are. So where an X server is reachable the program runs on it, also inside a
// Wayland session (XWayland); Wayland is the fall-back. A window system the user chose
// (QT_QPA_PLATFORM) stands. Called before the application object exists.
void preferX11WhereReachable();

// Draws the program at the scale the desktop draws its own programs at, where the toolkit
// would not by itself (Xfce's window scaling), unless the user set a scale of the toolkit's
// own. Called before the application object exists.
void followDesktopScale();

// Whether the program can place its top-level windows and read back where they stand.
// Under Wayland it can do neither: the compositor places windows, ignores plain moves,
// and a window's place reads as 0,0 whatever it did with it.
bool windowPlacesKnown();
