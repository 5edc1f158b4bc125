"""Presses that move inside a widget's view in the real app, made with xdotool: where a view has
a drag or a press-and-move of its own (the apps grid's reordering, a calculator key, text
selection, the emoji grid and its scroll bar, the music and video sliders) the view keeps the
press and the window stays in its cell; a press on the apps grid's margin or on a photo moves
the widget. What each view did is read from outside: the stored order and note, the fake
player's calls, the pixels drawn."""

import json
import signal
import subprocess
import time
import unittest
from pathlib import Path

import desktopkit as kit
from test_emoji import widget_titles
from test_notes import NOTE_ID, archived_string, records
from test_video import folder_components, make_clips
from test_widgets_desktop import SONOMA, grid_oracle, layer_screens

FAKE_PLAYER = Path(__file__).resolve().parents[1] / "Support" / "fake-mpris-player.py"
PLAYER_NAME = "org.mpris.MediaPlayer2.fake"
APPS = ["app%d.desktop" % number for number in range(1, 6)]
# The apps grid of the medium size: five columns of 59 px, centred (25 px margins), its first
# row 23.5 px below the view's top; the view lies under the window's 20 px strip.
APPS_GRID = (25, 20 + 23.5, 59)


def window(title):
    """(id, x, y, w, h) of the widget window with that title, from wmctrl."""
    for line in kit.walk("wmctrl", "-l", "-G").splitlines():
        fields = line.split(None, 7)
        if len(fields) == 8 and fields[7] == title + " — Tirvelle":
            return (fields[0], *map(int, fields[2:6]))
    return None


def geometry(title):
    found = window(title)
    return found and found[1:]


def pixel(x, y):
    return kit.screen_pixels(x, y, 1, 1)


def player(*call):
    """A call of the fake player's test interface through gdbus; its printed answer."""
    return kit.run("gdbus", "call", "--session", "--dest", PLAYER_NAME, "--object-path",
                   "/org/mpris/MediaPlayer2", "--method", "org.tirvelle.Test.Player." + call[0],
                   *call[1:]).stdout


class ViewDragsTest(unittest.TestCase):
    """One app start with one widget of each kind, each in its own cell of the right monitor."""

    @classmethod
    def setUpClass(cls):
        cls.sandbox = kit.AppSandbox()
        # The player backend the tests pin; no sound server: the sound goes nowhere.
        cls.sandbox.env.update(QT_MEDIA_BACKEND="gstreamer", PULSE_SERVER="unix:/nonexistent")
        applications = Path(cls.sandbox.env["XDG_DATA_HOME"]) / "applications"
        applications.mkdir(parents=True)
        for number, entry in enumerate(APPS, 1):
            (applications / entry).write_text(
                "[Desktop Entry]\nType=Application\nName=App %d\nExec=true\n" % number)
        clips = cls.sandbox.root / "clips"
        clips.mkdir()
        make_clips(clips)
        cls.player = subprocess.Popen(["/usr/bin/python3", str(FAKE_PLAYER), "--name", PLAYER_NAME],
                                      stdout=subprocess.PIPE, text=True)
        assert cls.player.stdout.readline().strip() == "ready", "the fake player did not start"
        player("SetTrack", "Song", "['Artist']", "Album", "300000000", "")
        player("SetStatus", "Paused", "30000000")

        right = layer_screens()[1]
        kit.run("xdotool", "mousemove", "2500", "500")
        first = cls.sandbox.start()
        assert kit.wait_for(widget_titles, timeout=30), "the first run showed no widget"
        first.send_signal(signal.SIGTERM)
        assert first.wait(timeout=20) == 0
        cls.store = next((cls.sandbox.root / "config" / "tirvelle").glob("*.json"))
        store = json.loads(cls.store.read_text())
        place = json.loads(store["values"]["kUserdefaultsWidgets"]["value"])[0]["positions"][0]
        kinds = [({"type": "apps", "size": "medium", "apps": [{"path": a} for a in APPS]}, [2, 1]),
                 ({"type": "calculator", "size": "small"}, [1, 1]),
                 ({"type": "notes", "size": "medium", "id": NOTE_ID}, [2, 1]),
                 ({"type": "emoji", "size": "medium"}, [2, 1]),
                 ({"type": "music", "size": "medium"}, [2, 1]),
                 (dict({"type": "video", "size": "medium"}, **json.loads(folder_components(clips))),
                  [2, 1]),
                 ({"type": "photos", "size": "small"}, [1, 1])]
        cells = grid_oracle.solve({"frame": right["frame"], "visible": right["visibleFrame"],
                                   "cell": SONOMA[0], "spacing": SONOMA[1], "probes": [],
                                   "sequence": [footprint for _, footprint in kinds]})["placed"]
        widgets = [dict(widget, positions=[dict(place, origin={"x": x - right["frame"][0],
                                                                "y": y - right["frame"][1]})])
                   for (widget, _), (x, y) in zip(kinds, cells)]
        store["values"]["kUserdefaultsWidgets"]["value"] = json.dumps(widgets)
        cls.store.write_text(json.dumps(store))
        cls.app = cls.sandbox.start()
        titles = ["App Shortcuts", "Calculator", "Sticky Notes", "Emoji", "Music", "Video", "Photos"]
        cls.places = kit.wait_still(lambda: all(geometry(t) for t in titles)
                                    and {t: geometry(t) for t in titles}, timeout=60)
        assert cls.places, "not every widget window was mapped and still"

    @classmethod
    def tearDownClass(cls):
        cls.app.send_signal(signal.SIGTERM)
        cls.app.wait(timeout=20)
        cls.player.kill()
        cls.player.wait()
        cls.sandbox.close()

    def drag(self, title, points):
        """Presses at the first point, moves through the others in steps and releases at the
        last; returns where the window stood while the button was still held."""
        start = points[0]
        kit.run("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1")
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            for step in range(1, 7):
                kit.run("xdotool", "mousemove", str(round(x0 + (x1 - x0) * step / 6)),
                        str(round(y0 + (y1 - y0) * step / 6)))
                time.sleep(0.03)
        held = kit.wait_still(lambda: geometry(title))
        kit.run("xdotool", "mouseup", "1")
        return held

    def assertStays(self, title, held):
        """The window stood in its cell while held and stands there now."""
        self.assertEqual(held, self.places[title], "%s moved with the pointer" % title)
        self.assertEqual(kit.wait_still(lambda: geometry(title)), self.places[title])

    def stored(self, kind):
        widgets = json.loads(json.loads(self.store.read_text())["values"]
                             ["kUserdefaultsWidgets"]["value"])
        return next(widget for widget in widgets if widget["type"] == kind)

    def changed(self, region, before, what):
        after = kit.settled_pixels(*region, before=before, timeout=10)
        self.assertTrue(after, "%s did not change" % what)
        return after

    def test_apps_icons_reorder_and_the_margin_moves_the_widget(self):
        title = "App Shortcuts"
        x, y, w, h = self.places[title]
        left, top, side = APPS_GRID
        centre = lambda column: (x + left + side * column + side // 2, y + round(top) + side // 2)
        held = self.drag(title, [centre(0), centre(3)])
        self.assertStays(title, held)
        # Written with the widget list, a few seconds after the change.
        order = ["app2.desktop", "app3.desktop", "app4.desktop", "app1.desktop", "app5.desktop"]
        self.assertTrue(kit.wait_for(lambda: [a["path"] for a in self.stored("apps")["apps"]]
                                     == order, timeout=20),
                        "the stored order is %s" % self.stored("apps")["apps"])

        # The grid's left margin is the window's: four cells to the right.
        self.drag(title, [(x + 10, y + 80), (x + 10 + 720, y + 80)])
        moved = kit.wait_still(lambda: (lambda g: g and g[0] != x and g)(geometry(title)))
        self.assertTrue(moved, "a drag on the margin did not move the widget")
        self.assertAlmostEqual(moved[0] - x, 4 * (SONOMA[0] + SONOMA[1]), delta=2)
        self.assertEqual(moved[1], y)

    def test_a_calculator_key_keeps_a_press_that_slides_within_it(self):
        title = "Calculator"
        x, y, w, h = self.places[title]
        operation = (x + 10, y + 30, w - 20, 26)
        kit.run("xdotool", "mousemove", str(x + w // 2), str(y + 60), "click", "1")
        self.assertTrue(kit.focused(window(title)[0]), "the calculator did not take the keyboard")
        before = kit.screen_pixels(*operation)
        kit.run("xdotool", "type", "7")
        typed = self.changed(operation, before, "the operation line")
        # "+", the upper left key: pressed on its left part, slid 40 px within it.
        held = self.drag(title, [(x + 15, y + h - 45), (x + 55, y + h - 45)])
        self.changed(operation, typed, "the operation line after the slid press on +")
        self.assertStays(title, held)

    def test_text_is_selected_by_dragging_in_a_note(self):
        title = "Sticky Notes"
        x, y, w, h = self.places[title]
        kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h - 40), "click", "1")
        self.assertTrue(kit.focused(window(title)[0]), "the note did not take the keyboard")
        kit.run("xdotool", "type", "--delay", "40", "first line")
        kit.run("xdotool", "key", "Return")
        kit.run("xdotool", "type", "--delay", "40", "second line")
        path = lambda: next((self.sandbox.root / "data").glob("**/Notes/" + NOTE_ID), None)
        text = lambda: path() and archived_string(records(path().read_bytes())[2])
        self.assertTrue(kit.wait_for(lambda: text() == "first line\nsecond line"), text())
        # From beyond the end of the second line to before its start: the whole line.
        held = self.drag(title, [(x + w - 30, y + 79), (x + 8, y + 79)])
        kit.run("xdotool", "type", "X")
        self.assertTrue(kit.wait_for(lambda: text() == "first line\nX"), text())
        self.assertStays(title, held)

    def test_the_emoji_grid_and_its_scroll_bar_scroll(self):
        title = "Emoji"
        x, y, w, h = self.places[title]
        grid = (x + 12, y + 105, w - 40, h - 110)
        before = kit.wait_still(lambda: kit.screen_pixels(*grid))
        # The scroll bar's knob at the top of its track, dragged down.
        held = self.drag(title, [(x + w - 18, y + 104), (x + w - 18, y + 150)])
        knob = self.changed(grid, before, "the grid under its dragged scroll bar")
        self.assertStays(title, held)
        held = self.drag(title, [(x + w // 2, y + h - 10), (x + w // 2, y + h - 70)])
        self.changed(grid, knob, "the grid dragged by hand")
        self.assertStays(title, held)

    def test_the_music_slider_seeks(self):
        title = "Music"
        x, y, w, h = self.places[title]
        # The slider: 20 px in from each side, 165 px down; its 10 px handle at 30 s of 300 s.
        handle = (x + 20 + round(0.1 * (w - 40 - 10)) + 5, y + 165)
        self.assertTrue(kit.wait_for(lambda: min(pixel(*handle)) > 235, timeout=20),
                        "the slider does not show the player's position")
        held = self.drag(title, [handle, (x + 20 + 5 + round(0.6 * (w - 50)), y + 165)])
        self.assertStays(title, held)
        seeks = [call for call in player("Calls").split("'")
                 if call.startswith(("SetPosition", "Seek"))]
        self.assertTrue(seeks, "the player was not asked to seek")
        seconds = int(seeks[-1].split()[-1]) / 1e6
        self.assertAlmostEqual(seconds, 180, delta=15)

    def test_the_video_slider_seeks(self):
        title = "Video"
        x, y, w, h = self.places[title]
        # The slider shows under the pointer, 137 px down, from 4 px in to 24 px before the
        # right edge; filled in the widget's colour up to where the clip is.
        kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2))
        track = (x + 4, x + w - 24, y + 137)
        at = lambda fraction: (round(track[0] + 5 + fraction * (track[1] - track[0] - 10)), track[2])
        self.assertTrue(kit.wait_for(lambda: pixel(*at(0.9)) != pixel(*at(0.0)), timeout=20),
                        "the slider shows no unfilled track")
        # Pressed at a tenth of the clip and slid to three quarters (30 s of 40).
        held = self.drag(title, [at(0.1), at(0.75)])
        self.assertStays(title, held)
        self.assertTrue(kit.wait_for(lambda: pixel(*at(0.65)) == pixel(*at(0.0)), timeout=5),
                        "the clip did not go on from where the slider was let go")

    def test_a_drag_on_a_photo_moves_the_widget(self):
        title = "Photos"
        x, y, w, h = self.places[title]
        self.drag(title, [(x + w // 2, y + h // 2), (x + w // 2 + 900, y + h // 2)])
        moved = kit.wait_still(lambda: (lambda g: g and g[0] != x and g)(geometry(title)))
        self.assertTrue(moved, "a drag on the photo did not move the widget")
        self.assertAlmostEqual(moved[0] - x, 5 * (SONOMA[0] + SONOMA[1]), delta=2)


if __name__ == "__main__":
    unittest.main()
