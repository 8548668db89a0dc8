#include "app/handover.h"

#include "core/commandline.h"
#include "tray/commandbus.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QThread>

namespace {

// The copy answers once the command is carried out; a new note takes a moment.
constexpr int answerTimeoutMs = 10000;
// An import reads whole stores of other programs, KNotes' database among them.
constexpr int importTimeoutMs = 60000;
constexpr int lookAgainMs = 200;

bool noneRunning(const QDBusMessage &reply)
{
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
           || name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

HandOver callRunningCopy(QDBusConnection &bus, const CommandLine &line, std::chrono::milliseconds waitForCopy)
{
    if (!bus.isConnected())
        return {HandOver::Outcome::NoBus, {}, {}};
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(CommandBusName::service), QLatin1String(CommandBusName::path),
                                       QLatin1String(CommandBusName::interface), line.command);
    if (takesText(line.command) || line.command == QLatin1String(importCommand))
        call << line.text;
    const bool importing = line.command == QLatin1String(importCommand);
    const QDeadlineTimer deadline(waitForCopy);
    for (;;) {
        const QDBusMessage reply = bus.call(call, QDBus::Block, importing ? importTimeoutMs : answerTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return {HandOver::Outcome::Done, {}, reply.arguments().value(0).toString()};
        if (!noneRunning(reply))
            return {HandOver::Outcome::Failed, reply.errorMessage(), {}};
        if (deadline.hasExpired())
            return {HandOver::Outcome::NoneRunning, {}, {}};
        QThread::msleep(lookAgainMs);
    }
}

} // namespace

HandOver handOver(const CommandLine &line, std::chrono::milliseconds waitForCopy)
{
    // A connection of its own, closed again: the program may yet start in this process,
    // and then takes the session bus afresh with its own application object.
    const QString name = QStringLiteral("quillos-handover");
    HandOver handed;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        handed = callRunningCopy(bus, line, waitForCopy);
    }
    QDBusConnection::disconnectFromBus(name);
    return handed;
}
