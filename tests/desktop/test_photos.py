"""The photos widget in the real app on a private desktop, with a real ~/Pictures tree: a widget
stored on an album of videos only (what the gallery stored for a library whose first album was
"Clips") shows the built-in pictures, also after a restart; one added from the side panel's
gallery with the pointer takes the first album that holds a picture and shows it, or over albums
of videos only the built-in pictures, also after a restart; share shows over an album's own
pictures, never over the built-in ones, and its "Show in Folder" tells the user when nothing can
show the folder; the prompt for a picture folder it cannot read shows when "Album" is chosen in
the options or a widget is added from the gallery, and keeps light labels on its blue and grey
buttons when the theme turns Dark, as a start in Dark shows them; and the album grid of its
options popover, and the video widget's file grid, close on a choice, after which a click on the
desktop closes the popover. In widget-host, the photos and video widgets' prompt for a picture
folder they cannot read: its card lies inside the widget with its text inside it at every size,
and "Enable" where nothing can show the folder tells the user."""

import contextlib
import os
import subprocess
import unittest
from pathlib import Path
from types import SimpleNamespace

import desktopkit as kit
from test_options_popover import click, popovers
from test_settings import DARK_SEGMENT_X, FIRST_ROW_Y, SIDEBAR_X, press, sidebar_row_y
from test_settings import click as settings_click
from test_shell import click_tray_icon, popup_menus, visible_windows
from test_side_panel import SONOMA, green_box, panel, panel_now
from test_widgets_desktop import stored_widgets, store_widgets, widget_windows

PHOTOS = "Photos — Tirvelle"
# A widget window's strip for its hover overlay, above the widget.
STRIP = 20
# The album picker of the photos page: the second row of its first card (the "Source" row, a
# separator, then the album row), its button at the right end, 16 in; the page's body starts
# after the arrow (10) and the page's margin (12).
ROW, SEPARATOR, MARGIN = 40, 1, 12
ALBUM_PICKER = (10 + MARGIN + 300 - 16 - 12, MARGIN + ROW + SEPARATOR + ROW // 2)
# "Album", the first of the "Source" row's five segments, which end 16 in from its right.
ALBUM_SEGMENT = (10 + MARGIN + 300 - 16 - 172, MARGIN + ROW // 2)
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


def prompt_labels(window):
    """What the prompt's two buttons show in the window: for "Enable" (a blue tint) and
    "Restart" (grey, on its right), the count of light and of dark pixels inside them, away from
    their edges; None while no such pair is drawn. With the card's colour beside "Enable"."""
    geometry = kit.window_geometry(window)
    if not geometry:
        return None
    x, y, w, h = geometry
    data = kit.screen_pixels(x, y, w, h)

    def at(column, row):
        i = 3 * (row * w + column)
        return tuple(data[i:i + 3])

    def blue(pixel):
        return pixel[2] - pixel[0] > 100 and pixel[2] > 150
    # Inside the widget, under its strip: the built-in pictures may show at its rim.
    rows = [row for row in range(STRIP + 8, h - 8)
            if sum(blue(at(column, row)) for column in range(8, w - 8)) >= 20]
    if not rows:
        return None
    top, bottom = rows[0], rows[-1]
    middle = (top + bottom) // 2
    columns = [column for column in range(8, w - 8) if blue(at(column, middle))]
    left, right = columns[0], columns[-1]
    # Above the label, in the fill: where the grey button lies.
    first = next((column for column in range(right + 1, w)
                  if at(column, top + 2) == (128, 128, 128)), None)
    if first is None:
        return None
    last = first
    while last + 1 < w and at(last + 1, top + 2) == (128, 128, 128):
        last += 1

    def label(first, last):
        inside = [at(column, row) for row in range(top + 3, bottom - 2)
                  for column in range(first + 5, last - 4)]
        return (sum(min(pixel) > 200 for pixel in inside),
                sum(max(pixel) < 70 for pixel in inside))
    return {"Enable": label(left, right), "Restart": label(first, last),
            "card": at(left - 6, middle)}


def bottom_rows(window, count=48):
    """The window's bottom rows, each as a list of pixels; None once it is gone."""
    geometry = kit.window_geometry(window)
    if not geometry:
        return None
    x, y, w, h = geometry
    data = kit.screen_pixels(x, y + h - count, w, count)
    return [[tuple(data[i:i + 3]) for i in range(3 * w * row, 3 * w * (row + 1), 3)]
            for row in range(count)]


def orange_bottom(window):
    """Whether the middle of the window's bottom rows shows the orange picture alone: nothing
    over it. None while the window or the picture is not there."""
    rows = bottom_rows(window)
    if not rows:
        return None
    w = len(rows[0])
    middle = [pixel for row in rows[:-6] for pixel in row[w // 4:3 * w // 4]]
    orange = [pixel[0] > 230 and 140 < pixel[1] < 190 and pixel[2] < 30 for pixel in middle]
    if not any(orange):
        return None
    return all(orange)


def told(window):
    """A notice at the window's bottom: rows darkened across its middle, light words on them."""
    rows = bottom_rows(window)
    if not rows:
        return False
    w = len(rows[0])
    band = [row[w // 3:2 * w // 3] for row in rows]
    dark = [row for row in band if sum(max(pixel) < 80 for pixel in row) >= 0.6 * len(row)]
    return len(dark) >= 12 and any(min(pixel) > 200 for row in dark for pixel in row)


def photos_preview(panel_geometry):
    """The top of the photos cell's preview in the side panel, or None while it is out of view:
    where the panel's middle column turns to the sky of its picture, a light blue no other cell
    above it shows (the calculator's keys and the clock's digits are a darker one)."""
    x, y, width, height = panel_geometry
    column = kit.screen_pixels(x + width // 2, y, 1, height)
    sky = [row for row in range(height) if column[3 * row + 2] >= 230
           and column[3 * row + 2] - column[3 * row] >= 90]
    # The picture's sky is a band; a stray pixel of an edge is not.
    return next((y + row for row in sky if row + 40 in sky), None)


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

    @contextlib.contextmanager
    def stopped_after(self):
        """A case of a table whose app is stopped when it failed, before the next case starts."""
        try:
            yield
        finally:
            if self.process.poll() is None:
                self.process.terminate()
                self.process.wait(timeout=20)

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

    def test_a_widget_added_from_the_gallery_shows_the_first_album_of_pictures(self):
        # "Clips" comes before "Trips": the first album holds no picture.
        make_clip(self.pictures / "Clips" / "clip.mp4")
        make_pictures(self.pictures / "Trips", "one.png")
        self.add_from_the_gallery_and_restart("Trips")

    def test_a_widget_added_from_the_gallery_over_videos_only_shows_the_built_in_pictures(self):
        # No album holds a picture: the first album is taken, and what shows is built in.
        make_clip(self.pictures / "Clips" / "clip.mp4")
        self.add_from_the_gallery_and_restart("Clips")

    def test_an_album_taken_while_the_picture_folder_cannot_be_read_shows_the_prompt(self):
        # The picture folder is a file: it can neither be read nor made.
        self.pictures.write_text("not a folder")
        for way in ("Album chosen in the options", "added from the gallery"):
            with self.subTest(way=way), self.stopped_after():
                if way == "added from the gallery":
                    window = self.add_from_the_gallery()
                else:
                    window, *_ = self.start_with_photos({"photoSource": "cats"})
                    x, y, w, h = kit.drawn(window)
                    click(x + w // 2, y + h // 2, button=3)
                    popover = kit.wait_for(popovers, timeout=10)
                    self.assertTrue(popover, "no options popover was shown")
                    px, py, _, _ = kit.drawn(popover[0])
                    click(px + ALBUM_SEGMENT[0], py + ALBUM_SEGMENT[1])
                    click(900, 700)  # the desktop of the other monitor closes the popover
                    self.assertTrue(kit.wait_for(lambda: not popovers(), timeout=5),
                                    "a click on the desktop left the popover open")
                self.assertTrue(kit.wait_for(lambda: prompt_labels(window), timeout=20),
                                "the photos widget shows no prompt")
                self.quit()
                stored = sorted((w.get("photoSource"), w.get("album"))
                                for w in stored_widgets(self.sandbox) if w["type"] == "photos")
                self.assertIn(("album", None), stored, "the library was not stored")
                # Back to the built-in pictures for the next way.
                widgets = stored_widgets(self.sandbox)
                for widget in widgets:
                    if widget["type"] == "photos":
                        widget.pop("album", None)
                        widget.update({"photoSource": "cats", "psCats": True})
                store_widgets(self.sandbox, widgets)

    def add_from_the_gallery(self):
        """Starts the app and adds a photos widget from the side panel's gallery with the
        pointer; the new widget's window, once the panel has closed."""
        self.process = self.sandbox.start()
        first_run = kit.wait_for(lambda: len(widget_windows(PHOTOS)) == 2
                                 and widget_windows(PHOTOS), timeout=30)
        self.assertTrue(first_run, "the photos widgets did not come back")
        self.assertTrue(all(kit.slid_in(window) for window, *_ in first_run))

        # The side panel by its hot key on the right monitor, and the gallery turned down with
        # the wheel (beside the cells, where it is the gallery's alone) to the photos cell.
        kit.run("xdotool", "mousemove", "2500", "500", "key", "shift+alt+super+w")
        geometry = panel()
        self.assertTrue(geometry, "no side panel")
        x, y, width, height = geometry
        middle = round(SONOMA[0] / 2)
        for _ in range(20):
            top = photos_preview(geometry)
            if top and top + middle <= y + height // 2:
                break
            kit.run("xdotool", "mousemove", str(x + 8), str(y + height // 2))
            before = kit.screen_pixels(x, y, width, height)
            kit.run("xdotool", "click", "5")
            # Seeing a turn settle takes several screenshots of the whole panel: seconds each on
            # a busy machine.
            self.assertTrue(kit.settled_pixels(x, y, width, height, before=before, timeout=30),
                            "a wheel turn did not scroll the gallery")
        else:
            self.fail("the wheel did not bring the photos preview to the panel's middle")
        # Over the preview, its add badge shows.
        kit.run("xdotool", "mousemove", str(x + width // 2), str(top + middle))
        self.assertTrue(kit.wait_for(lambda: green_box(x, y, width, height), timeout=20),
                        "no add badge over the photos preview")
        kit.run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
        added = kit.wait_for(lambda: {w for w, *_ in widget_windows(PHOTOS)}
                             - {w for w, *_ in first_run}, timeout=10)
        self.assertTrue(added, "the double click added no photos widget")
        (window,) = added
        self.assertTrue(kit.slid_in(window), "the added widget did not slide into its cell")
        # The panel closes on a press on the other monitor's desktop, uncovering the widget.
        kit.run("xdotool", "mousemove", "900", "700", "click", "1")
        self.assertTrue(kit.wait_for(lambda: not panel_now()), "the side panel stayed open")
        return window

    def add_from_the_gallery_and_restart(self, album):
        """Adds a photos widget from the side panel's gallery with the pointer; it stores
        `album` and shows a picture, also after a restart."""
        window = self.add_from_the_gallery()

        def source():
            photos = [w for w in stored_widgets(self.sandbox) if w["type"] == "photos"]
            return len(photos) == 3 and (photos[2].get("photoSource"), photos[2].get("album"))
        kit.settle(source, ("album", album), "the added widget's stored source", timeout=20)
        self.assertTrue(kit.wait_for(lambda: colours(window) > 50, timeout=20),
                        "the added photos widget is an empty card")

        place = kit.window_geometry(window)
        self.quit()
        self.assertEqual(source(), ("album", album))
        self.process = self.sandbox.start()

        def at_place():
            try:
                return [w for w, *_ in widget_windows(PHOTOS) if kit.window_geometry(w) == place]
            except subprocess.CalledProcessError:
                return None  # one went away while being looked at
        restored = kit.wait_for(at_place, timeout=30)
        self.assertTrue(restored, "the added widget did not come back to its place")
        self.assertTrue(kit.wait_for(lambda: colours(restored[0]) > 50, timeout=20),
                        "after a restart the added photos widget is an empty card")

    def test_share_is_offered_over_the_users_pictures_only(self):
        make_pictures(self.pictures / "Trips", "one.png", "two.png")
        make_clip(self.pictures / "Clips" / "clip.mp4")
        # album: whether its widget offers share (an album of videos only shows built-in
        # pictures in its place).
        for album, offered in (("Trips", True), ("Clips", False)):
            with self.subTest(album=album):
                window, *_ = self.start_with_photos({"photoSource": "album", "album": album})
                self.addCleanup(lambda process=self.process: process.poll() is None
                                and process.terminate())
                x, y, w, h = kit.drawn(window)
                self.assertTrue(kit.wait_for(lambda: colours(window) > 50, timeout=20),
                                "the photos widget is an empty card")
                before = kit.settled_pixels(x, y, w, h)
                # The pointer over the picture's middle brings the hover controls: back and
                # forward at the bottom, share at the top left (8 in, 30 square, under the
                # window's strip).
                kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2))
                bottom = (x, y + h - 40, w, 40)
                self.assertTrue(kit.settled_pixels(*bottom, before=before[3 * w * (h - 40):],
                                                   timeout=20), "no hover controls")
                share = (x + 8, y + STRIP + 8, 30, 30)
                corner = b"".join(before[3 * (row * w + 8):3 * (row * w + 38)]
                                  for row in range(STRIP + 8, STRIP + 38))
                self.assertEqual(kit.screen_pixels(*share) != corner, offered,
                                 "share is offered" if not offered else "share is not offered")
                kit.run("xdotool", "mousemove", "2500", "500")
                self.quit()

    def test_the_prompts_labels_stay_light_on_their_buttons_in_dark(self):
        # The picture folder is a file: the album cannot be read and the prompt shows.
        self.pictures.write_text("not a folder")
        window, *_ = self.start_with_photos({"photoSource": "album"})

        def labels_on(card):
            """The labels once the prompt is drawn on a card of that colour."""
            shown = prompt_labels(window)
            return shown and shown["card"] == card and shown
        light, dark = (0xEC, 0xEC, 0xEC), (0x32, 0x32, 0x32)

        def check(when, card):
            shown = kit.wait_for(lambda: labels_on(card), timeout=20)
            self.assertTrue(shown, f"{when}: no prompt on a card of {card}")
            for button in ("Enable", "Restart"):
                lit, unlit = shown[button]
                self.assertTrue(lit > 5 and unlit == 0,
                                f"{when}: \"{button}\" has {lit} light and {unlit} dark pixels")
        check("light", light)

        # "Dark" picked in the settings with the pointer; the settings closed again.
        click_tray_icon(3)
        self.assertTrue(kit.wait_for(popup_menus), "no tray menu")
        kit.run("xdotool", "key", "Down", "Down", "Down", "Return")
        settings = kit.wait_for(lambda: visible_windows("General"))
        self.assertTrue(settings, "the tray menu's Settings opened no General page")
        settings_click(settings[0], SIDEBAR_X, sidebar_row_y(1))
        self.assertTrue(kit.wait_for(lambda: visible_windows("Appearance")), "no Appearance page")
        settings_click(settings[0], DARK_SEGMENT_X, FIRST_ROW_Y)
        press(settings[0], "Escape")
        self.assertTrue(kit.wait_for(lambda: not visible_windows("Appearance")),
                        "the settings stayed open")
        kit.run("xdotool", "mousemove", "2500", "500")
        check("switched to Dark", dark)

        # As a start in Dark shows them.
        self.quit()
        self.process = self.sandbox.start()
        windows = kit.wait_for(lambda: len(widget_windows(PHOTOS)) == 2 and widget_windows(PHOTOS),
                               timeout=30)
        self.assertTrue(windows, "the photos widgets did not come back")
        window = windows[0][0]
        check("started in Dark", dark)

    def test_show_in_folder_where_nothing_can_show_it_tells_the_user(self):
        # One orange picture: what the widget shows is orange wherever nothing lies over it.
        trips = self.pictures / "Trips"
        trips.mkdir(parents=True)
        kit.run("ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=orange:size=160x120",
                "-frames:v", "1", str(trips / "orange.png"))
        # No file manager on the bus (none runs on this desktop), and the desktop's opener has
        # nothing to open a folder with, or is not there at all.
        empty = self.sandbox.root / "empty"
        empty.mkdir()
        (empty / "mailcap").write_text("")
        nothing = dict(XDG_DATA_DIRS=str(empty), XDG_CONFIG_DIRS=str(empty),
                       MAILCAPS=str(empty / "mailcap"), BROWSER="no-browser-here")
        for opener, env in (("finds nothing", nothing), ("is missing", {"PATH": str(empty)})):
            with self.subTest(opener=opener), self.stopped_after():
                self.sandbox.env.update(env)
                self.sandbox.env.pop("XDG_CURRENT_DESKTOP", None)
                window, *_ = self.start_with_photos({"photoSource": "album", "album": "Trips"})
                self.assertTrue(kit.wait_for(lambda: orange_bottom(window), timeout=20),
                                "the picture is not shown")
                x, y, w, h = kit.window_geometry(window)
                # The pointer brings the hover controls; share (8 in, 30 square, under the
                # window's strip) opens its menu, whose third entry is "Show in Folder".
                kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2))
                self.assertTrue(kit.wait_for(lambda: not orange_bottom(window), timeout=20),
                                "no hover controls")
                kit.run("xdotool", "mousemove", str(x + 23), str(y + STRIP + 23), "click", "1")
                entry = (x + 8 + 60, y + STRIP + 40 + 4 + 2 * 24 + 12)
                kit.run("xdotool", "mousemove", *map(str, entry), "click", "1")
                # Told at the widget's bottom: a dark band with light words over the picture.
                kit.run("xdotool", "mousemove", "2500", "500")
                self.assertTrue(kit.wait_for(lambda: told(window), timeout=30),
                                "nothing told that the folder could not be shown")
                self.quit()
                for name in env:
                    self.sandbox.env[name] = os.environ.get(name, "")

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


# The widgets' frames in widget-host's kind mode (KindSizes.qml), 155 points a cell and 20
# between, and whether the prompt's card has room for its help line there.
FRAMES = {"small": (155, 155, False), "medium": (330, 155, True), "large": (330, 330, True),
          "xLarge": (330, 680, True), "xLandscapeLarge": (680, 330, True)}
SCREEN_HEIGHT = 1080
# The prompt's card is filled with the pane's window colour.
CARD = {"": (0xEC, 0xEC, 0xEC), "dark-": (0x32, 0x32, 0x32)}


def card_region(data, width, height, start, colour):
    """The bounding box (left, top, right, bottom) of the pixels of `colour` reached from
    `start` through pixels of that colour: the card's fill around what is drawn on it."""
    def at(x, y):
        i = 3 * (y * width + x)
        return tuple(data[i:i + 3])
    seen = {start}
    todo = [start]
    while todo:
        x, y = todo.pop()
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= nx < width and 0 <= ny < height and (nx, ny) not in seen \
                    and at(nx, ny) == colour:
                seen.add((nx, ny))
                todo.append((nx, ny))
    xs = [x for x, _ in seen]
    ys = [y for _, y in seen]
    return min(xs), min(ys), max(xs), max(ys)


class PermissionPromptTest(unittest.TestCase):
    """The photos and video widgets over a picture library that cannot be read (the picture
    folder is a file), in widget-host's kind mode: their prompt's card, at every size."""

    @classmethod
    def setUpClass(cls):
        cls.sandbox = kit.AppSandbox()
        cls.sandbox.env.update(QT_MEDIA_BACKEND="gstreamer", PULSE_SERVER="unix:/nonexistent")
        (Path(cls.sandbox.env["HOME"]) / "Pictures").write_text("not a folder")

    @classmethod
    def tearDownClass(cls):
        cls.sandbox.close()

    def host(self, kind, size, env=None):
        kit.run("xdotool", "mousemove", "1500", "900")
        sandbox = SimpleNamespace(env=env) if env else self.sandbox
        host = kit.KindHost(sandbox, kind, "--size", size, "--components",
                            '{"photoSource": "album", "album": "Trips"}', debug_log=True)
        self.addCleanup(host.close)
        self.assertTrue(kit.wait_for(lambda: host.printed("ready"), timeout=60),
                        "widget-host did not report the widget")
        for pane in CARD:
            self.assertTrue(kit.wait_for(
                lambda: (pane + size, "enableButton") in host.buttons, timeout=20),
                f"no prompt in the {pane or 'light-'}{size} widget")
        self.assertTrue(host.placed(), "widget-host's window did not settle")
        return host

    def test_the_prompt_lies_inside_its_card_in_the_widget(self):
        for kind in ("photos", "video"):
            for size, (width, height, helps) in FRAMES.items():
                with self.subTest(kind=kind, size=size):
                    host = self.host(kind, size)
                    window = kit.wait_for(lambda: next(iter(kit.app_windows(host.process.pid)),
                                                       None))
                    left, top, _, _ = kit.window_geometry(window)
                    for pane, colour in CARD.items():
                        # The frames stand in a column of panes, each 20 in and 20 apart.
                        x = left + 40
                        y = top + 40 + (height + 60 if pane else 0)
                        if y + height > SCREEN_HEIGHT:
                            continue  # the tall size's dark pane: below the screen's edge
                        self.assertEqual("Give yourself read access to " in
                                         (host.text(pane + size, "permissionHint") or ""), helps)
                        data = kit.screen_pixels(x, y, width, height)
                        ex, ey = host.buttons[(pane + size, "enableButton")]
                        # Left of "Enable": the card's fill.
                        start = next(((px, ey - y) for px in range(ex - x, 0, -1)
                                      if data[3 * ((ey - y) * width + px):
                                              3 * ((ey - y) * width + px) + 3]
                                      == bytes(colour)), None)
                        self.assertTrue(start, f"{pane}{size}: no card beside Enable")
                        cl, ct, cr, cb = card_region(data, width, height, start, colour)
                        self.assertTrue(0 < cl and 0 < ct and cr < width - 1
                                        and cb < height - 1,
                                        f"{pane}{size}: the card {(cl, ct, cr, cb)} does not fit "
                                        f"the widget's {width}x{height}")
                        # Nothing drawn on the card comes near its edges: a line wider than
                        # the card crosses them. The rounded corners left aside.
                        for row in range(ct + 10, cb - 10):
                            for column in (*range(cl, cl + 6), *range(cr - 5, cr + 1)):
                                i = 3 * (row * width + column)
                                self.assertEqual(
                                    tuple(data[i:i + 3]), colour,
                                    f"{pane}{size}: something crosses the card's edge at "
                                    f"{column - cl} of {cr - cl + 1}, row {row - ct}")
                    host.close()

    def test_enable_without_a_file_manager_tells_the_user(self):
        # No file manager on the bus, and the desktop's opener has nothing to open a folder
        # with: no handler in the (empty) XDG folders, no mailcap rules, no browser.
        env = dict(self.sandbox.env)
        empty = self.sandbox.root / "empty"
        empty.mkdir(exist_ok=True)
        (empty / "mailcap").write_text("")
        env.update(XDG_DATA_DIRS=str(empty), XDG_CONFIG_DIRS=str(empty),
                   MAILCAPS=str(empty / "mailcap"), BROWSER="no-browser-here")
        env.pop("XDG_CURRENT_DESKTOP", None)
        env.pop("DESKTOP_SESSION", None)
        for kind in ("photos", "video"):
            with self.subTest(kind=kind):
                host = self.host(kind, "medium", env)
                host.click("medium", "enableButton")
                host.wait_text("medium", "folderNotShown",
                               "No file manager could open the picture folder", timeout=30)
                # Told where it was asked for only; the opener's complaints are not ours.
                self.assertFalse(host.text("dark-medium", "folderNotShown"))
                self.assertFalse([line for line in host.log if "no method available" in line])
                host.close()


if __name__ == "__main__":
    unittest.main()
