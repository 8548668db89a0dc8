/*
 * Attaches the caller's menu to the tray icon, which does not take ownership of it.
 */
#include "platform/traymenu.h"

#include <QMenu>
#include <QSystemTrayIcon>

bool handMenuToTrayHost(QSystemTrayIcon &icon, QMenu &menu, const TrayFound &tray)
{
    if (!tray.statusNotifierHost)
        return false;
    icon.setContextMenu(&menu);
    return true;
}
