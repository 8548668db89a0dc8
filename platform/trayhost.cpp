#include "platform/trayhost.h"

#include <QAbstractNativeEventFilter>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>

#ifdef QUILLOS_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

// A session bus that does not answer must not hold up the start.
constexpr int busTimeoutMs = 2000;

const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");

QDBusMessage hostRegisteredQuestion()
{
    QDBusMessage get =
        QDBusMessage::createMethodCall(watcher, QStringLiteral("/StatusNotifierWatcher"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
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

#ifdef QUILLOS_HAVE_XCB
constexpr xcb_atom_t noAtom = XCB_ATOM_NONE;
constexpr xcb_window_t noWindow = XCB_WINDOW_NONE;

xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atomNamed(xcb_connection_t *connection, const QByteArray &name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : noAtom;
    free(reply);
    return atom;
}

xcb_atom_t traySelection(xcb_connection_t *connection)
{
    return atomNamed(connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber()));
}

xcb_window_t rootWindow(xcb_connection_t *connection)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skip = screenNumber(); skip > 0 && screens.rem > 0; --skip)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data->root : noWindow;
}

// A tray manager tells of itself with a client message to the root window, sent to those
// who listen there for structure changes. The toolkit listens for them already; should it
// not, the program adds them to what it listens for, keeping everything else.
void hearRootStructure(xcb_connection_t *connection, xcb_window_t root)
{
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr);
    if (attributes && !(attributes->your_event_mask & XCB_EVENT_MASK_STRUCTURE_NOTIFY)) {
        const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }
    free(attributes);
}
#endif

// An XEmbed tray owns the screen's system tray selection.
bool xembedTrayPresent()
{
#ifdef QUILLOS_HAVE_XCB
    xcb_connection_t *connection = x11Connection();
    const xcb_atom_t selection = connection ? traySelection(connection) : noAtom;
    if (selection == noAtom)
        return false;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    free(owner);
    return owned;
#else
    return false;
#endif
}

// Waits for a tray without waking while none comes: the bus says when a tray registers
// with it, and an XEmbed tray announces itself on the root window.
class TrayLook : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    TrayLook(QObject &owner, std::function<void(TrayFound)> arrived)
        : QObject(&owner)
        , m_arrived(std::move(arrived))
    {
        watchBus();
        watchXembed();
    }

    // Calls `arrived` the first time only; the watches end with it.
    void found(bool statusNotifierHost)
    {
        if (m_found)
            return;
        m_found = true;
        QCoreApplication::instance()->removeNativeEventFilter(this);
        deleteLater();
        m_arrived({true, statusNotifierHost});
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
#ifdef QUILLOS_HAVE_XCB
        if (eventType != "xcb_generic_event_t" || m_manager == noAtom)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *told = reinterpret_cast<const xcb_client_message_event_t *>(event);
        // The icon is made once the toolkit has done with the event, not inside its handling.
        if (told->type == m_manager && told->format == 32 && told->data.data32[1] == m_selection)
            QMetaObject::invokeMethod(this, &TrayLook::lookForXembed, Qt::QueuedConnection);
#else
        Q_UNUSED(eventType)
        Q_UNUSED(message)
#endif
        return false;
    }

private slots:
    // Asked each time the bus tells of a change, even while an earlier question is still
    // out: its answer may have been given before the host registered.
    void askBus()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        auto *call = new QDBusPendingCallWatcher(bus.asyncCall(hostRegisteredQuestion(), busTimeoutMs), this);
        connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *answered) {
            answered->deleteLater();
            if (saysRegistered(answered->reply()))
                found(true);
        });
    }

private:
    void watchBus()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        auto *service = new QDBusServiceWatcher(watcher, bus, QDBusServiceWatcher::WatchForRegistration, this);
        connect(service, &QDBusServiceWatcher::serviceRegistered, this, &TrayLook::askBus);
        bus.connect(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher,
                    QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(askBus()));
    }

    void watchXembed()
    {
#ifdef QUILLOS_HAVE_XCB
        xcb_connection_t *connection = x11Connection();
        const xcb_window_t root = connection ? rootWindow(connection) : noWindow;
        if (root == noWindow)
            return;
        m_manager = atomNamed(connection, "MANAGER");
        m_selection = traySelection(connection);
        hearRootStructure(connection, root);
        QCoreApplication::instance()->installNativeEventFilter(this);
#endif
    }

    // The toolkit prefers a StatusNotifierItem host that is there as well.
    void lookForXembed()
    {
        if (xembedTrayPresent())
            found(statusNotifierHostRegistered());
    }

    std::function<void(TrayFound)> m_arrived;
    bool m_found = false;
#ifdef QUILLOS_HAVE_XCB
    xcb_atom_t m_manager = noAtom;
    xcb_atom_t m_selection = noAtom;
#endif
};

} // namespace

bool statusNotifierHostRegistered()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && saysRegistered(bus.call(hostRegisteredQuestion(), QDBus::Block, busTimeoutMs));
}

void whenTrayPresent(QObject &owner, const std::function<void(TrayFound)> &arrived)
{
    const QString platform = QGuiApplication::platformName();
    const bool trayCanCome = platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
    if (!trayCanCome) {
        arrived({});
        return;
    }
    // Watched before looking, so that a tray that comes in between is not missed.
    auto *look = new TrayLook(owner, arrived);
    const bool statusNotifierHost = statusNotifierHostRegistered();
    if (statusNotifierHost || xembedTrayPresent())
        look->found(statusNotifierHost);
}

IconClick iconClickOf(const TrayFound &tray)
{
    return iconClickOn(tray.statusNotifierHost, qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
}

#include "trayhost.moc"
