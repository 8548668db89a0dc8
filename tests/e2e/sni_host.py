"""A tray host that speaks StatusNotifierItem, on the session bus of the
environment, for the end-to-end tests. Runs with the system's Python (it needs
its GObject bindings, python3-gi).

    sni_host.py watch              owns org.kde.StatusNotifierWatcher and says
                                   that a host is registered; prints "ready",
                                   then each item that registers as a JSON line
                                   {"service": ..., "path": ...}
    sni_host.py menu SERVICE PATH  prints the item's menu as a host reads it:
                                   {"Menu": path, "ToolTip": [title, text],
                                   "layout": {"id", "props", "children"}}
    sni_host.py click SERVICE PATH ID
                                   clicks item ID of the item's menu
    sni_host.py press SERVICE PATH METHOD
                                   calls Activate, SecondaryActivate or
                                   ContextMenu on the item, as a tray does for
                                   a left, middle or right click on its icon
"""

import json
import sys

from gi.repository import Gio, GLib

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
DBUSMENU = "com.canonical.dbusmenu"
TIMEOUT_MS = 5000

WATCHER_XML = f"""
<node>
  <interface name="{WATCHER}">
    <method name="RegisterStatusNotifierItem">
      <arg name="service" type="s" direction="in"/>
    </method>
    <method name="RegisterStatusNotifierHost">
      <arg name="service" type="s" direction="in"/>
    </method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>"""


def say(line):
    print(line, flush=True)


def watch():
    items = []
    loop = GLib.MainLoop()

    def on_call(connection, sender, path, interface, method, parameters,
                invocation):
        if method == "RegisterStatusNotifierItem":
            (service,) = parameters.unpack()
            # An item names its bus name, or only its object path on the
            # sender's connection.
            if service.startswith("/"):
                service, item_path = sender, service
            else:
                item_path = "/StatusNotifierItem"
            items.append(service)
            connection.emit_signal(None, "/StatusNotifierWatcher", WATCHER,
                                   "StatusNotifierItemRegistered",
                                   GLib.Variant("(s)", (service,)))
            say(json.dumps({"service": service, "path": item_path}))
        invocation.return_value(None)

    def on_get(connection, sender, path, interface, name):
        return {"RegisteredStatusNotifierItems": GLib.Variant("as", items),
                "IsStatusNotifierHostRegistered": GLib.Variant("b", True),
                "ProtocolVersion": GLib.Variant("i", 0)}[name]

    def on_bus(connection, _name):
        interface = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0]
        connection.register_object("/StatusNotifierWatcher", interface,
                                   on_call, on_get, None)

    Gio.bus_own_name(Gio.BusType.SESSION, WATCHER,
                     Gio.BusNameOwnerFlags.NONE, on_bus,
                     lambda *_: say("ready"), lambda *_: loop.quit())
    loop.run()
    return 1  # the name was lost, or never had


def call(bus, service, path, interface, method, args, reply=None):
    return bus.call_sync(service, path, interface, method, args,
                         GLib.VariantType(reply) if reply else None,
                         Gio.DBusCallFlags.NONE, TIMEOUT_MS, None)


def item_property(bus, service, path, name):
    return call(bus, service, path, "org.freedesktop.DBus.Properties", "Get",
                GLib.Variant("(ss)", (ITEM, name)), "(v)").unpack()[0]


def menu(service, path, about_to_show=True):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    menu_path = item_property(bus, service, path, "Menu")
    tip = item_property(bus, service, path, "ToolTip")
    result = {"Menu": menu_path, "ToolTip": [tip[2], tip[3]]}
    if menu_path != "/NO_DBUSMENU":
        # As a host does before it shows the menu: the program may change it. A
        # host that read the layout earlier shows what it read unless told
        # the layout changed.
        if about_to_show:
            call(bus, service, menu_path, DBUSMENU, "AboutToShow",
                 GLib.Variant("(i)", (0,)))
        _revision, layout = call(bus, service, menu_path, DBUSMENU,
                                 "GetLayout",
                                 GLib.Variant("(iias)", (0, -1, [])),
                                 "(u(ia{sv}av))").unpack()
        result["layout"] = as_node(layout)
    say(json.dumps(result))
    return 0


def as_node(layout):
    item_id, props, children = layout
    return {"id": item_id, "props": props,
            "children": [as_node(child) for child in children]}


def click(service, path, item_id):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    menu_path = item_property(bus, service, path, "Menu")
    call(bus, service, menu_path, DBUSMENU, "Event",
         GLib.Variant("(isvu)", (item_id, "clicked", GLib.Variant("i", 0), 0)))
    return 0


def press(service, path, method):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    call(bus, service, path, ITEM, method, GLib.Variant("(ii)", (10, 10)))
    return 0


def main(argv):
    if argv[:1] == ["watch"]:
        return watch()
    if argv[:1] == ["menu"] and len(argv) == 3:
        return menu(argv[1], argv[2])
    if argv[:1] == ["layout"] and len(argv) == 3:
        return menu(argv[1], argv[2], about_to_show=False)
    if argv[:1] == ["click"] and len(argv) == 4:
        return click(argv[1], argv[2], int(argv[3]))
    if argv[:1] == ["press"] and len(argv) == 4:
        return press(argv[1], argv[2], argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
