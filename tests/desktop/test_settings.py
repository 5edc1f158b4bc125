"""The settings window of the real tirvelle on a private desktop: opened from the tray menu,
the theme switched live on the widgets, starting at login through the autostart file, and a
shortcut recorded in the window and then pressed by another X client.

The window has a fixed size and layout, so its controls are clicked at fixed points of its
client area (the sidebar rows 30 apart from y 26, the first row of a page at y 84 with its
control ending 30 points before the right edge)."""

import os
import subprocess
import tempfile
import unittest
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
        click_tray_icon(3)
        self.assertTrue(kit.wait_for(popup_menus), "no tray menu")
        kit.run("xdotool", "key", "Down", "Down", "Down", "Return")
        windows = kit.wait_for(lambda: visible_windows("General"))
        self.assertTrue(windows, "the tray menu's Settings opened no General page")
        return windows[0]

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


if __name__ == "__main__":
    unittest.main()
