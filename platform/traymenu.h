#pragma once

#include "platform/trayhost.h"

class QMenu;
class QSystemTrayIcon;

// How the tray menu reaches the user. A StatusNotifierItem host (a tray that talks over
// D-Bus) shows an item's menu itself, so the icon hands it the menu, items, order and
// check marks as they are. An XEmbed tray only reports clicks, and the program pops the
// menu up itself on a right click.
//
// Hands `menu` to the host when the icon goes to one (the tray found has one) and returns
// true; false (nothing done) for an XEmbed tray or none. Call before the icon is shown.
bool handMenuToTrayHost(QSystemTrayIcon &icon, QMenu &menu, const TrayFound &tray);
