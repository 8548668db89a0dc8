#include "platform/traymenu.h"

#include "platform/trayhost.h"

#include <QMenu>
#include <QSystemTrayIcon>

bool handMenuToTrayHost(QSystemTrayIcon &icon, QMenu &menu)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !statusNotifierHostRegistered())
        return false;
    icon.setContextMenu(&menu);
    return true;
}
