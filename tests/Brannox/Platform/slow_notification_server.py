#!/usr/bin/python3
"""A notification server that takes its time, for the notification centre's tests.

It owns org.freedesktop.Notifications on the session bus and answers GetCapabilities and Notify
only DELAY seconds after each call (argument 1), printing the method's name when a call comes
in. Before answering Notify it already signals an action for the id it is about to give
("early"); right after the answer, another one ("prompt"). It ends when its input closes.
"""

import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


class SlowServer(dbus.service.Object):
    def __init__(self, bus, delay_ms):
        super().__init__(bus, PATH)
        self.delay_ms = delay_ms
        self.next_id = 41

    def later(self, action):
        GLib.timeout_add(self.delay_ms, lambda: action() and False)

    @dbus.service.method(NAME, in_signature="", out_signature="as",
                         async_callbacks=("reply", "error"))
    def GetCapabilities(self, reply, error):
        print("GetCapabilities", flush=True)
        self.later(lambda: reply(["body", "actions"]))

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u",
                         async_callbacks=("reply", "error"))
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout, reply, error):
        print("Notify", flush=True)
        self.next_id += 1
        given = dbus.UInt32(self.next_id)
        self.ActionInvoked(given, "early")

        def answer():
            reply(given)
            self.ActionInvoked(given, "prompt")

        self.later(answer)

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, id, action):
        pass


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    server = SlowServer(bus, int(float(sys.argv[1]) * 1000))
    name = dbus.service.BusName(NAME, bus)
    loop = GLib.MainLoop()
    GLib.io_add_watch(sys.stdin, GLib.IO_HUP | GLib.IO_IN, lambda *_: loop.quit())
    loop.run()
    del server, name


if __name__ == "__main__":
    main()
