#include "platform/trayhost.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QTimer>

#ifdef QUILLOS_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

// A session bus that does not answer must not hold up the start.
constexpr int busTimeoutMs = 2000;
// While there is no tray, it is looked for this often.
constexpr int lookEveryMs = 500;

const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");

QDBusMessage hostRegisteredQuestion()
{
    QDBusMessage get = QDBusMessage::createMethodCall(watcher, QStringLiteral("/StatusNotifierWatcher"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    get.setAutoStartService(false);
    return get;
}

bool saysRegistered(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
           && reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

// The X screen the program is on, as the display's name gives it (":0.1" is screen 1).
int screenNumber()
{
    const QByteArray display = qgetenv("DISPLAY");
    const int dot = display.lastIndexOf('.');
    return dot > display.lastIndexOf(':') ? display.mid(dot + 1).toInt() : 0;
}

// An XEmbed tray owns the screen's system tray selection.
bool xembedTrayPresent()
{
#ifdef QUILLOS_HAVE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber());
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    free(owner);
    free(atom);
    return owned;
#else
    return false;
#endif
}

// Looks for a tray every little while, the bus asked without waiting, until one is there.
class TrayLook : public QObject
{
public:
    TrayLook(QObject &owner, std::function<void()> arrived)
        : QObject(&owner)
        , m_arrived(std::move(arrived))
    {
        connect(&m_timer, &QTimer::timeout, this, &TrayLook::look);
        m_timer.start(lookEveryMs);
    }

private:
    void look()
    {
        if (xembedTrayPresent()) {
            found();
            return;
        }
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (m_asking || !bus.isConnected())
            return;
        m_asking = true;
        auto *call = new QDBusPendingCallWatcher(bus.asyncCall(hostRegisteredQuestion(), busTimeoutMs), this);
        connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *answered) {
            answered->deleteLater();
            m_asking = false;
            if (saysRegistered(answered->reply()))
                found();
        });
    }

    void found()
    {
        if (!m_timer.isActive())
            return;
        m_timer.stop();
        deleteLater();
        m_arrived();
    }

    std::function<void()> m_arrived;
    QTimer m_timer;
    bool m_asking = false;
};

} // namespace

bool statusNotifierHostRegistered()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && saysRegistered(bus.call(hostRegisteredQuestion(), QDBus::Block, busTimeoutMs));
}

void whenTrayPresent(QObject &owner, const std::function<void()> &arrived)
{
    const QString platform = QGuiApplication::platformName();
    const bool trayCanCome = platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
    if (!trayCanCome || xembedTrayPresent() || statusNotifierHostRegistered()) {
        arrived();
        return;
    }
    new TrayLook(owner, arrived);
}
