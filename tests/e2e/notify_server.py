"""A notification server on the session bus of the environment, for the
end-to-end tests: it owns org.freedesktop.Notifications as a desktop's does
and tells what programs ask of it. Runs with the system's Python (it needs its
GObject bindings, python3-gi).

    notify_server.py serve [CAPABILITY...]
        prints "ready", then one JSON line for each notice shown,
        {"notify": id, "app", "summary", "body", "actions", "hints",
        "expire"}, and for each one a program closes, {"closed": id}
    notify_server.py invoke ID KEY
        makes the server say that the user chose action KEY of notice ID,
        as a click on the notice's button does
"""

import json
import sys

from gi.repository import Gio, GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
# The server's own door for the tests, beside the standard interface.
CONTROL = "org.quillos.TestNotificationServer"
TIMEOUT_MS = 5000

XML = f"""
<node>
  <interface name="{NAME}">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{{sv}}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
  <interface name="{CONTROL}">
    <method name="Invoke">
      <arg type="u" direction="in"/><arg type="s" direction="in"/>
    </method>
  </interface>
</node>"""

CLOSED_BY_CALL = 3


def say(entry):
    print(entry if isinstance(entry, str) else json.dumps(entry), flush=True)


def serve(capabilities):
    loop = GLib.MainLoop()
    shown = set()
    last = [0]

    def on_call(connection, sender, path, interface, method, parameters,
                invocation):
        def emit(signal, signature, values):
            connection.emit_signal(None, PATH, NAME, signal,
                                   GLib.Variant(signature, values))
        if method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (capabilities,)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant(
                "(ssss)", ("test server", "quillos", "1", "1.2")))
        elif method == "Notify":
            (app, replaces, _icon, summary, body, actions, hints,
             expire) = parameters.unpack()
            notice = replaces or last[0] + 1
            last[0] = max(last[0], notice)
            shown.add(notice)
            say({"notify": notice, "app": app, "summary": summary,
                 "body": body, "actions": actions, "hints": hints,
                 "expire": expire})
            invocation.return_value(GLib.Variant("(u)", (notice,)))
        elif method == "CloseNotification":
            (notice,) = parameters.unpack()
            if notice in shown:
                shown.discard(notice)
                say({"closed": notice})
                emit("NotificationClosed", "(uu)", (notice, CLOSED_BY_CALL))
            invocation.return_value(None)
        elif method == "Invoke":
            notice, key = parameters.unpack()
            emit("ActionInvoked", "(us)", (notice, key))
            invocation.return_value(None)

    def on_bus(connection, _name):
        for interface in Gio.DBusNodeInfo.new_for_xml(XML).interfaces:
            connection.register_object(PATH, interface, on_call, None, None)

    Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE,
                     on_bus, lambda *_: say("ready"), lambda *_: loop.quit())
    loop.run()
    return 1  # the name was lost, or never had


def invoke(notice, key):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync(NAME, PATH, CONTROL, "Invoke",
                  GLib.Variant("(us)", (notice, key)), None,
                  Gio.DBusCallFlags.NONE, TIMEOUT_MS, None)
    return 0


def main(argv):
    if argv[:1] == ["serve"]:
        return serve(argv[1:])
    if argv[:1] == ["invoke"] and len(argv) == 3:
        return invoke(int(argv[1]), argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
