"""The settings window of the real tirvelle on a private desktop: opened from the tray menu,
the theme switched live on the widgets, starting at login through the autostart file, and a
shortcut recorded in the window and then pressed by another X client. Every styled control of
the settings pages, of a prompt in them, of the picker's popover and of a widget's options
popover shows the appearance the app is in, after a start in Light, a live switch to Dark, a
start in Dark and a live switch to Light, and looks after a start as after a switch.

The window has a fixed size and layout, so its controls are clicked at fixed points of its
client area (the sidebar rows 30 apart from y 26, the first row of a page at y 84 with its
control ending 30 points before the right edge)."""

import os
import subprocess
import tempfile
import unittest
from collections import Counter
from pathlib import Path

import desktopkit as kit
from test_app_lifecycle import tray_icon_windows
from test_shell import click_tray_icon, popup_menus, visible_windows, widget_windows

SIDEBAR_X = 100
FIRST_ROW_Y = 84
TOGGLE_X = 650          # the switch of the first row, 40 wide, ending at 670
RECORDER_X = 585        # the recorder of the first shortcut, 170 wide, ending at 670
DARK_SEGMENT_X = 586    # "Dark" of the System / Dark / Light picker ending at 670
SYSTEM_SEGMENT_X = 528  # "System", left of it
LIGHT_SEGMENT_X = 645   # "Light", right of it
BACK_X, TOOLBAR_Y = 226, 22  # "<", the first button of the toolbar right of the sidebar


def sidebar_row_y(index):
    return 12 + 30 * index + 14


def click(window, x, y):
    kit.run("xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1")


def press(window, keys):
    """Keys typed into the window once the window manager has made it active."""
    kit.run("xdotool", "windowactivate", "--sync", window, check=False)
    kit.wait_for(lambda: kit.run("xdotool", "getactivewindow", check=False).stdout.strip()
                 == str(int(window, 0)), timeout=5)
    kit.run("xdotool", "key", keys)


def mean_brightness(window):
    """The mean brightness (0 to 1) of the window's pixels."""
    with tempfile.TemporaryDirectory() as folder:
        shot = Path(folder) / "shot.png"
        kit.save_window_png(window, shot)
        return float(kit.run("convert", str(shot), "-colorspace", "Gray", "-resize", "1x1!",
                             "-format", "%[fx:mean]", "info:").stdout)


def screen_brightness(x, y):
    """The brightness (0 to 1) of one pixel of the screen."""
    return float(kit.run("import", "-window", "root", "-crop", f"1x1+{x}+{y}", "+repage",
                         "-colorspace", "Gray", "-format", "%[fx:mean]", "info:").stdout)


def window_frame(window):
    info = kit.ask("xwininfo", "-id", window)
    if info is None:
        return None
    value = lambda name: int(info.split(name + ":")[1].split()[0])
    return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
            value("Height"))


# What each appearance draws: the settings buttons' outline and face, the switch's track while on
# ("AccentColor"), and a popover's bubble.
LOOKS = {
    "Light": {"outline": (0xC8, 0xC8, 0xCC), "face": (0xFF, 0xFF, 0xFF),
              "switch": (0x34, 0x78, 0xF6), "bubble": (0xF6, 0xF6, 0xF6)},
    "Dark": {"outline": (0x5E, 0x5E, 0x62), "face": (0x48, 0x48, 0x4C),
             "switch": (0x4A, 0x90, 0xFF), "bubble": (0x2C, 0x2C, 0x2E)},
}
# The buttons of each page, by their labels' order: General ("Menu Bar", "System Settings",
# "Manage Notifications", "Gather Widgets", "Reset Everything", "Quit"), Support ("Visit FAQ",
# "Contact Us", "Show Intro", "Share Now!"), About (the makers' apps).
PAGE_BUTTONS = {"General": 6, "Support": 4, "About": 1}


def settings_buttons(data, width, height):
    """The settings buttons drawn in a window's pixels (raw RGB), in either appearance, as
    (x, y, width, height, outline, face, label) from top to bottom: a 1-point outline in one of
    the appearances' colours whose straight top and bottom runs (16 wide or more) lie 16 to 40
    apart, the colour most of the inside shows, and how many pixels inside stand out from it
    (the label)."""
    def at(x, y):
        i = 3 * (y * width + x)
        return tuple(data[i:i + 3])
    outlines = {look["outline"] for look in LOOKS.values()}
    runs = {}
    for y in range(height):
        x = 0
        while x < width:
            if at(x, y) not in outlines:
                x += 1
                continue
            start = x
            while x < width and at(x, y) == at(start, y):
                x += 1
            if x - start >= 16:
                runs.setdefault((start, x - 1), []).append((y, at(start, y)))
    found = []
    for (left, right), edges in runs.items():
        for (top, outline), (bottom, other) in zip(edges, edges[1:]):
            if 16 <= bottom - top <= 40 and outline == other:
                inside = [at(x, y) for y in range(top + 1, bottom) for x in range(left, right + 1)]
                face = Counter(inside).most_common(1)[0][0]
                label = sum(sum(abs(a - b) for a, b in zip(pixel, face)) > 150 for pixel in inside)
                found.append((left, top, right - left + 1, bottom - top + 1, outline, face, label))
    return sorted(found, key=lambda button: (button[1], button[0]))


def still_pixels(window):
    """The window's pixels and size once they stand still; None once it is gone."""
    geometry = kit.window_geometry(window)
    data = geometry and kit.settled_pixels(*geometry, timeout=20)
    return data and (data, geometry[2], geometry[3])


def open_settings(test):
    """The settings window, opened with the tray menu's "Settings", at its General page."""
    click_tray_icon(3)
    test.assertTrue(kit.wait_for(popup_menus), "no tray menu")
    kit.run("xdotool", "key", "Down", "Down", "Down", "Return")
    windows = kit.wait_for(lambda: visible_windows("General"))
    test.assertTrue(windows, "the tray menu's Settings opened no General page")
    return windows[0]


def sidebar(settings):
    """The settings window's appearance by its sidebar's colour (a plain view's, which follows
    the appearance at once); None once it is gone."""
    geometry = kit.window_geometry(settings)
    pixel = geometry and tuple(kit.screen_pixels(geometry[0] + SIDEBAR_X, geometry[1] + 400, 1, 1))
    return {(0x2A, 0x2A, 0x2C): "Dark", (0xE4, 0xE4, 0xE8): "Light"}.get(pixel)


class SettingsWindowTest(unittest.TestCase):
    def setUp(self):
        self.sandbox = kit.AppSandbox()
        self.app = self.sandbox.start()
        self.assertTrue(kit.wait_for(tray_icon_windows, timeout=15), "no tray icon")
        self.assertTrue(kit.wait_for(widget_windows, timeout=20), "no widget window")
        # The intro screens of the first start come after a second; close them first, once
        # their card is drawn (its corner is looked at below).
        welcome = kit.wait_for(lambda: visible_windows("Welcome"), timeout=10)
        self.welcome_corner = None
        if welcome:
            x, y, width, height = window_frame(welcome[0])
            if kit.wait_for(lambda: screen_brightness(x + width // 2, y + 20) > 0.5, timeout=10):
                self.welcome_corner = screen_brightness(x + 1, y + 1)
            kit.run("xdotool", "windowclose", welcome[0], check=False)

    def tearDown(self):
        self.sandbox.close()

    def open_settings(self):
        return open_settings(self)

    def test_the_tray_menu_opens_the_general_page_back_returns_and_closing_works(self):
        settings = self.open_settings()
        # "<" returns to the page before.
        click(settings, SIDEBAR_X, sidebar_row_y(2))
        self.assertTrue(kit.wait_for(lambda: visible_windows("Shortcuts")), "no Shortcuts page")
        click(settings, BACK_X, TOOLBAR_Y)
        self.assertTrue(kit.wait_for(lambda: visible_windows("General")), "'<' did not go back")
        # Escape, Ctrl+W and the title bar's close (the window manager's close request, as
        # its button sends) each close the window.
        closings = {
            "Escape": lambda window: press(window, "Escape"),
            "Ctrl+W": lambda window: press(window, "ctrl+w"),
            "the window manager's close": lambda window: kit.run("wmctrl", "-i", "-c", window),
        }
        for name, close in closings.items():
            close(settings)
            self.assertTrue(kit.wait_for(lambda: not visible_windows("General")),
                            f"{name} left the settings window open")
            settings = self.open_settings()

    def test_the_welcome_window_has_no_black_corners_without_a_compositor(self):
        # The card is opaque and the window cut to its rounded corners: the corner shows the
        # desktop (#2E3440 or #3B4252), never black.
        self.assertIsNotNone(self.welcome_corner, "the welcome card was not drawn")
        self.assertGreater(self.welcome_corner, 0.1, "the welcome window's corner is black")

    def test_the_theme_changes_the_widgets_at_once(self):
        settings = self.open_settings()
        widget = widget_windows()[0]
        light = mean_brightness(widget)
        click(settings, SIDEBAR_X, sidebar_row_y(1))
        self.assertTrue(kit.wait_for(lambda: visible_windows("Appearance")), "no Appearance page")
        click(settings, DARK_SEGMENT_X, FIRST_ROW_Y)
        self.assertTrue(kit.wait_for(lambda: mean_brightness(widget) < light - 0.15, timeout=10),
                        "the widget stayed light")
        # This desktop names no colour scheme: "System" is light again.
        click(settings, SYSTEM_SEGMENT_X, FIRST_ROW_Y)
        self.assertTrue(kit.wait_for(lambda: mean_brightness(widget) > light - 0.05, timeout=10),
                        "\"System\" after \"Dark\" stayed dark")

    def test_open_at_login_writes_the_autostart_file(self):
        settings = self.open_settings()
        entry = Path(self.sandbox.env["XDG_CONFIG_HOME"]) / "autostart" / "org.tirvelle.Tirvelle.desktop"
        self.assertFalse(entry.exists())
        click(settings, TOGGLE_X, FIRST_ROW_Y)
        self.assertTrue(kit.wait_for(entry.exists), "no autostart file")
        self.assertIn("Exec=", entry.read_text())
        click(settings, TOGGLE_X, FIRST_ROW_Y)
        self.assertTrue(kit.wait_for(lambda: not entry.exists()), "the autostart file stayed")

    def test_a_recorded_shortcut_works_at_once(self):
        settings = self.open_settings()
        click(settings, SIDEBAR_X, sidebar_row_y(2))
        self.assertTrue(kit.wait_for(lambda: visible_windows("Shortcuts")), "no Shortcuts page")
        # "Show/Hide Widgets", the first row: recorded as Ctrl+Alt+K.
        click(settings, RECORDER_X, FIRST_ROW_Y)
        kit.run("xdotool", "key", "--window", settings, "ctrl+alt+k")
        store = next((self.sandbox.root / "config" / "tirvelle").glob("*.json"), None)
        self.assertTrue(kit.wait_for(
            lambda: store and "Ctrl+Alt+K" in store.read_text(), timeout=10),
            "the recorded shortcut was not stored")
        # Another client presses it, with the focus elsewhere.
        kit.run("xdotool", "key", "ctrl+alt+k")
        self.assertTrue(kit.wait_for(lambda: not widget_windows()), "ctrl+alt+k hid nothing")
        kit.run("xdotool", "key", "ctrl+alt+k")
        self.assertTrue(kit.wait_for(widget_windows), "ctrl+alt+k showed nothing")


class AppearanceTest(unittest.TestCase):
    """The controls' colours in every window that shows one, after each way into an appearance.
    Two starts, as a user does it: the first in Light, switched to Dark in the settings, quit
    from the tray; the second in Dark, switched to Light."""

    def setUp(self):
        self.sandbox = kit.AppSandbox()
        self.app = None
        # Each page as the first way into an appearance drew it.
        self.pages = {}

    def tearDown(self):
        self.sandbox.close()

    def start(self):
        kit.run("xdotool", "mousemove", "2500", "900")
        self.app = self.sandbox.start()
        self.assertTrue(kit.wait_for(tray_icon_windows, timeout=15), "no tray icon")
        self.assertTrue(kit.wait_for(widget_windows, timeout=30), "no widget window")
        # The intro screens of a first start come after a second.
        welcome = kit.wait_for(lambda: visible_windows("Welcome"), timeout=5)
        if welcome:
            kit.run("xdotool", "windowclose", welcome[0], check=False)

    def quit_from_the_tray(self):
        click_tray_icon(3)
        self.assertTrue(kit.wait_for(popup_menus), "no tray menu")
        # The menu is mapped a moment before it grabs the keyboard: its Ctrl+Q ("Quit") is sent
        # until the app has ended.
        def quit():
            if self.app.poll() is None and popup_menus():
                kit.run("xdotool", "key", "ctrl+q")
            return self.app.poll() is not None
        self.assertTrue(kit.wait_for(quit, timeout=20), "Quit in the tray menu left the app")
        self.assertEqual(self.app.wait(timeout=20), 0)

    def open_settings(self):
        return open_settings(self)

    def switch_to(self, appearance):
        settings = self.open_settings()
        click(settings, SIDEBAR_X, sidebar_row_y(1))
        self.assertTrue(kit.wait_for(lambda: visible_windows("Appearance")), "no Appearance page")
        click(settings, {"Dark": DARK_SEGMENT_X, "Light": LIGHT_SEGMENT_X}[appearance],
              FIRST_ROW_Y)
        self.assertTrue(kit.wait_for(lambda: sidebar(settings) == appearance),
                        f"the settings did not turn {appearance}")
        press(settings, "Escape")
        self.assertTrue(kit.wait_for(lambda: not visible_windows("Appearance")),
                        "the settings stayed open")

    def page_buttons(self, window, count, where):
        """The settings buttons once `count` of them stand still in the window."""
        kit.run("xdotool", "mousemove", "2500", "900")
        shown = [None]

        def look():
            pixels = still_pixels(window)
            shown[0] = pixels and settings_buttons(*pixels)
            return shown[0] and len(shown[0]) == count and pixels
        pixels = kit.wait_for(look, timeout=20)
        self.assertTrue(pixels, f"{where}: not {count} buttons but {shown[0]}")
        return pixels, shown[0]

    def check_buttons(self, buttons, appearance, where):
        look = LOOKS[appearance]
        for x, y, width, height, outline, face, label in buttons:
            self.assertEqual((outline, face), (look["outline"], look["face"]),
                             f"{where}: the button at {x},{y} is not {appearance}")
            self.assertGreater(label, 20, f"{where}: the label at {x},{y} does not read on it")

    def check_bubble(self, window, appearance, where):
        """A popover's bubble in the appearance's colour, none in the other's."""
        pixels = still_pixels(window)
        self.assertTrue(pixels, f"{where}: the popover went")
        data = pixels[0]
        counts = Counter(tuple(data[i:i + 3]) for i in range(0, len(data) - 2, 3))
        other, = set(LOOKS) - {appearance}
        self.assertGreater(counts[LOOKS[appearance]["bubble"]], len(data) // 3 // 10,
                           f"{where}: no {appearance} bubble")
        self.assertLess(counts[LOOKS[other]["bubble"]], 20, f"{where}: a {other} bubble")

    def check(self, appearance, way):
        """Every window with styled controls, in `appearance`, reached by `way`."""
        settings = self.open_settings()
        pixels, buttons = self.page_buttons(settings, 6, f"{way}, General")
        self.check_buttons(buttons, appearance, f"{way}, General")
        # "Snap to grid" is on: its track in this appearance's accent colour only.
        other, = set(LOOKS) - {appearance}
        data = pixels[0]
        track = Counter(tuple(data[i:i + 3]) for i in range(0, len(data) - 2, 3))
        self.assertGreater(track[LOOKS[appearance]["switch"]], 50, f"{way}: no {appearance} switch")
        self.assertEqual(track[LOOKS[other]["switch"]], 0, f"{way}: a {other} switch")
        shown = {"General": pixels}

        # The icon picker's popover.
        x, y, width, height = buttons[0][:4]
        before = kit.app_windows(self.app.pid)
        click(settings, x + width // 2, y + height // 2)
        menu = kit.wait_for(lambda: list(kit.app_windows(self.app.pid) - before), timeout=10)
        self.assertTrue(menu, f"{way}: the icon picker opened no popover")
        self.check_bubble(menu[0], appearance, f"{way}, the icon picker")
        press(menu[0], "Escape")
        self.assertTrue(kit.wait_for(lambda: not kit.app_windows(self.app.pid) & set(menu)),
                        f"{way}: the icon picker's popover stayed")

        # The prompt of "Gather Widgets", over the page (whose buttons it veils): "Cancel" and
        # "Sure, Let's Gather".
        x, y, width, height = buttons[3][:4]
        click(settings, x + width // 2, y + height // 2)
        _, prompt = self.page_buttons(settings, 2, f"{way}, the prompt")
        self.check_buttons(prompt, appearance, f"{way}, the prompt")
        cancel = prompt[0]
        click(settings, cancel[0] + cancel[2] // 2, cancel[1] + cancel[3] // 2)
        self.page_buttons(settings, 6, f"{way}, General after the prompt")

        for row, page in ((3, "Support"), (4, "About")):
            click(settings, SIDEBAR_X, sidebar_row_y(row))
            self.assertTrue(kit.wait_for(lambda: visible_windows(page)), f"no {page} page")
            shown[page], buttons = self.page_buttons(settings, PAGE_BUTTONS[page], f"{way}, {page}")
            self.check_buttons(buttons, appearance, f"{way}, {page}")
        press(settings, "Escape")
        self.assertTrue(kit.wait_for(lambda: not visible_windows("About")), "the settings stayed")

        # A widget's options popover.
        widget = widget_windows()[0]
        x, y, width, height = kit.window_geometry(widget)
        kit.run("xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", "3")
        popover = kit.wait_for(lambda: kit.walk("xdotool", "search", "--onlyvisible", "--name",
                                                "^Options", none_found=1).split(), timeout=10)
        self.assertTrue(popover, f"{way}: no options popover")
        self.check_bubble(popover[0], appearance, f"{way}, the options popover")
        press(popover[0], "Escape")
        self.assertTrue(kit.wait_for(lambda: not kit.app_windows(self.app.pid) & set(popover)),
                        f"{way}: the options popover stayed")

        # A page looks the same whichever way the appearance came.
        for page, pixels in shown.items():
            first = self.pages.setdefault((appearance, page), (way, pixels))
            self.assertTrue(first[1] == pixels,
                            f"{page} in {appearance}: {way} differs from {first[0]}")

    def test_every_control_shows_the_appearance_after_a_start_and_a_switch(self):
        self.start()
        for appearance, way in (("Light", "started in Light"), ("Dark", "switched to Dark")):
            if way.startswith("switched"):
                self.switch_to(appearance)
            self.check(appearance, way)
        self.quit_from_the_tray()
        self.start()
        for appearance, way in (("Dark", "started in Dark"), ("Light", "switched to Light")):
            if way.startswith("switched"):
                self.switch_to(appearance)
            self.check(appearance, way)


if __name__ == "__main__":
    unittest.main()
