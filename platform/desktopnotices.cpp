#include "platform/desktopnotices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
// The notice's one action: what a click on the notice gives on every server, and the
// button of a server that shows this action as one. A button of its own beside it would
// show twice there.
const QString defaultAction = QStringLiteral("default");
// A server busy elsewhere must not keep notices waiting for ever.
constexpr int defaultTimeoutMs = 5000;
constexpr uchar critical = 2;

QDBusMessage serverCall(const QString &method)
{
    return QDBusMessage::createMethodCall(service, path, interface, method);
}

} // namespace

DesktopNotices::DesktopNotices(QObject *parent)
    : DesktopNotices(QDBusConnection::sessionBus(), defaultTimeoutMs, parent)
{
}

DesktopNotices::DesktopNotices(const QDBusConnection &bus, int timeoutMs, QObject *parent)
    : QObject(parent)
    , m_bus(std::make_unique<QDBusConnection>(bus))
    , m_timeoutMs(timeoutMs)
{
    if (!m_bus->isConnected())
        return;
    // Signals from any sender: a sender named here would have its owner asked for at once,
    // and waited for. Each signal is checked against the server that answered the notice.
    for (const char *name : {"ActionInvoked", "NotificationClosed"})
        m_bus->connect(QString(), path, interface, QLatin1String(name), this, SLOT(serverSignal(QDBusMessage)));
}

DesktopNotices::~DesktopNotices() = default;

int DesktopNotices::show(Notice notice)
{
    if (!m_bus->isConnected())
        return 0;
    const int ticket = ++m_lastTicket;
    m_sent.insert(ticket, Sent{std::move(notice), {}, 0, false});
    // A server that shows markup would take a "<" of the text for a tag: ask first.
    auto *watcher =
        new QDBusPendingCallWatcher(m_bus->asyncCall(serverCall(QStringLiteral("GetCapabilities")), m_timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, ticket](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QStringList> reply = *call;
        const auto sent = m_sent.find(ticket);
        if (sent == m_sent.end())
            return;
        if (reply.isError() || sent->withdrawn) {
            m_sent.erase(sent);
            return;
        }
        notify(ticket, reply.value().contains(QStringLiteral("body-markup")));
    });
    return ticket;
}

void DesktopNotices::notify(int ticket, bool markup)
{
    const Notice &notice = m_sent[ticket].notice;
    QDBusMessage call = serverCall(QStringLiteral("Notify"));
    const QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(critical)},
        {QStringLiteral("suppress-sound"), true},
        {QStringLiteral("desktop-entry"), QStringLiteral(QUILLOS_APP_ID)},
    };
    const QStringList actions{defaultAction, notice.actionLabel};
    call << QStringLiteral("Quillos") << uint(0) << QStringLiteral(QUILLOS_APP_ID) << notice.summary
         << (markup ? notice.body.toHtmlEscaped() : notice.body) << actions << hints
         << int(0); // never expires: it goes when it is withdrawn or dismissed
    auto *watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(call, m_timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, ticket](QDBusPendingCallWatcher *pending) {
        pending->deleteLater();
        const QDBusPendingReply<uint> reply = *pending;
        const auto sent = m_sent.find(ticket);
        if (sent == m_sent.end())
            return;
        if (reply.isError()) {
            m_sent.erase(sent);
            return;
        }
        sent->id = reply.value();
        sent->server = reply.reply().service();
        if (sent->withdrawn) {
            close(*sent);
            m_sent.erase(sent);
        }
    });
}

void DesktopNotices::withdraw(int ticket)
{
    const auto sent = m_sent.find(ticket);
    if (sent == m_sent.end())
        return;
    if (sent->id == 0) {
        // Still on its way: it is taken back as soon as the server has it.
        sent->withdrawn = true;
        return;
    }
    close(*sent);
    m_sent.erase(sent);
}

void DesktopNotices::close(const Sent &sent)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(sent.server, path, interface, QStringLiteral("CloseNotification"));
    call << sent.id;
    // Nothing to do with the answer: a notice already gone is gone.
    call.setAutoStartService(false);
    m_bus->asyncCall(call, m_timeoutMs);
}

QHash<int, DesktopNotices::Sent>::iterator DesktopNotices::sentFor(const QDBusMessage &message)
{
    const QVariantList args = message.arguments();
    if (args.isEmpty())
        return m_sent.end();
    const uint id = args.constFirst().toUInt();
    for (auto it = m_sent.begin(); it != m_sent.end(); ++it)
        if (it->id == id && id != 0 && it->server == message.service())
            return it;
    return m_sent.end();
}

void DesktopNotices::serverSignal(const QDBusMessage &message)
{
    const auto sent = sentFor(message);
    if (sent == m_sent.end())
        return;
    if (message.member() == QLatin1String("NotificationClosed")) {
        m_sent.erase(sent);
        return;
    }
    if (message.arguments().value(1).toString() != defaultAction)
        return;
    // The action may withdraw the notice, which ends the entry it comes from.
    const std::function<void()> onAction = sent->notice.onAction;
    if (onAction)
        onAction();
}
