#!/usr/bin/python3
"""A media player on the session bus, for tests and screenshots: org.mpris.MediaPlayer2 with its
Player interface (properties, PropertiesChanged, methods) and, unless --no-playlists, Playlists.

    fake-mpris-player.py [--name NAME] [--no-playlists] [--playing] [--art URL]

The test drives it through org.tirvelle.Test.Player at the same path:
  SetStatus(s status, x position_us)     SetTrack(s title, as artists, s album, x length_us, s art)
  SetErrors(b fail)                      every Player call and GetAll answer an error
  SetHang(b hang)                        GetAll is never answered (the player hangs)
  Calls() -> as                          the Player and Playlists calls received, in order
  ClearTrack()                           metadata without a title
Prints "ready" once it owns its name."""

import argparse

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

ROOT = "org.mpris.MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
PLAYLISTS = "org.mpris.MediaPlayer2.Playlists"
PROPERTIES = "org.freedesktop.DBus.Properties"
CONTROL = "org.tirvelle.Test.Player"
PATH = "/org/mpris/MediaPlayer2"
TRACK_ID = "/org/tirvelle/track/1"
PLAYLIST_IDS = ["/org/tirvelle/playlist/a", "/org/tirvelle/playlist/b"]


class Failed(dbus.exceptions.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.Failed"


class Player(dbus.service.Object):
    def __init__(self, bus, playlists):
        super().__init__(bus, PATH)
        self.playlists = playlists
        self.status = "Stopped"
        self.position = 0
        self.loop = "None"
        self.shuffle = False
        self.metadata = {}
        self.fail = False
        self.hang = False
        self.hung = []
        self.calls = []

    # The player's side.

    def check(self, call):
        self.calls.append(call)
        if self.fail:
            raise Failed("The player refused")

    def player_properties(self):
        return {
            "PlaybackStatus": dbus.String(self.status),
            "LoopStatus": dbus.String(self.loop),
            "Shuffle": dbus.Boolean(self.shuffle),
            "Metadata": dbus.Dictionary(self.metadata, signature="sv"),
            "Position": dbus.Int64(self.position),
            "Rate": dbus.Double(1.0),
            "CanGoNext": True, "CanGoPrevious": True, "CanPlay": True, "CanPause": True,
            "CanSeek": True, "CanControl": True,
        }

    def changed(self, **values):
        self.PropertiesChanged(PLAYER, values, [])

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}",
                         async_callbacks=("reply", "error"))
    def GetAll(self, interface, reply, error):
        if interface == PLAYER:
            if self.hang:
                self.hung.append(reply)
                return
            if self.fail:
                error(Failed("The player refused"))
                return
            reply(self.player_properties())
        elif interface == ROOT:
            reply({"Identity": "Fake", "CanQuit": False, "CanRaise": False,
                   "HasTrackList": False, "DesktopEntry": "fake-player",
                   "SupportedUriSchemes": dbus.Array([], signature="s"),
                   "SupportedMimeTypes": dbus.Array([], signature="s")})
        elif interface == PLAYLISTS and self.playlists:
            reply({"PlaylistCount": dbus.UInt32(len(PLAYLIST_IDS)),
                   "Orderings": dbus.Array(["Alphabetical"], signature="s")})
        else:
            error(dbus.exceptions.DBusException(
                "No such interface", name="org.freedesktop.DBus.Error.UnknownInterface"))

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface != PLAYER:
            raise dbus.exceptions.DBusException(
                "No such interface", name="org.freedesktop.DBus.Error.UnknownInterface")
        self.check("Get " + name)
        return self.player_properties()[name]

    @dbus.service.method(PROPERTIES, in_signature="ssv")
    def Set(self, interface, name, value):
        self.check("Set %s %s" % (name, value))
        if name == "LoopStatus":
            self.loop = str(value)
            self.changed(LoopStatus=dbus.String(self.loop))
        elif name == "Shuffle":
            self.shuffle = bool(value)
            self.changed(Shuffle=dbus.Boolean(self.shuffle))

    @dbus.service.signal(PROPERTIES, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass

    @dbus.service.method(PLAYER)
    def PlayPause(self):
        self.check("PlayPause")
        self.status = "Paused" if self.status == "Playing" else "Playing"
        self.changed(PlaybackStatus=self.status)

    @dbus.service.method(PLAYER)
    def Play(self):
        self.check("Play")
        self.status = "Playing"
        self.changed(PlaybackStatus=self.status)

    @dbus.service.method(PLAYER)
    def Next(self):
        self.check("Next")

    @dbus.service.method(PLAYER)
    def Previous(self):
        self.check("Previous")

    @dbus.service.method(PLAYER, in_signature="x")
    def Seek(self, offset):
        self.check("Seek %d" % offset)
        self.position += offset

    @dbus.service.method(PLAYER, in_signature="ox")
    def SetPosition(self, track, position):
        self.check("SetPosition %s %d" % (track, position))
        if track == self.metadata.get("mpris:trackid"):
            self.position = position

    @dbus.service.method(PLAYLISTS, in_signature="uusb", out_signature="a(oss)")
    def GetPlaylists(self, index, count, order, reverse):
        if not self.playlists:
            raise dbus.exceptions.DBusException(
                "No such interface", name="org.freedesktop.DBus.Error.UnknownMethod")
        self.check("GetPlaylists %d %d %s" % (index, count, order))
        found = [(dbus.ObjectPath(p), p.rsplit("/", 1)[1], "") for p in PLAYLIST_IDS]
        return dbus.Array(found[index:index + count], signature="(oss)")

    @dbus.service.method(PLAYLISTS, in_signature="o")
    def ActivatePlaylist(self, playlist):
        if not self.playlists:
            raise dbus.exceptions.DBusException(
                "No such interface", name="org.freedesktop.DBus.Error.UnknownMethod")
        self.check("ActivatePlaylist " + playlist)
        self.status = "Playing"
        self.changed(PlaybackStatus=self.status)

    # The test's side.

    @dbus.service.method(CONTROL, in_signature="sx")
    def SetStatus(self, status, position):
        self.status = status
        self.position = position
        self.changed(PlaybackStatus=status)

    @dbus.service.method(CONTROL, in_signature="sassxs")
    def SetTrack(self, title, artists, album, length, art):
        self.metadata = {"mpris:trackid": dbus.ObjectPath(TRACK_ID),
                         "xesam:title": dbus.String(title),
                         "xesam:artist": dbus.Array(artists, signature="s"),
                         "mpris:length": dbus.Int64(length)}
        if album:
            self.metadata["xesam:album"] = dbus.String(album)
        if art:
            self.metadata["mpris:artUrl"] = dbus.String(art)
        self.changed(Metadata=dbus.Dictionary(self.metadata, signature="sv"))

    @dbus.service.method(CONTROL)
    def ClearTrack(self):
        self.metadata = {"mpris:length": dbus.Int64(1000000)}

    @dbus.service.method(CONTROL, in_signature="b")
    def SetErrors(self, fail):
        self.fail = bool(fail)

    @dbus.service.method(CONTROL, in_signature="b")
    def SetHang(self, hang):
        self.hang = bool(hang)

    @dbus.service.method(CONTROL, out_signature="as")
    def Calls(self):
        return dbus.Array(self.calls, signature="s")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--name", default="org.mpris.MediaPlayer2.fake")
    parser.add_argument("--no-playlists", action="store_true")
    parser.add_argument("--playing", action="store_true")
    parser.add_argument("--art", default="")
    options = parser.parse_args()

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    player = Player(bus, not options.no_playlists)
    if options.playing:
        player.SetTrack("Evening Tide", ["Mira Oskel", "The Lanterns"], "Harbour Lights",
                        214000000, options.art)
        player.status = "Playing"
        player.position = 83000000
        player.loop = "Playlist"
        player.shuffle = True
    name = dbus.service.BusName(options.name, bus)
    print("ready", flush=True)
    GLib.MainLoop().run()


main()
