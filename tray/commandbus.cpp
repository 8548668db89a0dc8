/*
 * Publishes a table of commands on the session bus as one virtual object, and turns incoming calls
 * into work on Commands or answers read from AppState. publish() takes the object path and then
 * the bus name; after that Qt's D-Bus library hands calls to handleMessage(), which sorts them by
 * interface into callMethod() for commands and property() for the captions, and sends the reply
 * itself. The methods table feeds the lookup, the signature check, the introspection text and the
 * error that lists what exists. The state and the commands are held by reference, so both must
 * outlive the object.
 */
#include "tray/commandbus.h"

#include "core/appstate.h"
#include "core/caption.h"
#include "core/texts.h"
#include "note/notetext.h"
#include "tray/commands.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QStringList>

namespace {

// A session bus that does not answer must not hold up the program.
constexpr int busTimeoutMs = 2000;
// DBUS_NAME_FLAG_DO_NOT_QUEUE, and the answer that the name is ours.
constexpr uint doNotQueue = 4;
constexpr uint primaryOwner = 1;

const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// The introspection text and the unknown-property error spell this name out again, so a new name
// has to go there too.
const QString captionsProperty = QStringLiteral("Captions");

// The signature is a string of D-Bus type letters, empty for a method without arguments.
// callMethod() reads the first argument as a string whenever it is not empty, so a signature other
// than "s" or "" needs more than a new row in the table.
struct Method {
    const char *name;
    const char *signature;
    Command command;
};
// The name on the bus need not match the command's: Quit stands for Command::Exit. Names must
// differ from one another, since findMethod() stops at the first match.
constexpr Method methods[] = {
    {"NewNote", "s", Command::NewNote},     {"ShowAll", "", Command::ShowAll},
    {"HideAll", "", Command::HideAll},      {"ToggleOverview", "", Command::ToggleOverview},
    {"SaveAll", "", Command::SaveAll},      {"Settings", "", Command::Settings},
    {"About", "", Command::About},          {"Quit", "", Command::Exit},
    {"FindNotes", "s", Command::FindNotes}, {"Import", "s", Command::ImportNotes},
};

// The pointer leads into the constant table, so it stays valid for the whole run. The comparison
// minds case: "showall" finds nothing and gives null.
const Method *findMethod(const QString &name)
{
    for (const Method &method : methods)
        if (name == QLatin1String(method.name))
            return &method;
    return nullptr;
}

QString methodList()
{
    QStringList names;
    for (const Method &method : methods)
        names << QStringLiteral("%1(%2)").arg(QLatin1String(method.name), QLatin1String(method.signature));
    return names.join(QStringLiteral(", "));
}

// ShowAll called with a string is answered "ShowAll takes no arguments, not 's'.", so the caller
// sees the signature it sent.
QDBusMessage invalidArgs(const QDBusMessage &message, const QString &what)
{
    return message.createErrorReply(
        QDBusError::InvalidArgs, QStringLiteral("%1 %2, not '%3'.").arg(message.member(), what, message.signature()));
}

// A note keeps at most its limit in characters, each standing for at least one character
// of the text given, so twice the limit holds more than the note can keep (a line break
// split at the end included); the rest of a huge text need not be looked at.
QString noteHead(const QString &text)
{
    return text.left(2 * NoteText::maxLength + 2);
}

} // namespace

CommandBus::CommandBus(const AppState &state, Commands &commands, QObject *parent)
    : QDBusVirtualObject(parent)
    , m_state(state)
    , m_commands(commands)
{
}

CommandBus::~CommandBus()
{
    // Set by publish() as soon as the path is registered, even when the name is refused
    // afterwards, so the path is given back in both cases.
    if (!m_registered)
        return;
    QDBusConnection::sessionBus().unregisterObject(QLatin1String(CommandBusName::path));
}

bool CommandBus::publish()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qWarning("no session bus: Quillos takes no commands over D-Bus");
        return false;
    }
    // The path comes before the name: whoever sees the name appear on the bus then finds an object
    // that answers. Registered without further options, the object stands for this one path and
    // not for paths below it, which is why introspect() can ignore its argument.
    if (!bus.registerVirtualObject(QLatin1String(CommandBusName::path), this)) {
        qWarning("the D-Bus object %s is taken", CommandBusName::path);
        return false;
    }
    m_registered = true;
    QDBusMessage request =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    // The flags have to go out as an unsigned integer, because the bus expects the signature "su";
    // a plain int would make it "si".
    request << QLatin1String(CommandBusName::service) << doNotQueue;
    // Blocks without running the event loop, so no call is handled in between. A bus that stays
    // silent past the limit yields an error message as the reply.
    const QDBusMessage reply = bus.call(request, QDBus::Block, busTimeoutMs);
    // With queueing off, a name held by another program is answered with 3, not 1. A reply without
    // arguments reads as 0 and so counts as a failure too.
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toUInt() == primaryOwner)
        return true;
    qWarning("the D-Bus name %s could not be taken: %s", CommandBusName::service,
             qPrintable(reply.type() == QDBusMessage::ErrorMessage ? reply.errorMessage()
                                                                   : QStringLiteral("held by another program")));
    return false;
}

QString CommandBus::introspect(const QString &) const
{
    QString xml = QStringLiteral("<interface name=\"%1\">\n").arg(QLatin1String(CommandBusName::interface));
    for (const Method &method : methods) {
        xml += QStringLiteral("  <method name=\"%1\">\n").arg(QLatin1String(method.name));
        // Import is the one method with a value in its reply, so it alone declares an "out"
        // argument. The type letters are written out here and not taken from the table, so a
        // changed signature has to be changed in both places.
        if (method.command == Command::ImportNotes)
            xml += QStringLiteral("    <arg name=\"path\" type=\"s\" direction=\"in\"/>\n"
                                  "    <arg name=\"imported\" type=\"s\" direction=\"out\"/>\n");
        else if (*method.signature)
            xml += QStringLiteral("    <arg name=\"text\" type=\"s\" direction=\"in\"/>\n");
        xml += QStringLiteral("  </method>\n");
    }
    // Read when asked for: no signal tells its changes.
    xml +=
        QStringLiteral("  <property name=\"Captions\" type=\"as\" access=\"read\">\n"
                       "    <annotation name=\"org.freedesktop.DBus.Property.EmitsChangedSignal\" value=\"false\"/>\n"
                       "  </property>\n</interface>\n");
    return xml;
}

bool CommandBus::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    // D-Bus lets a caller leave the interface out, and such a call is taken as one of the
    // commands: a bare "Get" ends in callMethod() as an unknown method. False for a foreign
    // interface leaves the message to the Qt library, which is how an Introspect call gets to
    // introspect().
    const QString interface = message.interface();
    QDBusMessage reply;
    if (interface == propertiesInterface)
        reply = property(message);
    else if (interface.isEmpty() || interface == QLatin1String(CommandBusName::interface))
        reply = callMethod(message);
    else
        return false;
    connection.send(reply);
    // "Quit" ends the program as soon as this returns. A call to the bus, answered after
    // the reply has gone out, makes sure that the caller hears it first.
    if (message.member() == QLatin1String("Quit") && reply.type() == QDBusMessage::ReplyMessage)
        connection.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")),
                        QDBus::Block, busTimeoutMs);
    return true;
}

QDBusMessage CommandBus::callMethod(const QDBusMessage &message)
{
    const Method *method = findMethod(message.member());
    if (!method)
        return message.createErrorReply(
            QDBusError::UnknownMethod,
            QStringLiteral("Quillos has no method '%1'; it has %2.").arg(message.member(), methodList()));
    // The match is exact, so NewNote without a text is turned down here. Past this point a method
    // with a signature has its one string, which the constFirst() calls below rely on.
    if (message.signature() != QLatin1String(method->signature))
        return invalidArgs(message, *method->signature ? QStringLiteral("takes one string, a text (signature 's')")
                                                       : QStringLiteral("takes no arguments"));
    // Import goes round runFromOutside(), which has no way to return the text of what was taken
    // and would open the import dialog. importFromOutside() does not ask whether it may run, so
    // refusal() has to be asked here. The path is passed on whole, not cut as a note's text is.
    if (method->command == Command::ImportNotes) {
        if (const std::optional<QString> refused = m_commands.refusal())
            return message.createErrorReply(QStringLiteral("org.quillos.Quillos.Error.Refused"), *refused);
        return message.createReply(m_commands.importFromOutside(message.arguments().constFirst().toString()));
    }
    const CommandArgs args{.text =
                               *method->signature ? noteHead(message.arguments().constFirst().toString()) : QString()};
    // A save that could not be written comes back this way too, so the Refused error covers a
    // failed command as well as one that may not run now.
    if (const std::optional<QString> refused = m_commands.runFromOutside(method->command, args))
        return message.createErrorReply(QStringLiteral("org.quillos.Quillos.Error.Refused"), *refused);
    return message.createReply();
}

QDBusMessage CommandBus::property(const QDBusMessage &message) const
{
    const QString member = message.member();
    const QList<QVariant> arguments = message.arguments();
    const QString interface = arguments.value(0).toString();
    // An empty interface name counts as ours, so a caller may ask for the property without naming
    // its interface.
    const bool ours = interface.isEmpty() || interface == QLatin1String(CommandBusName::interface);
    QStringList captions;
    // Slots count from 1, and one without a live note is skipped, so a caption's place in the list
    // is not its slot: with notes in slots 1 and 3, the second caption belongs to slot 3.
    for (int slot = 1; slot <= m_state.notes.total(); ++slot)
        if (const NoteEntry *note = m_state.notes.live(slot))
            captions << noteCaption(m_state.settings, note->record.text);

    // For a foreign interface the answer is an empty map, while Get below answers with an error.
    if (member == QLatin1String("GetAll") && message.signature() == QLatin1String("s")) {
        QVariantMap all;
        if (ours)
            all.insert(captionsProperty, captions);
        return message.createReply(QVariant::fromValue(all));
    }
    if (member == QLatin1String("Get") && message.signature() == QLatin1String("ss")) {
        if (!ours || arguments.value(1).toString() != captionsProperty)
            return message.createErrorReply(
                QDBusError::UnknownProperty,
                QStringLiteral("Quillos has no property '%1'; it has Captions.").arg(arguments.value(1).toString()));
        // Get has to return a variant, so the list is wrapped in one; unwrapped, it would go out
        // as "as" instead of "v".
        return message.createReply(QVariant::fromValue(QDBusVariant(captions)));
    }
    if (member == QLatin1String("Set") && message.signature() == QLatin1String("ssv"))
        return message.createErrorReply(
            QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
            QStringLiteral("The property '%1' cannot be set.").arg(arguments.value(1).toString()));
    // Reached by an unknown member and also by Get, GetAll or Set with the wrong arguments.
    return message.createErrorReply(
        QDBusError::InvalidArgs,
        QStringLiteral("%1 of org.freedesktop.DBus.Properties does not take '%2'.").arg(member, message.signature()));
}
