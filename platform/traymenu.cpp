#include "platform/traymenu.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {

// A session bus that does not answer must not hold up the start.
constexpr int busTimeoutMs = 2000;

// The toolkit puts its icon on a StatusNotifierItem host when the watcher on the session
// bus says one is registered, and on an XEmbed tray otherwise; this asks the same.
bool statusNotifierHostRegistered()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusMessage get = QDBusMessage::createMethodCall(watcher, QStringLiteral("/StatusNotifierWatcher"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, busTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
           && reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

} // namespace

bool handMenuToTrayHost(QSystemTrayIcon &icon, QMenu &menu)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !statusNotifierHostRegistered())
        return false;
    icon.setContextMenu(&menu);
    return true;
}
