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


def sidebar_row_y(index):
    return 12 + 30 * index + 14


def click(window, x, y):
    kit.run("xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1")


def mean_brightness(window):
    """The mean brightness (0 to 1) of the window's pixels."""
    with tempfile.TemporaryDirectory() as folder:
        shot = Path(folder) / "shot.png"
        kit.run("import", "-window", window, str(shot))
        return float(kit.run("convert", str(shot), "-colorspace", "Gray", "-resize", "1x1!",
                             "-format", "%[fx:mean]", "info:").stdout)


class SettingsWindowTest(unittest.TestCase):
    def setUp(self):
        self.sandbox = kit.AppSandbox()
        self.app = self.sandbox.start()
        self.assertTrue(kit.wait_for(tray_icon_windows, timeout=15), "no tray icon")
        self.assertTrue(kit.wait_for(widget_windows, timeout=20), "no widget window")
        # The intro screens of the first start come after a second; close them first.
        welcome = kit.wait_for(lambda: visible_windows("Welcome"), timeout=10)
        if welcome:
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

    def test_the_tray_menu_opens_the_general_page(self):
        self.open_settings()

    def test_the_theme_changes_the_widgets_at_once(self):
        settings = self.open_settings()
        widget = widget_windows()[0]
        light = mean_brightness(widget)
        click(settings, SIDEBAR_X, sidebar_row_y(1))
        self.assertTrue(kit.wait_for(lambda: visible_windows("Appearance")), "no Appearance page")
        click(settings, DARK_SEGMENT_X, FIRST_ROW_Y)
        self.assertTrue(kit.wait_for(lambda: mean_brightness(widget) < light - 0.15, timeout=10),
                        "the widget stayed light")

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
