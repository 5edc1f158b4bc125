"""The photos widget in the real app on a private desktop, with a real ~/Pictures tree: a widget
stored on an album of videos only (what the gallery stored for a library whose first album was
"Clips") shows the built-in pictures, also after a restart; and the album grid of its options
popover, and the video widget's file grid, close on a choice, after which a click on the
desktop closes the popover."""

import unittest
from pathlib import Path

import desktopkit as kit
from test_options_popover import click, popovers
from test_widgets_desktop import stored_widgets, store_widgets, widget_windows

PHOTOS = "Photos — Tirvelle"
# The album picker of the photos page: the second row of its first card (the "Source" row, a
# separator, then the album row), its button at the right end, 16 in; the page's body starts
# after the arrow (10) and the page's margin (12).
ROW, SEPARATOR, MARGIN = 40, 1, 12
ALBUM_PICKER = (10 + MARGIN + 300 - 16 - 12, MARGIN + ROW + SEPARATOR + ROW // 2)
# The video page: the "Source" pop-up at the first row's right end, and "Browse" of the row
# "Video" adds below it.
SOURCE_POP_UP = (10 + MARGIN + 300 - 16 - 20, MARGIN + ROW // 2)
BROWSE = (10 + MARGIN + 300 - 16 - 31, MARGIN + ROW + SEPARATOR + ROW // 2)


def make_pictures(folder, *names):
    folder.mkdir(parents=True, exist_ok=True)
    for name in names:
        kit.run("ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120",
                "-frames:v", "1", str(folder / name))


def make_clip(path):
    path.parent.mkdir(parents=True, exist_ok=True)
    kit.run("ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
            "testsrc=duration=1:size=64x48:rate=10", "-c:v", "libx264", "-pix_fmt", "yuv420p",
            str(path))


def colours(window):
    """The distinct colours inside the window, 20 pixels in from its edges."""
    x, y, w, h = kit.window_geometry(window)
    data = kit.screen_pixels(x + 20, y + 20, w - 40, h - 40)
    return len({data[i:i + 3] for i in range(0, len(data) - 2, 3)})


class PhotosAppTest(unittest.TestCase):
    def setUp(self):
        self.sandbox = kit.AppSandbox()
        self.pictures = Path(self.sandbox.env["HOME"]) / "Pictures"
        kit.run("xdotool", "mousemove", "2500", "500")
        # A first run writes the store; the widgets are then set as the test needs them.
        self.process = self.sandbox.start()
        self.assertTrue(kit.wait_for(lambda: widget_windows(PHOTOS), timeout=30),
                        "no first-run photos widget")
        self.quit()

    def tearDown(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=20)
        self.sandbox.close()

    def quit(self):
        self.process.terminate()
        self.assertEqual(self.process.wait(timeout=20), 0)

    def start_with_photos(self, keys):
        """Starts the app with its photos widgets on the source of `keys`; their windows."""
        widgets = stored_widgets(self.sandbox)
        for widget in widgets:
            if widget["type"] == "photos":
                widget.pop("psCats", None)
                widget.update(keys)
        store_widgets(self.sandbox, widgets)
        self.process = self.sandbox.start()
        windows = kit.wait_for(lambda: len(widget_windows(PHOTOS)) == 2 and widget_windows(PHOTOS),
                               timeout=30)
        self.assertTrue(windows, "the photos widgets did not come back")
        return [window for window, *_ in windows]

    def test_an_album_of_videos_only_shows_the_built_in_pictures_after_restarts(self):
        make_clip(self.pictures / "Clips" / "clip.mp4")
        for run in range(2):
            windows = self.start_with_photos({"photoSource": "album", "album": "Clips"})
            for window in windows:
                self.assertTrue(kit.wait_for(lambda: colours(window) > 50, timeout=20),
                                f"run {run + 1}: the photos widget is an empty card")
            self.quit()
            # What was stored stays.
            stored = [w for w in stored_widgets(self.sandbox) if w["type"] == "photos"]
            self.assertEqual([(w.get("photoSource"), w.get("album")) for w in stored],
                             [("album", "Clips")] * 2)

    def test_a_choice_in_the_album_grid_closes_it_and_a_click_outside_the_popover(self):
        make_pictures(self.pictures / "Trips", "one.png")
        window, *_ = self.start_with_photos({"photoSource": "album", "album": "Trips"})
        x, y, w, h = kit.drawn(window)
        click(x + w // 2, y + h // 2, button=3)
        popover = kit.wait_for(popovers, timeout=10)
        self.assertTrue(popover, "no options popover was shown")
        px, py, _, _ = kit.drawn(popover[0])
        opened = kit.app_windows(self.process.pid) | set(popover)
        click(px + ALBUM_PICKER[0], py + ALBUM_PICKER[1])
        grid = kit.wait_for(lambda: list(kit.app_windows(self.process.pid) - opened), timeout=10)
        self.assertTrue(grid, "the album picker opened no grid")
        gx, gy, gw, gh = kit.drawn(grid[0])
        # "All" then "Trips": the last entry, at the grid's bottom (8 of padding).
        click(gx + gw // 2, gy + gh - 8 - 10)
        self.assertTrue(kit.wait_for(lambda: grid[0] not in kit.app_windows(self.process.pid),
                                     timeout=5), "the grid stayed open after the choice")
        click(900, 700)  # the desktop of the other monitor
        self.assertTrue(kit.wait_for(lambda: not popovers(), timeout=5),
                        "a click on the desktop left the popover open")

    def test_a_choice_in_the_video_file_grid_closes_it_and_a_click_outside_the_popover(self):
        make_clip(self.pictures / "Clips" / "clip.mp4")
        widgets = stored_widgets(self.sandbox)
        photos = next(w for w in widgets if w["type"] == "photos")
        widgets[widgets.index(photos)] = {"type": "video", "size": photos["size"],
                                          "positions": photos["positions"], "album": "Clips"}
        store_widgets(self.sandbox, widgets)
        self.sandbox.env.update(QT_MEDIA_BACKEND="gstreamer", PULSE_SERVER="unix:/nonexistent")
        self.process = self.sandbox.start()
        found = kit.wait_for(lambda: widget_windows("Video — Tirvelle"), timeout=30)
        self.assertTrue(found, "the video widget did not come back")
        _, x, y, w, h = found[0]
        click(x + w // 2, y + h // 2, button=3)
        popover = kit.wait_for(popovers, timeout=10)
        self.assertTrue(popover, "no options popover was shown")
        px, py, _, ph = kit.drawn(popover[0])
        # The "Source" pop-up at the first row's right end: its menu's middle item is "Video".
        shown = kit.app_windows(self.process.pid)
        click(px + SOURCE_POP_UP[0], py + SOURCE_POP_UP[1])
        menu = kit.wait_for(lambda: list(kit.app_windows(self.process.pid) - shown), timeout=10)
        self.assertTrue(menu, "the Source pop-up opened no menu")
        mx, my, mw, mh = kit.drawn(menu[0])
        click(mx + mw // 2, my + mh // 2)
        self.assertTrue(kit.wait_for(lambda: menu[0] not in kit.app_windows(self.process.pid)),
                        "the menu stayed open")
        shown = kit.app_windows(self.process.pid)
        click(px + BROWSE[0], py + BROWSE[1])
        grid = kit.wait_for(lambda: list(kit.app_windows(self.process.pid) - shown), timeout=10)
        self.assertTrue(grid, "Browse opened no grid")
        gx, gy, gw, gh = kit.drawn(grid[0])
        # The one tile, 80 square, 8 in from the grid's bottom left.
        click(gx + 47, gy + gh - 52)
        self.assertTrue(kit.wait_for(lambda: grid[0] not in kit.app_windows(self.process.pid),
                                     timeout=5), "the grid stayed open after the choice")
        click(900, 700)  # the desktop of the other monitor
        self.assertTrue(kit.wait_for(lambda: not popovers(), timeout=5),
                        "a click on the desktop left the popover open")


if __name__ == "__main__":
    unittest.main()
