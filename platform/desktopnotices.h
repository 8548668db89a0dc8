#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QDBusConnection;
class QDBusMessage;

// Notices through the desktop's notification server (org.freedesktop.Notifications on the
// session bus), for news that must reach the user over a locked screen or a program in full
// screen. Without a bus or a server nothing shows and nothing fails. No call waits for the
// server: each is sent, and its answer is taken when it comes, or dropped once the server
// has taken too long.
class DesktopNotices : public QObject
{
    Q_OBJECT
public:
    struct Notice {
        QString summary;
        QString body;
        // The one action the notice offers, and what it does when chosen.
        QString actionLabel;
        std::function<void()> onAction;
    };

    // The user's session bus.
    explicit DesktopNotices(QObject *parent = nullptr);
    DesktopNotices(const QDBusConnection &bus, int timeoutMs, QObject *parent = nullptr);
    ~DesktopNotices() override;

    // Sends an urgent notice that stays until it is withdrawn and makes no sound of its
    // own. Returns a ticket for withdraw(): 0 when there is no bus.
    int show(Notice notice);
    // Takes the notice away, also when the server has not yet answered the show.
    void withdraw(int ticket);

private:
    struct Sent {
        Notice notice;
        QString server; // the server's unique name, once it has answered
        uint id = 0;    // the server's number for the notice
        bool withdrawn = false;
    };
    void notify(int ticket, bool markup);
    void close(const Sent &sent);
    Q_SLOT void serverSignal(const QDBusMessage &message);
    // The notice of a signal, when it came from the server that shows it.
    QHash<int, Sent>::iterator sentFor(const QDBusMessage &message);

    std::unique_ptr<QDBusConnection> m_bus;
    int m_timeoutMs;
    int m_lastTicket = 0;
    QHash<int, Sent> m_sent;
};
