#!/usr/bin/python3
"""A desktop portal's appearance settings on the session bus, for tests.

Serves org.freedesktop.portal.Settings.Read as the real portal does (a variant in a variant)
and emits SettingChanged when a test calls org.tirvelle.Test.Portal.SetScheme / SetAccent /
Unset. Prints "ready" once it owns its name."""

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

SETTINGS = "org.freedesktop.portal.Settings"
CONTROL = "org.tirvelle.Test.Portal"
APPEARANCE = "org.freedesktop.appearance"


class Portal(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.values = {}

    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def Read(self, namespace, key):
        if (namespace, key) not in self.values:
            raise dbus.exceptions.DBusException(
                "Requested setting not found", name="org.freedesktop.portal.Error.NotFound")
        # Older portals wrap the value in a second variant; so does this one.
        kind, value = self.values[(namespace, key)]
        return kind(value, variant_level=2)

    @dbus.service.signal(SETTINGS, signature="ssv")
    def SettingChanged(self, namespace, key, value):
        pass

    def store(self, key, kind, value):
        self.values[(APPEARANCE, key)] = (kind, value)
        self.SettingChanged(APPEARANCE, key, kind(value, variant_level=1))

    @dbus.service.method(CONTROL, in_signature="u")
    def SetScheme(self, scheme):
        self.store("color-scheme", dbus.UInt32, scheme)

    @dbus.service.method(CONTROL, in_signature="ddd")
    def SetAccent(self, red, green, blue):
        self.store("accent-color", lambda v, variant_level: dbus.Struct(
            v, signature="ddd", variant_level=variant_level), (red, green, blue))


dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
portal = Portal(bus)
name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
print("ready", flush=True)
GLib.MainLoop().run()
