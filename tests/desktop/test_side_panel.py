"""The side panel of the real tirvelle on a private desktop (two monitors; a dock with a strut
along the bottom of the left one, where the tray sits): where it opens and how high, closing on
a press outside and on a second tray click, leaving the tray free once the dock is gone (the
tray itself reserves no room), adding a widget with a double click on the
calculator's cell at the first free cell, and a drag from the cell to the other monitor that
puts the widget on the nearest cell there, also when it first runs up or aslant the gallery;
the wheel over any preview scrolls the gallery, never a list inside the preview; widgets deleted
one after another from their options leave it open. Expected cells come from
tests/Tirvelle/Shell/grid_oracle.py."""

import re
import subprocess
import sys
import time
import unittest
from pathlib import Path

import desktopkit as kit
from test_desktop_layer import Probe
from test_app_lifecycle import tray_icon_windows
from test_options_popover import DELETE, click, popovers
from test_shell import click_tray_icon, visible_windows
from test_widgets_desktop import stored_widgets, store_widgets, widget_windows

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "Tirvelle" / "Shell"))
import grid_oracle  # noqa: E402

SONOMA = (165.2, 15)
PRIMARY_BOTTOM = 1080
PANEL_WIDTH = 426  # the first run puts the grid on the "sonoma" style
BADGE_GREEN = "#34C759"


geometry = kit.window_geometry


def panel_now():
    """The side panel's geometry while it is mapped at its full width, else None (also when it
    closed while being looked at)."""
    windows = visible_windows("Side Panel")
    if not windows:
        return None
    found = geometry(windows[0])
    return found if found and found[2] == PANEL_WIDTH else None


def panel(timeout=10):
    """The side panel's geometry once it stands still at its full width; None on timeout."""
    return kit.wait_still(panel_now, timeout=timeout)


def workarea_height():
    """The height of the window manager's work area (less every strut)."""
    values = kit.run("xprop", "-root", "_NET_WORKAREA").stdout.split("=")[-1].split(",")
    return int(values[3]) if len(values) >= 4 else None


def geometry_of_top_level(window):
    """The geometry of the window's ancestor just below the root (the tray's own window)."""
    chain = kit.parent_chain(window)
    return geometry(chain[-1] if chain else window)


def screen_region(x, y, width, height):
    """The raw RGB pixels of that part of the screen."""
    return subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                           "+repage", "-strip", "rgb:-"], check=True, capture_output=True).stdout


def green_box(x, y, width, height):
    """(x, y) of the top-left corner of the add badge's green in that part of the screen, or
    None."""
    shot = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                           "+repage", "png:-"], check=True, capture_output=True).stdout
    out = subprocess.run(["convert", "png:-", "-fill", "black", "+opaque", BADGE_GREEN,
                          "-format", "%@", "info:-"], input=shot, check=True,
                         capture_output=True).stdout.decode()
    match = re.match(r"(\d+)x(\d+)\+(\d+)\+(\d+)", out.strip())
    if not match or int(match.group(1)) >= width or int(match.group(1)) == 0:
        return None
    return x + int(match.group(3)), y + int(match.group(4))


def grid(screen, probes=()):
    case = {"frame": screen["frame"], "visible": screen["visibleFrame"], "cell": SONOMA[0],
            "spacing": SONOMA[1], "probes": [list(p) for p in probes]}
    return grid_oracle.solve(case)


def free_origin(screen, columns, rows, occupied):
    """The first free cell, by the oracle's own search, for a footprint among occupied ones
    (rectangles relative to the screen's frame, as windows store them)."""
    solved = grid_oracle.solve({"frame": screen["frame"], "visible": screen["visibleFrame"],
                                "cell": SONOMA[0], "spacing": SONOMA[1], "probes": [],
                                "occupied": occupied})
    return solved["free"][f"{columns}x{rows}"]


def line(start, end, steps=12):
    """The pointer's stops from start (left out) to end, in even steps."""
    return [(start[0] + (end[0] - start[0]) * step // steps,
             start[1] + (end[1] - start[1]) * step // steps) for step in range(1, steps + 1)]


def drag(start, stops):
    """A left-button drag from start through stops, paced as a hand moves (the panel reads
    motion, not jumps)."""
    kit.run("xdotool", "mousemove", str(start[0]), str(start[1]))
    kit.run("xdotool", "mousedown", "1")
    for x, y in stops:
        kit.run("xdotool", "mousemove", str(x), str(y))
        time.sleep(0.03)
    kit.run("xdotool", "mouseup", "1")


class SidePanelTest(unittest.TestCase):
    def setUp(self):
        self.probe = Probe()
        # A dock with a strut along the bottom of the left monitor, beside the tray.
        self.probe.ask("dock 0 1040 1600 40 40 0 1599")
        self.assertTrue(kit.wait_for(lambda: self.probe.ask("screens")["screens"][0]
                                     ["visibleFrame"] == [0, 40, 1920, 1040]))
        self.left, self.right = self.probe.ask("screens")["screens"]
        self.sandbox = kit.AppSandbox()
        kit.run("xdotool", "mousemove", "2500", "500")
        self.process = self.sandbox.start()
        windows = kit.wait_for(widget_windows, timeout=30)
        self.assertTrue(windows, "no first-run widget")
        self.assertTrue(kit.slid_in(windows[0][0]), "the widget did not slide into its cell")

    def tearDown(self):
        self.sandbox.close()
        if self.probe:
            self.probe.close()

    def quit(self):
        self.process.terminate()
        self.assertEqual(self.process.wait(timeout=20), 0)

    def open_with_the_hot_key(self, x, y):
        kit.run("xdotool", "mousemove", str(x), str(y))
        kit.run("xdotool", "key", "shift+alt+super+w")
        found = panel()
        self.assertTrue(found, "no side panel")
        return found

    def test_opens_on_the_screen_under_the_mouse_and_closes_outside_and_from_the_tray(self):
        # Right monitor, no dock: the whole height at the right edge.
        self.assertEqual(self.open_with_the_hot_key(2500, 500), (3840 - PANEL_WIDTH, 0,
                                                                  PANEL_WIDTH, 1080))
        # No gallery cell of this build plays a movie: nothing of the multimedia stack loads.
        maps = Path(f"/proc/{self.process.pid}/maps").read_text()
        self.assertNotIn("libQt6Multimedia", maps)
        # A press on the other monitor's desktop closes it; one inside it does not.
        kit.run("xdotool", "mousemove", "3700", "600", "click", "1")
        # That nothing happens has no state to wait for: look again after a while.
        time.sleep(0.6)
        self.assertTrue(visible_windows("Side Panel"), "a press inside closed it")
        kit.run("xdotool", "mousemove", "500", "500", "click", "1")
        self.assertTrue(kit.wait_for(lambda: not visible_windows("Side Panel")),
                        "a press on the desktop left it open")

        # The tray on the left monitor: above the dock, as high as the visible frame.
        click_tray_icon(1)
        found = panel()
        self.assertEqual(found, (1920 - PANEL_WIDTH, 0, PANEL_WIDTH, 1040))
        click_tray_icon(1)
        self.assertTrue(kit.wait_for(lambda: not visible_windows("Side Panel")),
                        "a second tray click left it open")

        # Without the dock, the tray (which reserves no room of its own) stands in the
        # panel's column at the bottom right: the panel ends above it, so its icon stays in
        # sight and a second click on it still closes the panel.
        self.probe.close()
        self.probe = None
        self.assertTrue(kit.wait_for(lambda: workarea_height() == 1080), "the dock's strut stayed")
        icon = tray_icon_windows()[0]
        icon_x, icon_y, icon_width, icon_height = geometry(icon)
        self.assertGreater(icon_x, 1920 - PANEL_WIDTH, "the tray is not in the panel's column")
        tray_top = geometry_of_top_level(icon)[1]
        unseen = screen_region(icon_x, icon_y, icon_width, icon_height)
        click_tray_icon(1)
        found = panel()
        self.assertTrue(found, "no side panel from the tray without a dock")
        self.assertEqual(found, (1920 - PANEL_WIDTH, 0, PANEL_WIDTH, tray_top))
        self.assertEqual(screen_region(icon_x, icon_y, icon_width, icon_height), unseen,
                         "the panel covers the tray icon")
        click_tray_icon(1)
        self.assertTrue(kit.wait_for(lambda: not visible_windows("Side Panel")),
                        "a tray click beside the open panel left it open")

        # The wheel over any preview scrolls the gallery, never a list inside the preview.
        self.check_the_wheel_scrolls_the_gallery(self.open_with_the_hot_key(2500, 500))

    def check_the_wheel_scrolls_the_gallery(self, geometry):
        x, y, width, height = geometry
        window = visible_windows("Side Panel")[0]

        def indicator():
            """The scroll indicator's first and last rows below the header: where its column
            (5 wide, 2 in from the right edge) differs from the panel's edge beside it."""
            strip = kit.window_image(window, "-crop", f"8x{height - 40}+{width - 8}+40",
                                     "+repage", "-depth", "8", "rgb:-")
            if strip is None:
                raise AssertionError("the side panel closed")
            rows = [row for row in range(height - 40)
                    if strip[24 * row + 9:24 * row + 12] != strip[24 * row + 21:24 * row + 24]]
            return rows and (rows[0], rows[-1])

        def scrolled(bar):
            top, bottom = bar
            return top / max(1, height - 40 - (bottom - top + 1))

        # Beside the cells (where the wheel is the gallery's alone), down past the first
        # kinds, the small ones without lists.
        kit.run("xdotool", "mousemove", str(x + 8), str(y + height // 2))
        bar = kit.wait_still(indicator, interval=0.05)
        self.assertTrue(bar, "no scroll indicator")
        while scrolled(bar) < 0.4:
            kit.run("xdotool", "click", "--repeat", "4", "5")
            bar = kit.wait_still(indicator, interval=0.05)
        # Then in the middle of the cells' column, one turn at a time, while the gallery, and
        # every preview with it (the calendar's events, the reminders), passes under the
        # pointer: each turn moves the gallery until its end.
        kit.run("xdotool", "mousemove", str(x + width // 2), str(y + height // 2))
        for _ in range(100):
            if bar[1] >= height - 43:
                break
            kit.run("xdotool", "click", "5")
            self.assertTrue(kit.wait_for(lambda: indicator() != bar, timeout=2, interval=0.02),
                            "a wheel turn over the cells did not scroll the gallery")
            bar = kit.wait_still(indicator, interval=0.05)
        else:
            self.fail("the gallery never reached its end")

    def calculator_preview(self, panel_geometry):
        """The middle of the calculator cell's preview: the second preview down the gallery
        (the first ones stay in view however many kinds follow), found by its add badge, which
        shows over a preview's top-left corner while the pointer is over it. Previews are
        medium (165.2 high)."""
        x, y, width, height = panel_geometry
        center = x + width // 2
        badges = []
        for probe_y in range(y + 60, y + height - 10, 15):
            kit.run("xdotool", "mousemove", str(center), str(probe_y))
            time.sleep(0.08)
            badge = green_box(x, y, width, height)
            if badge and (not badges or abs(badge[1] - badges[-1][1]) > 20):
                badges.append(badge)
            if len(badges) == 2:
                return center, badges[1][1] + 4 + round(SONOMA[0] / 2)
        self.fail(f"previews found: {badges}")

    def test_a_double_click_adds_one_widget_and_a_drag_places_one_on_the_other_monitor(self):
        geometry_before = self.open_with_the_hot_key(2500, 500)
        cx, cy = self.calculator_preview(geometry_before)
        calculators = lambda: widget_windows("Calculator — Tirvelle")
        first_run = {window[0] for window in calculators()}
        kit.run("xdotool", "mousemove", str(cx), str(cy), "click", "--repeat", "2", "--delay",
                "80", "1")
        self.assertTrue(kit.wait_for(lambda: len(calculators()) == 2, timeout=10),
                        "the double click did not add exactly one widget")
        # Once the added widget is in its cell, a second add would have come too.
        added = {window[0] for window in calculators()} - first_run
        self.assertTrue(all(kit.slid_in(window) for window in added))
        self.assertEqual(len(calculators()), 2)
        before_drop = {window[0] for window in calculators()}

        # A drag to the left monitor: grabbed at the preview's middle, dropped so that the
        # widget's middle lands on the middle of a cell there.
        size = grid(self.left)["sizes"][1]  # medium
        target = grid(self.left)["candidates"]["1"][8]
        drop = (round(target[0] + size[0] / 2), round(PRIMARY_BOTTOM - (target[1] + size[1] / 2)))
        drag((cx, cy), line((cx, cy), drop))
        self.assertTrue(kit.wait_for(lambda: len(calculators()) == 3, timeout=10),
                        "the drag added no widget")
        dropped = {window[0] for window in calculators()} - before_drop
        self.assertTrue(all(kit.slid_in(window) for window in dropped))
        before_second = {window[0] for window in calculators()}

        # A drag that first runs up inside the panel (where the gallery could scroll) and
        # only then turns out of it still carries a widget.
        self.assertTrue(panel(), "the panel closed after the drop")
        second = grid(self.left)["candidates"]["1"][12]
        drop = (round(second[0] + size[0] / 2), round(PRIMARY_BOTTOM - (second[1] + size[1] / 2)))
        turn = (cx - 6, cy - 48)
        drag((cx, cy), [(cx - step, cy - 8 * step) for step in range(1, 7)] + line(turn, drop))
        self.assertTrue(kit.wait_for(lambda: len(calculators()) == 4, timeout=10),
                        "a drag that ran up the panel first added no widget")
        # Snapped into its cell (and its place stored) before the quit.
        dropped = {window[0] for window in calculators()} - before_second
        self.assertTrue(all(kit.slid_in(window) for window in dropped))

        # Drags whose first stretch inside the panel runs aslant down or up the gallery, from
        # steep (where the gallery would take it as a scroll) to flat, each carry a widget to a
        # free cell of the left monitor.
        cells = []
        for cell in grid(self.left)["candidates"]["1"]:
            if all(abs(cell[0] - other[0]) >= size[0] or abs(cell[1] - other[1]) >= size[1]
                   for other in [target, second] + cells):
                cells.append(cell)
        slopes = [(-2, 8), (-4, 8), (-8, 8), (-8, 4), (-8, 2),
                  (-2, -8), (-4, -8), (-8, -8), (-8, -4), (-8, -2)]
        self.assertGreaterEqual(len(cells), len(slopes), "no room on the left monitor")
        for (dx, dy), cell in zip(slopes, cells):
            with self.subTest(slope=(dx, dy)):
                self.assertTrue(panel(), "the panel closed")
                before = {window[0] for window in calculators()}
                drop = (round(cell[0] + size[0] / 2),
                        round(PRIMARY_BOTTOM - (cell[1] + size[1] / 2)))
                turn = (cx + 6 * dx, cy + 6 * dy)
                drag((cx, cy), [(cx + dx * step, cy + dy * step) for step in range(1, 7)]
                     + line(turn, drop))
                added = kit.wait_for(lambda: {w[0] for w in calculators()} - before, timeout=10)
                self.assertTrue(added, "the drag added no widget")
                self.assertTrue(all(kit.slid_in(window) for window in added))
        self.quit()

        stored = stored_widgets(self.sandbox)
        aslant = len(slopes)
        first_run, (added, dropped, turned) = stored[:-3 - aslant], stored[-3 - aslant:-aslant]
        self.assertEqual([w["type"] for w in stored[-aslant:]], ["calculator"] * aslant)
        self.assertEqual([w["type"] for w in (added, dropped, turned)], ["calculator"] * 3)
        self.assertEqual(turned["positions"][0]["screen"], self.left["id"])

        def origin(widget, screen):
            position = widget["positions"][0]
            self.assertEqual(position["screen"], screen["id"])
            return [position["origin"]["x"], position["origin"]["y"]]

        # The added one at the first free cell of the right monitor, beside the first run's.
        sizes = {"small": grid(self.right)["sizes"][0], "medium": grid(self.right)["sizes"][1]}
        expected = free_origin(self.right, 2, 1, [origin(w, self.right) + sizes[w["size"]]
                                                  for w in first_run])
        for got, want in zip(origin(added, self.right), expected):
            self.assertAlmostEqual(got, want, places=3)
        # The dropped one on the left monitor's cell, snapped.
        frame = self.left["frame"]
        for got, want in zip(origin(dropped, self.left), [target[0] - frame[0], target[1] - frame[1]]):
            self.assertAlmostEqual(got, want, places=3)

    def test_deleting_widgets_from_their_options_leaves_it_open(self):
        # A press on "Delete" takes its popover and the widget away with the release: on a busy
        # machine the press is read after both have gone, over whatever lay under them.
        self.quit()
        stopwatch, = [w for w in stored_widgets(self.sandbox) if w["type"] == "stopwatch"]
        columns, rows = 4, 5
        store_widgets(self.sandbox, [
            dict(stopwatch, size="small", positions=[{
                "origin": {"x": 15 + column * sum(SONOMA), "y": 55 + row * sum(SONOMA)},
                "screen": self.left["id"], "space": ""}])
            for column in range(columns) for row in range(rows)])
        self.process = self.sandbox.start()
        self.assertTrue(kit.wait_for(lambda: len(widget_windows()) == columns * rows, timeout=30),
                        "the stopwatches did not come back")
        self.assertTrue(all(kit.slid_in(window) for window, *_ in widget_windows()))
        self.open_with_the_hot_key(500, 500)
        for _ in range(columns * rows - 1):
            (window, x, y, w, h), *_ = widget_windows()
            click(x + w // 2, y + h // 2, button=3)
            popover = kit.wait_for(popovers, timeout=10)
            self.assertTrue(popover, "no options popover was shown")
            px, py, _, _ = kit.drawn(popover[0])
            click(px + DELETE[0], py + DELETE[1])
            self.assertTrue(kit.wait_for(lambda: window not in
                                         [each for each, *_ in widget_windows()], timeout=10),
                            "Delete left the widget")
        # The app has taken every delete once the last widget's options show: a panel closed
        # on the way would be gone or sliding out by then.
        (window, x, y, w, h), = widget_windows()
        click(x + w // 2, y + h // 2, button=3)
        self.assertTrue(kit.wait_for(popovers, timeout=10), "no options popover was shown")
        self.assertEqual(panel_now(), (1920 - PANEL_WIDTH, 0, PANEL_WIDTH, 1040),
                         "a delete closed the side panel")

if __name__ == "__main__":
    unittest.main()
