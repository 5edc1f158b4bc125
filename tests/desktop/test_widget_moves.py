"""Every kind of widget is moved by a press and drag on a place of it that no control acts on,
with the real pointer: one app start with one widget of each stored kind on the right monitor,
each dragged onto the left one; the stored place is the cell the grid's formulas give for the
drop. The kinds in the states a new user meets: the web pages shown (a loopback page stands in
for the sites), a calendar and a reminders card with access and nothing to show. A press that a
control or a text keeps, slipped off onto the other monitor, moves nothing."""

import json
import signal
import unittest

import desktopkit as kit
from test_side_panel import drag, line
from test_web import PAGE_BLUE, LoopbackPages
from test_widgets_desktop import (PRIMARY_BOTTOM, SONOMA, grid_oracle, layer_screens,
                                  store_path, stored_widgets)

STRIP = 20
SMALL, MEDIUM, LARGE = [1, 1], [2, 1], [2, 2]
SIZES = {"small": SMALL, "medium": MEDIUM, "large": LARGE}

# Kind, stored entry, window title, and where on the card the press goes, named: fractions of
# the card's width and height, or pixels in from its left and top edges. Each place is one no
# control acts on: the card's margin or frame, its background, an empty list.
KINDS = [
    ("alarm", {"size": "small"}, "Alarm", "the top margin", (0.5, 6)),
    ("apps", {"size": "small", "apps": []}, "App Shortcuts", "the left margin", (6, 0.5)),
    ("browser", {"size": "large", "url": "<page>"}, "Browser", "the frame's left side", (4, 0.5)),
    ("calculator", {"size": "small"}, "Calculator", "the top margin", (0.5, 5)),
    ("calendar", {"size": "medium"}, "Calendar", "the middle of its empty list", (0.5, 0.5)),
    ("calendar", {"size": "small"}, "Calendar", "the middle of its month", (0.5, 0.5)),
    ("chatGPT", {"size": "large"}, "ChatGPT", "the frame's top side", (0.5, 4)),
    ("clock", {"size": "small"}, "Clock", "the top margin", (0.5, 6)),
    ("countdown", {"size": "small"}, "Countdown", "the left margin", (6, 0.5)),
    ("emoji", {"size": "small"}, "Emoji", "the left margin", (4, 0.5)),
    ("music", {"size": "small"}, "Music", "the top margin", (0.5, 6)),
    ("notes", {"size": "small"}, "Sticky Notes", "the drag handle", (0.5, 8)),
    ("photos", {"size": "small"}, "Photos", "the photo", (0.5, 0.5)),
    ("reminders", {"size": "medium"}, "Reminders", "the middle of the empty card", (0.5, 0.5)),
    ("tiktok", {"size": "large"}, "TikTok", "the top bar", (0.5, 8)),
    ("stats", {"size": "small"}, "Stats", "the top margin", (0.5, 5)),
    ("stopwatch", {"size": "small"}, "Stopwatch", "the top margin", (0.5, 6)),
    ("timer", {"size": "small"}, "Timer", "the background", (0.5, 6)),
    ("video", {"size": "small"}, "Video", "the empty card", (0.5, 0.5)),
    ("weather", {"size": "small"}, "Weather", "the left margin", (5, 0.5)),
]
# How far each widget is dragged: onto the left monitor, off the cell it would land in there.
DRAG = (-1920 + 50, 35)
WEB_KINDS = ("browser", "chatGPT", "tiktok")


def windows(key=lambda title, x, w: (title, 1 if w < 2 * SONOMA[0] else 2)):
    """{key: (id, x, y, w, h)} of the widget windows, from wmctrl; keyed by title and width in
    columns unless told otherwise."""
    found = {}
    for line in kit.walk("wmctrl", "-l", "-G").splitlines():
        fields = line.split(None, 7)
        if len(fields) == 8 and fields[7].endswith(" — Tirvelle"):
            x, y, w, h = map(int, fields[2:6])
            found[key(fields[7][:-len(" — Tirvelle")], x, w)] = (fields[0], x, y, w, h)
    return found


def windows_by_monitor():
    """{(title, "left" or "right"): (id, x, y, w, h)} of the widget windows."""
    return windows(lambda title, x, w: (title, "left" if x < 1920 else "right"))


def key(kind):
    return kind[2], SIZES[kind[1]["size"]][0]


def first_run_store(sandbox):
    """A first run on the right monitor, quit: the settings file's path, what it holds, and the
    first widget's stored place, to build other widgets' places on."""
    kit.run("xdotool", "mousemove", "2500", "500")
    first = sandbox.start()
    assert kit.wait_for(windows, timeout=30), "the first run showed no widget"
    first.send_signal(signal.SIGTERM)
    assert first.wait(timeout=20) == 0
    path = store_path(sandbox)
    store = json.loads(path.read_text())
    place = json.loads(store["values"]["kUserdefaultsWidgets"]["value"])[0]["positions"][0]
    return path, store, place


def on_card(place, w, h):
    """The press point of a place, relative to the window (the card lies under its strip)."""
    def along(value, length):
        return round(value * length) if value < 1 else value
    return along(place[0], w), STRIP + along(place[1], h - STRIP)


class WidgetMovesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pages = LoopbackPages()
        cls.sandbox = kit.AppSandbox()
        # Chromium refuses its sandbox to root.
        cls.sandbox.env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        # The chat and the short videos start on the page too.
        cls.sandbox.env["TIRVELLE_WEB_SITE_ROOT"] = cls.pages.url.rstrip("/")
        left, right = layer_screens()
        cls.left = left
        path, store, place = first_run_store(cls.sandbox)
        # Access given, and nothing to show: no calendar and no reminders folder.
        store["values"]["calendarsAccess"] = {"type": "integer", "value": 3}
        store["values"]["remindersAccess"] = {"type": "integer", "value": 3}
        # Largest first, so that the grid packs them all onto the right monitor.
        footprint = lambda kind: SIZES[kind[1]["size"]]
        kinds = sorted(KINDS, key=lambda kind: -footprint(kind)[0] * footprint(kind)[1])
        cells = grid_oracle.solve({"frame": right["frame"], "visible": right["visibleFrame"],
                                   "cell": SONOMA[0], "spacing": SONOMA[1], "probes": [],
                                   "sequence": [footprint(kind) for kind in kinds]})["placed"]
        widgets = [dict({k: cls.pages.url if v == "<page>" else v for k, v in entry.items()},
                        type=kind, positions=[dict(place, origin={
                            "x": x - right["frame"][0], "y": y - right["frame"][1]})])
                   for (kind, entry, *_), (x, y) in zip(kinds, cells)]
        store["values"]["kUserdefaultsWidgets"]["value"] = json.dumps(widgets)
        path.write_text(json.dumps(store))

        cls.app = cls.sandbox.start()
        keys = [key(kind) for kind in KINDS]
        cls.places = kit.wait_still(lambda: (lambda found: all(k in found for k in keys)
                                             and found)(windows()), timeout=60)
        assert cls.places, "not every widget window was mapped and still: %s" % windows()

    @classmethod
    def tearDownClass(cls):
        cls.sandbox.close()
        cls.pages.close()

    def test_every_kind_moves_by_a_drag_on_a_free_place(self):
        # The pages come once the engine has started: each shows the page's colour at its
        # middle, where its page takes every press.
        for kind, entry, title, *_ in KINDS:
            if kind in WEB_KINDS:
                _, x, y, w, h = self.places[title, SIZES[entry["size"]][0]]
                shown = lambda: PAGE_BLUE in kit.screen_pixels(x + w // 2 - 20, y + h // 2, 40, 1)
                self.assertTrue(kit.wait_for(shown, timeout=90), "%s shows no page" % kind)
        expected = {}
        for kind, entry, title, where, place in KINDS:
            window, x, y, w, h = self.places[title, SIZES[entry["size"]][0]]
            px, py = on_card(place, w, h)
            start = (x + px, y + py)
            drag(start, line(start, (start[0] + DRAG[0], start[1] + DRAG[1]), steps=10))
            to_x, to_y = x + DRAG[0], y + DRAG[1]
            rows = SIZES[entry["size"]][1]
            cell = grid_oracle.solve({
                "frame": self.left["frame"], "visible": self.left["visibleFrame"],
                "cell": SONOMA[0], "spacing": SONOMA[1],
                "probes": [[to_x, PRIMARY_BOTTOM - to_y - h]]})["nearest"][str(rows)][0]
            expected[kind, entry["size"]] = (where, cell)
            target = (round(cell[0]), round(PRIMARY_BOTTOM - (cell[1] + h)))
            # Each drag after the last one's snap; one that did not move its window shows in the
            # stored place.
            kit.wait_for(lambda: kit.window_geometry(window)[:2] == target, timeout=3)

        self.app.send_signal(signal.SIGTERM)
        self.assertEqual(self.app.wait(timeout=30), 0)
        stored = {(widget["type"], widget["size"]): widget["positions"][0]
                  for widget in stored_widgets(self.sandbox)}
        for (kind, size), (where, cell) in expected.items():
            with self.subTest(kind=kind, size=size, place=where):
                position = stored[kind, size]
                relative = (round(cell[0] - self.left["frame"][0]),
                            round(cell[1] - self.left["frame"][1]))
                self.assertEqual((position["screen"], round(position["origin"]["x"]),
                                  round(position["origin"]["y"])),
                                 (self.left["id"], *relative),
                                 "%s was not moved by a drag on %s" % (kind, where))


# Widget, monitor, what the press is on, where (in from the window's left and top edges, from
# its width and height), and where on the other monitor the pointer lets go: free ground, away
# from the widgets in each monitor's first band.
SLIPS = [
    ("Stopwatch", "right", "Start", lambda w, h: (w - 32, h - 32), (1000, 600)),
    ("Timer", "right", "the hours field", lambda w, h: (37, STRIP + 55), (1000, 600)),
    ("Calculator", "right", "+", lambda w, h: (15, h - 45), (1000, 600)),
    ("Sticky Notes", "right", "its text", lambda w, h: (60, STRIP + 28), (1000, 600)),
    ("Stopwatch", "left", "Start", lambda w, h: (w - 32, h - 32), (2900, 600)),
    ("Calculator", "left", "+", lambda w, h: (15, h - 45), (2900, 600)),
]
# Per monitor, in the order the grid places them: kind, size, window title.
SLIP_WIDGETS = {"left": [("stopwatch", "small", "Stopwatch"), ("calculator", "small", "Calculator")],
                "right": [("stopwatch", "small", "Stopwatch"), ("timer", "small", "Timer"),
                          ("calculator", "small", "Calculator"), ("notes", "medium", "Sticky Notes")]}


class SlipsOffControlsTest(unittest.TestCase):
    """Widgets on both monitors; each press on a control, or on a note's text, goes in steps onto
    the other monitor before the release, as a hand slips."""

    @classmethod
    def setUpClass(cls):
        cls.sandbox = kit.AppSandbox()
        cls.screens = dict(zip(("left", "right"), layer_screens()))
        path, store, place = first_run_store(cls.sandbox)
        widgets = []
        # {(title, monitor): (kind, screen, x, y)} as written, origins rounded.
        cls.written = {}
        for side, kinds in SLIP_WIDGETS.items():
            screen = cls.screens[side]
            cells = grid_oracle.solve({"frame": screen["frame"], "visible": screen["visibleFrame"],
                                       "cell": SONOMA[0], "spacing": SONOMA[1], "probes": [],
                                       "sequence": [SIZES[size] for _, size, _ in kinds]})["placed"]
            for (kind, size, title), (x, y) in zip(kinds, cells):
                origin = {"x": x - screen["frame"][0], "y": y - screen["frame"][1]}
                widgets.append({"type": kind, "size": size,
                                "positions": [dict(place, screen=screen["id"], origin=origin)]})
                cls.written[title, side] = (kind, screen["id"], round(origin["x"]),
                                            round(origin["y"]))
        store["values"]["kUserdefaultsWidgets"]["value"] = json.dumps(widgets)
        path.write_text(json.dumps(store))

        cls.app = cls.sandbox.start()
        cls.places = kit.wait_still(lambda: (lambda found: all(k in found for k in cls.written)
                                             and found)(windows_by_monitor()), timeout=60)
        assert cls.places, "not every widget window was mapped and still: %s" % windows()

    @classmethod
    def tearDownClass(cls):
        cls.sandbox.close()

    def test_a_press_the_view_keeps_let_go_on_the_other_monitor_moves_nothing(self):
        # Some text in the note to select, typed after a click into it.
        note, x, y, w, h = self.places["Sticky Notes", "right"]
        kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
        self.assertTrue(kit.focused(note), "the note did not take the keyboard")
        card = (x, y + STRIP, w, h - STRIP)
        before = kit.screen_pixels(*card)
        kit.run("xdotool", "type", "--delay", "40", "words to select by a drag")
        self.assertTrue(kit.settled_pixels(*card, before=before, timeout=10),
                        "the note shows no typed text")

        for title, side, what, at, release in SLIPS:
            with self.subTest(widget=title, monitor=side, press=what):
                window = self.places[title, side][0]
                held = kit.wait_still(lambda: kit.window_geometry(window))
                x, y, w, h = held
                start = (x + at(w, h)[0], y + at(w, h)[1])
                drag(start, line(start, release, steps=20))
                self.assertEqual(kit.wait_still(lambda: kit.window_geometry(window)), held,
                                 "%s moved" % title)

        # The quit stores what a snap still under way would have put.
        self.app.send_signal(signal.SIGTERM)
        self.assertEqual(self.app.wait(timeout=30), 0)
        stored = {(widget["type"], widget["positions"][0]["screen"],
                   round(widget["positions"][0]["origin"]["x"]),
                   round(widget["positions"][0]["origin"]["y"]))
                  for widget in stored_widgets(self.sandbox)}
        for (title, side), written in self.written.items():
            with self.subTest(widget=title, monitor=side):
                self.assertIn(written, stored, "%s was stored elsewhere" % title)

if __name__ == "__main__":
    unittest.main()
