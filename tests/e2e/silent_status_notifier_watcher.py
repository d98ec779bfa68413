# SPDX-License-Identifier: GPL-3.0-or-later
"""A panel that hangs: owns org.kde.StatusNotifierWatcher on the session bus and never answers a call.

Runs under the system Python (it needs PyGObject): /usr/bin/python3 silent_status_notifier_watcher.py LOG
It writes "owned" to LOG once the name is its own, then sleeps: calls to it queue up unanswered.
"""

import sys
import time

from gi.repository import Gio, GLib

WATCHER_XML = """
<node><interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
</interface></node>"""

connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
watcher = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0]
# Registered, so that calls are queued for this thread's main loop, which never runs.
connection.register_object("/StatusNotifierWatcher", watcher, lambda *a: None, lambda *a: None, None)
connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                     GLib.Variant("(su)", ("org.kde.StatusNotifierWatcher", 4)), None, Gio.DBusCallFlags.NONE, -1,
                     None)
with open(sys.argv[1], "w", encoding="utf-8") as log:
    log.write("owned\n")
time.sleep(3600)
