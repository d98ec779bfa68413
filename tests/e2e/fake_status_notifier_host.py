# SPDX-License-Identifier: GPL-3.0-or-later
"""A StatusNotifierItem host and a notification service on a private session bus, for the tray test:
it owns org.kde.StatusNotifierWatcher (with a host registered) and org.freedesktop.Notifications, and
writes one line per call it receives to the file named on its command line:

    register <service> <path>      an icon registered itself
    notify <id> <summary>|<body>   a notification was shown (id is the one handed back)
    close <id>                     a notification was closed

Runs under the system Python (it needs PyGObject): /usr/bin/python3 fake_status_notifier_host.py LOG
"""

import sys

from gi.repository import Gio, GLib

WATCHER_XML = """
<node><interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
</interface></node>"""

NOTIFICATIONS_XML = """
<node><interface name="org.freedesktop.Notifications">
  <method name="Notify">
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
  </method>
  <method name="CloseNotification"><arg type="u" direction="in"/></method>
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  <method name="GetServerInformation">
    <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
    <arg type="s" direction="out"/>
  </method>
  <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
</interface></node>"""

log = open(sys.argv[1], "a", buffering=1, encoding="utf-8")
items = []
next_id = [0]


def watcher_call(connection, sender, path, interface, method, params, invocation):
    if method == "RegisterStatusNotifierItem":
        name = params.unpack()[0]
        service, item_path = (sender, name) if name.startswith("/") else (name, "/StatusNotifierItem")
        items.append(service)
        log.write(f"register {service} {item_path}\n")
        connection.emit_signal(None, path, interface, "StatusNotifierItemRegistered", GLib.Variant("(s)", (service,)))
    invocation.return_value(None)


def watcher_property(connection, sender, path, interface, name):
    if name == "RegisteredStatusNotifierItems":
        return GLib.Variant("as", items)
    if name == "IsStatusNotifierHostRegistered":
        return GLib.Variant("b", True)
    return GLib.Variant("i", 0)


def notifications_call(connection, sender, path, interface, method, params, invocation):
    if method == "Notify":
        _app, replaces, _icon, summary, body, _actions, _hints, _timeout = params.unpack()
        if replaces:
            ident = replaces
        else:
            next_id[0] += 1
            ident = next_id[0]
        log.write(f"notify {ident} {summary}|{body}\n")
        invocation.return_value(GLib.Variant("(u)", (ident,)))
    elif method == "CloseNotification":
        log.write(f"close {params.unpack()[0]}\n")
        invocation.return_value(None)
    elif method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["body"],)))
    else:
        invocation.return_value(GLib.Variant("(ssss)", ("fake", "kalindo-tests", "1", "1.2")))


def on_bus(connection, _name):
    watcher = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0]
    connection.register_object("/StatusNotifierWatcher", watcher, watcher_call, watcher_property, None)
    notifications = Gio.DBusNodeInfo.new_for_xml(NOTIFICATIONS_XML).interfaces[0]
    connection.register_object("/org/freedesktop/Notifications", notifications, notifications_call, None, None)


def on_name(_connection, name):
    log.write(f"owned {name}\n")


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.Notifications", Gio.BusNameOwnerFlags.NONE, on_bus, on_name,
                 None)
Gio.bus_own_name(Gio.BusType.SESSION, "org.kde.StatusNotifierWatcher", Gio.BusNameOwnerFlags.NONE, None, on_name,
                 None)
GLib.MainLoop().run()
