#include "platform/accessiblestates.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

// The bridge's own connection to the accessibility bus, under the name the toolkit gives
// it: a screen reader knows an object by the connection that tells of it and a path. It is
// not connected while no screen reader listens, or where the toolkit names it otherwise.
QDBusConnection accessibilityBus()
{
    return QDBusConnection(QStringLiteral("a11y"));
}

// Where the bridge publishes an object.
QString pathOf(QAccessibleInterface *object)
{
    return QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(object));
}

void sendState(const QDBusConnection &bus, const QString &path, const QString &state, bool on)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    signal << state << int(on) << 0 << QVariant::fromValue(QDBusVariant(0)) << QVariantMap();
    bus.send(signal);
}

} // namespace

void tellStateChange(QAccessibleStateChangeEvent &event)
{
    QAccessible::updateAccessibility(&event);
    const QAccessible::State changed = event.changedStates();
    if (!changed.expanded && !changed.collapsed)
        return;
    QAccessibleInterface *object = event.accessibleInterface();
    const QDBusConnection bus = accessibilityBus();
    if (!object || !bus.isConnected())
        return;
    const QString path = pathOf(object);
    const QAccessible::State now = object->state();
    // A toolkit that passes these on itself tells the same again; screen readers say a
    // state they were just told once.
    if (changed.collapsed)
        sendState(bus, path, QStringLiteral("collapsed"), now.collapsed);
    if (changed.expanded)
        sendState(bus, path, QStringLiteral("expanded"), now.expanded);
}
