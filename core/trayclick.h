#pragma once

#include <QString>

// What a click on the program's tray icon does. On a tray the program serves itself it
// makes a note; a tray that shows the menu itself decides, and some only ever open the menu.
enum class IconClick {
    MakesNote,
    OpensMenu,
};

// The click of the tray the desktop gives: `currentDesktops` is the desktop's list of names
// ($XDG_CURRENT_DESKTOP, "ubuntu:GNOME").
IconClick iconClickOn(bool statusNotifierHost, const QString &currentDesktops);
