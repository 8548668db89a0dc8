#pragma once

class QMenu;
class QSystemTrayIcon;

// How the tray menu reaches the user. A StatusNotifierItem host (a tray that talks over
// D-Bus) shows an item's menu itself, so the icon hands it the menu, items, order and
// check marks as they are. An XEmbed tray only reports clicks, and the program pops the
// menu up itself on a right click.
//
// Hands `menu` to the host when the icon goes to one and returns true; false (nothing
// done) for an XEmbed tray or none. Ask before the icon is shown.
bool handMenuToTrayHost(QSystemTrayIcon &icon, QMenu &menu);
