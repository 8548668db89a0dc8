#pragma once

#include <QDBusVirtualObject>

class AppState;
class Commands;

// Where the program takes its commands on the session bus.
namespace CommandBusName {
inline constexpr char service[] = "org.quillos.Quillos";
inline constexpr char path[] = "/org/quillos/Quillos";
inline constexpr char interface[] = "org.quillos.Quillos";
} // namespace CommandBusName

// The program's commands on the session bus, for shortcuts, scripts and a second start:
// NewNote(s text), ShowAll(), HideAll(), ToggleOverview(), FindNotes(s text), SaveAll(),
// Quit(), Import(s path) (answering what it took; an empty path: every store found), and
// the read-only property Captions (as), the live notes' captions in slot order.
//
// Each call is answered once its command has been carried out, or with an error that
// says why not: a call of the wrong shape, or a command that may not run now. A text
// from outside is given to the note as pasted text is, cut at the note's limit.
class CommandBus : public QDBusVirtualObject
{
    Q_OBJECT
public:
    CommandBus(const AppState &state, Commands &commands, QObject *parent = nullptr);
    ~CommandBus() override;

    // Takes the name on the session bus and answers there; false (logged) when there is no
    // bus, it does not answer, or another program holds the name.
    bool publish();

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    QDBusMessage callMethod(const QDBusMessage &message);
    QDBusMessage property(const QDBusMessage &message) const;

    const AppState &m_state;
    Commands &m_commands;
    bool m_registered = false;
};
