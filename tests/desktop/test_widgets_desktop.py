"""Widgets on a real X desktop (two monitors side by side, openbox with four desktops): the real
application places, restores, snaps and saves them; a probe running the widgets screen checks
pinning, mirroring, monitors coming and going, hiding, the dashboard, gathering and reset.
Expected cells come from tests/Tirvelle/Shell/grid_oracle.py, the grid's formulas in python."""

import json
import re
import subprocess
import sys
import time
import unittest
from pathlib import Path

from desktopkit import (AppSandbox, BUILD_DIR, ask, run, screen_pixels as pixels, slid_in,
                        switch_desktop, wait_for, wait_still, walk, window_geometry)
from test_app_lifecycle import tray_icon_windows
from test_desktop_layer import Probe, net_wm_state, stacking, wmctrl_desktop
from test_shell import popup_menus
from test_stopwatch import seconds

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "Tirvelle" / "Shell"))
import grid_oracle  # noqa: E402

WIDGETS_PROBE = BUILD_DIR / "tests" / "widgets-probe"
SONOMA = (165.2, 15)
PRIMARY_BOTTOM = 1080


def layer_screens():
    probe = Probe()
    try:
        return probe.ask("screens")["screens"]
    finally:
        probe.close()


def small_cells(screen):
    """Bottom-left corners of small footprints in band order, in desktop coordinates."""
    case = {"frame": screen["frame"], "visible": screen["visibleFrame"], "cell": SONOMA[0],
            "spacing": SONOMA[1], "probes": []}
    return grid_oracle.solve(case)["candidates"]["1"]


def first_run_cells(screen):
    """Bottom-left corners of the first-run set's footprints (a medium clock, two small clocks,
    the medium apps widget, the calculator, the stopwatch, two photos widgets), each placed after
    the one before, in desktop coordinates."""
    case = {"frame": screen["frame"], "visible": screen["visibleFrame"], "cell": SONOMA[0],
            "spacing": SONOMA[1], "probes": [],
            "sequence": [[2, 1], [1, 1], [1, 1], [2, 1], [1, 1], [1, 1], [1, 1], [1, 1]]}
    return grid_oracle.solve(case)["placed"]


def nearest(screen, point):
    case = {"frame": screen["frame"], "visible": screen["visibleFrame"], "cell": SONOMA[0],
            "spacing": SONOMA[1], "probes": [point]}
    return grid_oracle.solve(case)["nearest"]["1"][0]


def native_top_left(origin, height):
    return round(origin[0]), round(PRIMARY_BOTTOM - (origin[1] + height))


def widget_windows(title="Stopwatch — Tirvelle"):
    """(id, x, y, w, h) of the mapped windows with that title, from wmctrl -l -G."""
    found = []
    for line in walk("wmctrl", "-l", "-G").splitlines():
        fields = line.split(None, 7)
        if len(fields) == 8 and fields[7] == title:
            found.append((fields[0], *map(int, fields[2:6])))
    return found


def store_path(sandbox):
    return next((sandbox.root / "config" / "tirvelle").glob("*.json"))


def stored_widgets(sandbox):
    store = json.loads(store_path(sandbox).read_text())
    return json.loads(store["values"]["kUserdefaultsWidgets"]["value"])


def stored_stopwatch(sandbox):
    """The stored stopwatch of the first-run set."""
    stopwatch, = [widget for widget in stored_widgets(sandbox) if widget["type"] == "stopwatch"]
    return stopwatch


def store_widgets(sandbox, widgets):
    """Replaces the stored list in the settings file of a stopped app."""
    path = store_path(sandbox)
    store = json.loads(path.read_text())
    store["values"]["kUserdefaultsWidgets"]["value"] = json.dumps(widgets, separators=(",", ":"))
    path.write_text(json.dumps(store))


class RealAppTest(unittest.TestCase):
    def setUp(self):
        self.sandbox = AppSandbox()
        self.screens = layer_screens()
        self.right = self.screens[1]

    def tearDown(self):
        self.sandbox.close()

    def launch(self):
        process = self.sandbox.start()
        windows = wait_for(widget_windows, timeout=20)
        self.assertTrue(windows, "no widget window was mapped")
        self.assertTrue(slid_in(windows[0][0]), "the widget did not slide into its cell")
        return process

    def quit(self, process):
        process.terminate()
        self.assertEqual(process.wait(timeout=20), 0)

    def test_first_run_places_on_the_screen_under_the_mouse_and_a_restart_restores(self):
        run("xdotool", "mousemove", "2500", "500")
        process = self.launch()
        cells = [native_top_left(cell, SONOMA[0] + 20) for cell in first_run_cells(self.right)]
        small = (round(SONOMA[0]), round(SONOMA[0] + 20))
        medium = (round(2 * SONOMA[0] + SONOMA[1]), round(SONOMA[0] + 20))

        def shown():
            clocks = wait_for(lambda: len(widget_windows("Clock — Tirvelle")) == 3
                              and widget_windows("Clock — Tirvelle"), timeout=20)
            self.assertTrue(clocks, "the three clocks were not mapped")
            for window in clocks + widget_windows("Calculator — Tirvelle"):
                self.assertTrue(slid_in(window[0]), "a widget did not slide into its cell")
            return (sorted(tuple(window[1:]) for window in clocks),
                    [tuple(window[1:]) for window in widget_windows("Calculator — Tirvelle")],
                    [tuple(window[1:]) for window in widget_windows()])

        expected = (sorted([(*cells[0], *medium), (*cells[1], *small), (*cells[2], *small)]),
                    [(*cells[4], *small)], [(*cells[5], *small)])
        self.assertEqual(shown(), expected)
        self.quit(process)
        stored = stored_widgets(self.sandbox)
        self.assertEqual([w["type"] for w in stored],
                         ["clock", "clock", "clock", "apps", "calculator", "stopwatch", "photos", "photos"])
        self.assertEqual([w.get("location", {}).get("city") for w in stored[:3]],
                         [None, "Las Vegas", "Milano"])
        self.assertEqual([w["size"] for w in stored[:3]], ["medium", "small", "small"])

        run("xdotool", "mousemove", "100", "100")
        process = self.launch()
        self.assertEqual(shown(), expected)
        self.quit(process)

    def drag(self, window_x, window_y, to_x, to_y, screen):
        """Drags the window so that its top-left comes to (to_x, to_y) and waits until it has
        snapped into the nearest cell of screen; returns that cell's top-left."""
        # Press in the card's top margin, above the time: no control there takes the press.
        # (The strip above the card is cut out of the window when there is no compositor.)
        (_, _, _, _, h), = widget_windows()
        start = (window_x + 80, window_y + 28)
        run("xdotool", "mousemove", str(start[0]), str(start[1]))
        run("xdotool", "mousedown", "1")
        for step in range(1, 11):
            run("xdotool", "mousemove", str(start[0] + (to_x - window_x) * step // 10),
                str(start[1] + (to_y - window_y) * step // 10))
            time.sleep(0.03)
        run("xdotool", "mouseup", "1")
        target = native_top_left(nearest(screen, [to_x, PRIMARY_BOTTOM - to_y - h]), h)
        self.assertTrue(wait_for(lambda: widget_windows()[0][1:3] == target),
                        f"the widget did not snap into its cell at {target}")
        return target

    def test_a_drag_snaps_to_the_nearest_cell_and_is_saved(self):
        run("xdotool", "mousemove", "2500", "500")
        process = self.launch()
        (window, x, y, w, h), = widget_windows()
        self.drag(x, y, 2400, 420, self.right)
        origin_desktop = [2400, PRIMARY_BOTTOM - 420 - h]
        cell = nearest(self.right, origin_desktop)
        self.assertEqual(widget_windows()[0][1:3], native_top_left(cell, h))
        self.quit(process)
        position = stored_stopwatch(self.sandbox)["positions"][0]
        relative = [cell[0] - self.right["frame"][0], cell[1] - self.right["frame"][1]]
        self.assertAlmostEqual(position["origin"]["x"], relative[0], places=3)
        self.assertAlmostEqual(position["origin"]["y"], relative[1], places=3)
        self.assertEqual(position["space"], "")

    def test_a_widget_dragged_to_the_other_monitor_survives_a_restart(self):
        run("xdotool", "mousemove", "2500", "500")
        process = self.launch()
        (window, x, y, w, h), = widget_windows()
        self.drag(x, y, 600, 300, self.screens[0])
        moved = widget_windows()[0][1:3]
        self.assertLess(moved[0], 1920)
        self.quit(process)
        self.assertEqual(stored_stopwatch(self.sandbox)["positions"][0]["screen"],
                         self.screens[0]["id"])
        process = self.launch()
        self.assertEqual(widget_windows()[0][1:3], moved)
        self.quit(process)


    def test_a_drop_right_before_a_quit_from_the_other_monitors_tray_keeps_its_screen(self):
        run("xdotool", "mousemove", "2500", "500")
        process = self.launch()
        icons = wait_for(tray_icon_windows, timeout=15)
        self.assertTrue(icons, "no tray icon")
        tray = window_geometry(icons[0])
        self.assertLess(tray[0], 1920, "the tray is on the left monitor")
        (window, x, y, w, h), = widget_windows()
        to_x, to_y = 3200, 400
        start = (x + 80, y + 28)
        run("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1")
        for step in range(1, 11):
            run("xdotool", "mousemove", str(start[0] + (to_x - x) * step // 10),
                str(start[1] + (to_y - y) * step // 10))
            time.sleep(0.03)
        # At once from the drop to the tray on the other monitor, within the snap's 0.1 s.
        run("xdotool", "mouseup", "1", "mousemove", str(tray[0] + 4), str(tray[1] + 4),
            "click", "3")
        self.assertTrue(wait_for(popup_menus), "the context click showed no menu")

        # The menu grabs the keyboard a moment after it is mapped: Ctrl+Q until the app ends.
        def control_q():
            if process.poll() is None and popup_menus():
                run("xdotool", "key", "ctrl+q")
            return process.poll() is not None or not popup_menus()
        self.assertTrue(wait_for(control_q, timeout=15), "the menu stayed open")
        self.assertEqual(process.wait(timeout=20), 0)

        cell = nearest(self.right, [to_x, PRIMARY_BOTTOM - to_y - h])
        position = stored_stopwatch(self.sandbox)["positions"][0]
        self.assertEqual(position["screen"], self.right["id"])
        self.assertAlmostEqual(position["origin"]["x"], cell[0] - self.right["frame"][0], places=3)
        self.assertAlmostEqual(position["origin"]["y"], cell[1] - self.right["frame"][1], places=3)
        process = self.launch()
        self.assertEqual(widget_windows()[0][1:3], native_top_left(cell, h))
        self.quit(process)

    def test_a_widget_snapped_into_the_last_column_keeps_its_screen(self):
        left = self.screens[0]
        run("xdotool", "mousemove", "300", "500")
        self.quit(self.launch())
        widgets = [stored_stopwatch(self.sandbox)]
        widgets[0]["size"] = "medium"
        store_widgets(self.sandbox, widgets)

        process = self.launch()
        (window, x, y, w, h), = widget_windows()
        last = max(small_cells(left), key=lambda cell: (cell[0], cell[1]))
        self.assertGreater(last[0] + w - 1920, 1920 - last[0], "the footprint is mostly on the right")
        target = native_top_left(last, h)
        # Dropped near the cell with the pointer still on the left monitor.
        self.drag(x, y, target[0] + 8, target[1] + 8, left)
        self.assertEqual(nearest(left, [target[0] + 8, PRIMARY_BOTTOM - target[1] - 8 - h]), last)
        self.assertEqual(widget_windows()[0][1:3], target)
        self.quit(process)
        for restart in range(2):
            self.assertEqual(stored_stopwatch(self.sandbox)["positions"][0]["screen"], left["id"])
            process = self.launch()
            self.assertEqual(widget_windows()[0][1:3], target, f"restart {restart + 1}")
            self.quit(process)
        self.assertEqual(stored_stopwatch(self.sandbox)["positions"][0]["screen"], left["id"])

    def test_a_close_request_from_the_window_manager_keeps_window_and_widget(self):
        run("xdotool", "mousemove", "2500", "500")
        process = self.launch()
        (window, x, y, w, h), = widget_windows()
        # What Alt+F4 asks for: the window manager sends the window WM_DELETE_WINDOW.
        run("wmctrl", "-i", "-c", window)
        self.assertIsNone(wait_for(lambda: not widget_windows(), timeout=3),
                          "the close request took the window away")
        self.assertTrue(viewable(window))
        self.quit(process)
        self.assertEqual(len([w for w in stored_widgets(self.sandbox) if w["type"] == "stopwatch"]), 1)

    def test_hover_shows_the_controls_inside_widgets_and_a_click_moves_none(self):
        run("xdotool", "mousemove", "2500", "500")
        self.quit(self.launch())
        photos = [w for w in stored_widgets(self.sandbox) if w["type"] == "photos"][0]
        # A note in the third column of the bottom row, away from the first cells.
        note_position = dict(photos["positions"][0], origin={"x": 375.4, "y": 20})
        store_widgets(self.sandbox, [
            photos, {"type": "notes", "size": "medium", "positions": [note_position]}])
        process = self.sandbox.start()
        notes = wait_for(lambda: widget_windows("Sticky Notes — Tirvelle"), timeout=20)
        self.assertTrue(notes and wait_for(lambda: widget_windows("Photos — Tirvelle")))
        self.assertTrue(slid_in(notes[0][0]) and slid_in(widget_windows("Photos — Tirvelle")[0][0]))
        note = window_geometry(notes[0][0])
        picture = window_geometry(widget_windows("Photos — Tirvelle")[0][0])

        def hover_changes(window, region):
            """Whether the region (relative to the window) changes when the pointer comes in
            from outside and moves inside, compared with the pointer away."""
            x, y, w, h = window
            rx, ry, rw, rh = region
            run("xdotool", "mousemove", str(x - 40), str(y + h // 2))
            # Whatever the pointer's last visit showed has faded out.
            away = wait_still(lambda: pixels(x + rx, y + ry, rw, rh))
            run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2))
            run("xdotool", "mousemove", str(x + w // 2 + 6), str(y + h // 2 + 4))
            return wait_for(lambda: pixels(x + rx, y + ry, rw, rh) != away, timeout=5)

        # The note's style button and to-do button in the bottom-left corner, its drag handle
        # at the top; the photos' back and forward buttons along the bottom.
        self.assertTrue(hover_changes(note, (10, note[3] - 32, 70, 30)), "no note toolbar")
        self.assertTrue(hover_changes(note, (note[2] // 2 - 12, 20, 24, 22)), "no drag handle")
        self.assertTrue(hover_changes(picture, (20, picture[3] - 40, picture[2] - 40, 36)),
                        "no photo controls")

        # The first click into the note's text, with the pointer twitching while pressed:
        # the note stays in its cell, and so does its stored place.
        stored = [w for w in stored_widgets(self.sandbox) if w["type"] == "notes"][0]
        x, y, w, h = note
        run("xdotool", "mousemove", str(x + w // 2), str(y + h - 50), "mousedown", "1")
        run("xdotool", "mousemove", str(x + w // 2 + 3), str(y + h - 49))
        run("xdotool", "mouseup", "1")
        # The snap runs 0.1 s after the release and slides for 0.3 s.
        moved = wait_for(lambda: window_geometry(notes[0][0]) != note, timeout=2)
        self.assertFalse(moved, "the click moved the note to %s" % (moved and window_geometry(notes[0][0]),))
        self.quit(process)
        after = [w for w in stored_widgets(self.sandbox) if w["type"] == "notes"][0]
        # The load's snap into the cell may be saved only now (its save waits 5 s): the place
        # stays within that cell, columns and rows away from the top-left one.
        (before_place,), (after_place,) = stored["positions"], after["positions"]
        self.assertEqual(after_place["screen"], before_place["screen"])
        self.assertAlmostEqual(after_place["origin"]["x"], before_place["origin"]["x"], delta=1)
        self.assertAlmostEqual(after_place["origin"]["y"], before_place["origin"]["y"], delta=25)

    def test_a_quit_during_a_long_load_keeps_every_stored_widget(self):
        run("xdotool", "mousemove", "2500", "500")
        self.quit(self.launch())
        widget = stored_stopwatch(self.sandbox)
        widgets = [dict(widget, n=i) for i in range(2000)]
        store_widgets(self.sandbox, widgets)
        process = self.sandbox.start()
        self.assertTrue(wait_for(widget_windows, timeout=20), "no widget window was mapped")
        process.terminate()
        # Making all 2,000 windows takes far longer than this.
        self.assertEqual(process.wait(timeout=10), 0)
        stored = stored_widgets(self.sandbox)
        self.assertEqual(len(stored), 2000)
        # Widgets made before the quit are written by their kind (without "n"); the rest as
        # they were stored.
        untouched = [i for i, w in enumerate(stored) if "n" in w]
        self.assertGreater(len(untouched), 1000)
        self.assertTrue(all(stored[i]["n"] == i for i in untouched))


class WidgetsProbe:
    def __init__(self, sandbox):
        self.process = subprocess.Popen([str(WIDGETS_PROBE)], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True, bufsize=1, env=sandbox.env)

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def close(self):
        if self.process.poll() is None:
            self.ask("quit")
            self.process.wait(timeout=10)


def viewable(window):
    return "IsViewable" in (ask("xwininfo", "-id", window) or "")


class WidgetsScreenOnTheDesktopTest(unittest.TestCase):
    def setUp(self):
        self.sandbox = AppSandbox()
        run("xdotool", "mousemove", "2500", "500")
        self.probe = WidgetsProbe(self.sandbox)
        self.state = self.probe.ask("load")
        self.window = self.state["containers"][0]["window"]
        # The window is above while it slides into its cell, below once it is there.
        self.assertTrue(wait_for(lambda: "_NET_WM_STATE_BELOW" in net_wm_state(self.window)))

    def tearDown(self):
        self.probe.close()
        self.sandbox.close()
        # The next test's window is mapped on the current desktop.
        switch_desktop(0)

    def test_pinning_switches_between_below_and_above(self):
        self.probe.ask("pin 0 1")
        self.assertTrue(wait_for(lambda: "_NET_WM_STATE_ABOVE" in net_wm_state(self.window)))
        self.probe.ask("pin 0 0")
        self.assertTrue(wait_for(lambda: "_NET_WM_STATE_BELOW" in net_wm_state(self.window)))

    def test_mirror_on_all_spaces_makes_the_window_sticky(self):
        self.probe.ask("pref mirrorAllSpaces 1")
        self.assertTrue(wait_for(lambda: wmctrl_desktop(self.window) == -1))
        # Sticky is asked for too; openbox does not support it (it keeps only the desktop).
        supported = subprocess.run(["xprop", "-root", "_NET_SUPPORTED"], capture_output=True,
                                   text=True).stdout
        if "_NET_WM_STATE_STICKY" in supported:
            self.assertTrue(wait_for(lambda: "_NET_WM_STATE_STICKY" in net_wm_state(self.window)))
        switch_desktop(2)
        self.assertTrue(viewable(self.window))

    def test_mirror_on_all_monitors_and_monitors_coming_and_going(self):
        state = self.probe.ask("pref mirrorAllMonitors 1")
        self.assertEqual(sorted(c["screen"] for c in state["containers"]),
                         sorted(s["id"] for s in layer_screens()))
        state = self.probe.ask("pref mirrorAllMonitors 0")
        self.assertEqual(len(state["containers"]), 1)
        monitors = run("xrandr", "--listmonitors").stdout
        name = re.findall(r"^\s*1: \+?\*?(\S+)", monitors, re.M)[0]
        geometry = re.search(r"^\s*1: \S+ (\S+)", monitors, re.M).group(1)
        run("xrandr", "--delmonitor", name)
        try:
            self.assertTrue(wait_for(lambda: not self.probe.ask("state")["containers"], timeout=15))
            self.assertEqual(len(self.probe.ask("state")["widgets"]), 1)
        finally:
            run("xrandr", "--setmonitor", name, geometry, "none")
        self.assertTrue(wait_for(lambda: len(self.probe.ask("state")["containers"]) == 1,
                                 timeout=15))

    def test_a_monitor_unplugged_without_pinning_moves_its_widgets_onto_the_other(self):
        left, right = layer_screens()
        state = self.probe.ask("pref pinWidgetsToScreen 0")
        self.assertEqual(state["containers"][0]["screen"], right["id"])
        monitors = run("xrandr", "--listmonitors").stdout
        name = re.findall(r"^\s*1: \+?\*?(\S+)", monitors, re.M)[0]
        geometry = re.search(r"^\s*1: \S+ (\S+)", monitors, re.M).group(1)
        run("xrandr", "--delmonitor", name)
        try:
            state = wait_for(lambda: (lambda s: s if s["containers"] and s["containers"][0]["screen"]
                                      == left["id"] else None)(self.probe.ask("state")), timeout=15)
            self.assertTrue(state, "the widget did not move to the remaining monitor")
            window = state["containers"][0]["window"]
            x, y, w, h = window_geometry(window)
            self.assertGreaterEqual(x, 0)
            self.assertLessEqual(x + w, 1920)
            first = small_cells(left)[0]
            self.assertEqual((x, y), native_top_left(first, h))
            self.probe.ask("save")
            stored = stored_widgets(self.sandbox)[0]["positions"][0]
            self.assertEqual(stored["screen"], left["id"])
            self.assertAlmostEqual(stored["origin"]["x"], first[0] - left["frame"][0], places=3)
        finally:
            run("xrandr", "--setmonitor", name, geometry, "none")

    def test_every_monitor_replaced_without_pinning_keeps_the_widgets_shown(self):
        old_ids = {screen["id"] for screen in layer_screens()}
        self.probe.ask("pref pinWidgetsToScreen 0")
        monitors = run("xrandr", "--listmonitors").stdout
        entries = re.findall(r"^\s*\d+: \+?\*?(\S+) (\S+)", monitors, re.M)
        self.assertEqual(len(entries), 2, monitors)
        new = [(f"REPLACED-{i}", geometry, "screen" if i == 0 else "none")
               for i, (_, geometry) in enumerate(entries)]
        try:
            for name, _ in entries:
                run("xrandr", "--delmonitor", name)
            for name, geometry, output in new:
                run("xrandr", "--setmonitor", name, geometry, output)
            moved = lambda s: s if s["containers"] and all(
                c["screen"] not in old_ids for c in s["containers"]) else None
            state = wait_for(lambda: moved(self.probe.ask("state")), timeout=15)
            self.assertTrue(state, "the widget did not move to the new monitors")
            self.assertEqual(len(state["containers"]), 1)
            self.assertTrue(wait_for(lambda: viewable(state["containers"][0]["window"])))
        finally:
            for name, _, _ in new:
                run("xrandr", "--delmonitor", name, check=False)
            for index, (name, geometry) in enumerate(entries):
                run("xrandr", "--setmonitor", name, geometry, "screen" if index == 0 else "none")

    def test_hide_show_dashboard_gather_reset(self):
        state = self.probe.ask("pref hidden 1")
        self.assertFalse(state["containers"][0]["shown"])
        state = self.probe.ask("pref hidden 0")
        self.assertTrue(state["containers"][0]["shown"])

        state = self.probe.ask("dashboard")
        overlay = int(state["dashboard"], 16)
        order = wait_for(lambda: (lambda s: s if overlay in s and int(self.window, 16) in s
                                  and s.index(overlay) < s.index(int(self.window, 16)) else None)(
            stacking()))
        self.assertTrue(order, "the overlay is not below the widget")
        self.assertIn("_NET_WM_STATE_ABOVE", net_wm_state(self.window))
        self.probe.ask("dashboard")
        self.assertTrue(wait_for(lambda: "_NET_WM_STATE_BELOW" in net_wm_state(self.window)))

        run("xdotool", "mousemove", "300", "300")
        state = self.probe.ask("gather")
        self.assertEqual(len(state["widgets"]), 1)
        self.assertEqual(state["containers"][0]["screen"], layer_screens()[0]["id"])
        # The widget before the reset is pinned and on the left; the first-run widget is not
        # pinned, has a new window and takes the first cell under the mouse.
        state = self.probe.ask("pin 0 1")
        before = state["containers"][0]["window"]
        self.assertTrue(state["widgets"][0]["pinToTop"])
        run("xdotool", "mousemove", "2500", "500")
        state = self.probe.ask("reset")
        self.assertEqual(len(state["widgets"]), 1)
        self.assertEqual(len(state["containers"]), 1)
        self.assertFalse(state["widgets"][0]["pinToTop"])
        self.assertNotEqual(state["containers"][0]["window"], before)
        right = layer_screens()[1]
        self.assertEqual(state["containers"][0]["screen"], right["id"])
        first = small_cells(right)[0]
        origin = state["widgets"][0]["positions"][0]["origin"]
        self.assertAlmostEqual(origin[0], first[0] - right["frame"][0], places=3)
        self.assertAlmostEqual(origin[1], first[1] - right["frame"][1], places=3)

    def test_two_mirrors_of_one_stopwatch_show_the_same_time(self):
        state = self.probe.ask("pref mirrorAllMonitors 1")
        self.assertEqual(len(state["containers"]), 2)
        for container in state["containers"]:
            self.assertTrue(slid_in(container["window"]), "a mirror did not slide into its cell")
        first, second = self.probe.ask("views")["views"]
        self.assertEqual(first["time"], "00:00.00")
        self.assertEqual(second["time"], "00:00.00")

        began = time.monotonic()
        run("xdotool", "mousemove", *map(str, first["rightButton"]), "click", "1")
        self.assertTrue(wait_for(lambda: self.probe.ask("views")["views"][1]["time"] != "00:00.00"))
        # Left to run a second, as the other window shows it.
        self.assertTrue(wait_for(lambda: seconds(self.probe.ask("views")["views"][1]["time"]) >= 1.0))
        # Stopped in the other window: one model, one clock.
        run("xdotool", "mousemove", *map(str, second["rightButton"]), "click", "1")
        ran = time.monotonic() - began

        def one_time():
            views = self.probe.ask("views")["views"]
            return len({view["time"] for view in views}) == 1 and views
        # One time in both windows, the same at two polls in a row: the stop went through.
        stopped = wait_still(one_time, timeout=10)
        self.assertTrue(stopped, "the two windows do not show one stopped time")
        first, second = stopped
        self.assertEqual(first["time"], second["time"])
        shown = seconds(first["time"])
        self.assertGreaterEqual(shown, 0.9)
        self.assertLessEqual(shown, ran + 0.05)
        # Stopped time is not counted: nothing changes over a while (no state to wait for).
        time.sleep(1.0)
        self.assertEqual(self.probe.ask("views")["views"][0]["time"], first["time"])


if __name__ == "__main__":
    unittest.main()
