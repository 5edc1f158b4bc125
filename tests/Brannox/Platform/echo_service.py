#!/usr/bin/python3
"""A small D-Bus peer for the D-Bus method-call bridge's tests, run on a private bus.

It owns org.tirvelle.test.Echo, prints the bus address once ready, and ends when its standard
input closes. It tells back exactly which D-Bus types and values each call carried.
"""

import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.tirvelle.test.Echo"
INTERFACE = "org.tirvelle.test.Echo"

SIGNATURES = [
    (dbus.Boolean, "b"), (dbus.Byte, "y"), (dbus.Int16, "n"), (dbus.UInt16, "q"),
    (dbus.Int32, "i"), (dbus.UInt32, "u"), (dbus.Int64, "x"), (dbus.UInt64, "t"),
    (dbus.Double, "d"), (dbus.ObjectPath, "o"), (dbus.Signature, "g"), (dbus.String, "s"),
    (dbus.Array, "a"), (dbus.Dictionary, "a{}"), (dbus.Struct, "()"),
]


def describe(value):
    code = next((sig for cls, sig in SIGNATURES if type(value) is cls), type(value).__name__)
    if getattr(value, "variant_level", 0):
        code = "v" + code
    if isinstance(value, dbus.Boolean):
        text = "true" if value else "false"
    else:
        text = str(value)
    return f"{code}:{text}"


class Echo(dbus.service.Object):
    @dbus.service.method(INTERFACE, in_signature=None, out_signature="as")
    def Describe(self, *args):
        return [describe(a) for a in args]

    @dbus.service.method(INTERFACE, in_signature="ss", out_signature="")
    def Fail(self, name, message):
        error = dbus.exceptions.DBusException(message, name=name)
        raise error

    @dbus.service.method(INTERFACE, in_signature="", out_signature="")
    def Nothing(self):
        pass

    @dbus.service.method(INTERFACE, in_signature="", out_signature="s")
    def State(self):
        return "playing"

    @dbus.service.method(INTERFACE, in_signature="", out_signature="a{sv}")
    def Metadata(self):
        return {
            "xesam:title": dbus.String("Song", variant_level=1),
            "mpris:length": dbus.Int64(215000000, variant_level=1),
            "xesam:artist": dbus.Array(["Someone"], signature="s", variant_level=1),
        }

    @dbus.service.method(INTERFACE, in_signature="", out_signature="ay")
    def Artwork(self):
        return dbus.ByteArray(b"\x89PNG\x00\xff")


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(NAME, bus)
    Echo(bus, "/org/tirvelle/test/Echo")
    loop = GLib.MainLoop()
    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP,
                      lambda *_: (loop.quit(), False)[1])
    print(os.environ["DBUS_SESSION_BUS_ADDRESS"], flush=True)
    loop.run()
    del name


if __name__ == "__main__":
    main()
