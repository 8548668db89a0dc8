#pragma once

#include <QRect>

class QWidget;

// What a window of the program is to the window manager beyond what the toolkit tells it.
enum class Tiling {
    // The window manager decides, as for any window of its type.
    AsItsType,
    // An ordinary window that floats where the window manager tiles ordinary windows: a
    // note keeps the place and size the user gave it. It never asks for attention.
    Float,
};

// Keeps a window off the task bar and the pager, which are for the programs' main windows.
// Window managers forget it when a window is hidden, so a window that is shown again needs
// it again, just before it shows. The toolkit may make the native window anew as it shows
// it (it does after the stay-on-top flag changed), and the new one maps without the state:
// called again once the window shows, this gives it.
void skipTaskbarAndPager(QWidget *window, Tiling tiling = Tiling::AsItsType);

// Keeps a window on every workspace (virtual desktop) or on the one it is on: before it
// shows, for the window manager to read as it maps it, and while it shows, by asking the
// window manager. Where there are no workspaces to choose (Wayland), nothing happens.
void showOnAllWorkspaces(QWidget *window, bool all);

// Where a window is with the frame its window manager gives it, as the window manager says
// (the toolkit learns of a frame late, or not at all where the frame came before the window
// knew it had one); where it says nothing (i3), the frame's edges as the window tree shows
// them, round the toolkit's idea of the window, which is the place it moves the window by.
QRect frameGeometry(QWidget *window);
