"""A stopwatch's options popover in the real application, used from outside with xdotool: it
opens beside the widget and shows its bubble (not black, not empty), closes on a click on the
desktop, and its rows change the view and the stored list, resize the window with its top edge
fixed, and delete the widget; the background row leaves the file chooser's module unloaded.
A popover opened right after a start stands beside its widget (as does the music widget's player
menu, a popover of the view), and an open popover stays open
when the welcome window of a first start takes the focus. "General Settings" and "Add Widgets"
close it, so that the first click in the settings or the side panel reaches them: "Quit" of the
settings and of the side panel's menu end the app cleanly with every widget stored. Ending the
app with a popover open prints nothing.
The custom swatch of a stopwatch's, a clock's and a timer's options opens the colour panel (a
program of its own) and the popover stays beside it: the panel lies whole on the widget's
monitor, clear of the popover, also for a widget whose popover lies at the monitor's middle; a
colour picked there with the pointer is the widget's stored colour; once the panel is closed the popover has the keyboard again, and a
click on the desktop or Escape closes it. Escape in the popover closes the panel with it.
Run with and without a compositor."""

import unittest
from pathlib import Path

from desktopkit import (AppSandbox, app_windows, ask, drawn, focused, run, screen_pixels, slid_in,
                        wait_for, walk, window_geometry)
from test_shell import side_panel_open, visible_windows
from test_widgets_desktop import stored_stopwatch, stored_widgets, store_widgets, widget_windows

# Where the rows of the stopwatch's page are, from the popover window's top-left corner: the
# arrow on the left edge (10), the page's 12 of margin, cards 12 apart in a column 300 wide,
# rows 40 high with 1-point separators, the controls 16 in from the right.
ROW, SEPARATOR, GAP, MARGIN = 40, 1, 12, 12
BODY_X = 10 + MARGIN
HUNDREDTHS_SWITCH = (BODY_X + 300 - 16 - 20, MARGIN + ROW // 2)
# The stopwatch's own card, then the colour row and the background row ("None": its segments
# alone), each with its separator.
BACKGROUND_ROW_TOP = MARGIN + ROW + GAP + ROW + SEPARATOR
SIZE_ROW_TOP = BACKGROUND_ROW_TOP + ROW + SEPARATOR
# The "File" segment (the segments' widths follow their texts), the "Browse" button of the
# import row "File" adds below, and the "File…" item of the menu it opens below itself.
FILE_SEGMENT = (BODY_X + 213, BACKGROUND_ROW_TOP + ROW // 2)
BROWSE = (BODY_X + 300 - 16 - 31, BACKGROUND_ROW_TOP + ROW + SEPARATOR + ROW // 2)
FILE_ITEM = (BROWSE[0] - 8, BROWSE[1] + 38)
SIZE_ROW_Y = SIZE_ROW_TOP + ROW // 2
# Three buttons 22 wide, 12 apart: "S", "M", "L".
SIZE_BUTTON_X = {"S": BODY_X + 300 - 16 - 90 + 11, "M": BODY_X + 300 - 16 - 56 + 11,
                 "L": BODY_X + 300 - 16 - 22 + 11}
# The pin row, the shortcuts card (two rows) and the "Delete" card.
SHORTCUTS_HEIGHT = ROW + SEPARATOR + ROW
SHORTCUTS_TOP = SIZE_ROW_TOP + ROW + SEPARATOR + ROW + GAP
ADD_WIDGETS = (BODY_X + 150, SHORTCUTS_TOP + ROW // 2)
GENERAL_SETTINGS = (BODY_X + 150, SHORTCUTS_TOP + ROW + SEPARATOR + ROW // 2)
# "Quit" at the bottom of the settings' General page, the side panel's menu button (top left)
# and the "Quit" row at the bottom of the menu it opens.
SETTINGS_QUIT = (647, 579)
PANEL_MENU_BUTTON = (30, 19)
MENU_QUIT = (50, 247)
# The music widget's player picker, top left under the hover strip.
MUSIC_PICKER = (30, 20 + 18)
DELETE = (BODY_X + 150,
          SIZE_ROW_TOP + ROW + SEPARATOR + ROW + GAP + SHORTCUTS_HEIGHT + GAP + ROW // 2)
# The colour row's top in each kind's page: the kind's own cards come first (the clock's: the
# place, then four rows). The custom swatch ends the swatch line, after the global swatch and
# the six palette swatches (18 wide, 8 apart); the name of the choice ("Global") is at the right.
COLOR_ROW_TOP = {
    "Stopwatch": MARGIN + ROW + GAP,
    "Clock": MARGIN + ROW + GAP + 4 * ROW + 3 * SEPARATOR + GAP,
    "Timer": MARGIN + 4 * ROW + 3 * SEPARATOR + GAP,
}
CUSTOM_SWATCH_X = BODY_X + 16 + 7 * (18 + 8) + 18 // 2
COLOR_NAME_X = BODY_X + 300 - 16 - 20
# A well of the colour panel's basic colours (last row, fourth column), from the top-left corner
# of the panel's window: where the popover lay over a panel centred on the monitor.
PANEL_WELL = (25 + 3 * 28, 43 + 5 * 24)
# The timer's column: its popover lies over the middle of the monitor.
MIDDLE_COLUMN = 3


# What only the background row's file chooser and the video kinds need.
LAZY_LIBRARIES = ("libQt6QuickDialogs2", "qtquickdialogs", "libQt6Multimedia")


def mapped(pid):
    maps = Path(f"/proc/{pid}/maps").read_text()
    return [library for library in LAZY_LIBRARIES if library in maps]


def visible_named(pattern):
    """The mapped windows whose name matches."""
    return walk("xdotool", "search", "--onlyvisible", "--name", pattern, none_found=1).split()


def popovers():
    return visible_named("^Options")


def pixels(x, y, w, h):
    """The screen's pixels in that rectangle as (r, g, b) tuples."""
    data = screen_pixels(x, y, w, h)
    return [tuple(data[i:i + 3]) for i in range(0, len(data) - 2, 3)]


def depth(window):
    out = ask("xwininfo", "-id", window)
    return out and int(out.split("Depth:")[1].split()[0])


def click(x, y, button=1):
    run("xdotool", "mousemove", str(x), str(y), "click", str(button))


def colour_panels():
    return visible_named("^Colors")


def framed_geometry(window):
    """(x, y, width, height) of a window with the window manager's frame around it."""
    x, y, w, h = window_geometry(window)
    out = ask("xprop", "-id", window, "_NET_FRAME_EXTENTS") or ""
    left, right, top, bottom = (map(int, out.split("=")[1].split(",")) if "=" in out
                                else (0, 0, 0, 0))
    return x - left, y - top, w + left + right, h + top + bottom


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def ended(pid):
    """Whether the process has exited (reaped, or a zombie)."""
    try:
        return Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0] == "Z"
    except (FileNotFoundError, ProcessLookupError):
        return True


def welcome_windows():
    return visible_named("^Welcome")


def active_window():
    out = run("xdotool", "getactivewindow", check=False).stdout.strip()
    return int(out) if out else None


# The app's windows that are no widget's.
OTHER_WINDOWS = ("Welcome", "Settings", "Side Panel", "Options")


def restored_widgets(title=None):
    """(id, x, y, w, h) of the mapped widget windows (of one title, if given)."""
    lines = walk("wmctrl", "-l", "-G").splitlines()
    found = []
    for line in lines:
        fields = line.split(None, 7)
        if len(fields) == 8 and fields[7].endswith(" — Tirvelle") and (
                fields[7] == title if title else not fields[7].startswith(OTHER_WINDOWS)):
            found.append((fields[0], *map(int, fields[2:6])))
    return found


def beside(popover, widget):
    """Whether the popover's frame touches the widget's left or right edge and overlaps its
    height."""
    px, py, pw, ph = popover
    x, y, w, h = widget
    return px in (x + w, x - pw) and py < y + h and py + ph > y


class StartedApp(unittest.TestCase):
    """The app on a first start, with its first widget window mapped."""

    def setUp(self):
        self.sandbox = AppSandbox()
        run("xdotool", "mousemove", "2500", "500")
        self.process = self.sandbox.start()
        windows = wait_for(lambda: restored_widgets("Stopwatch — Tirvelle"), timeout=20,
                           interval=0.02)
        self.assertTrue(windows, "no widget window was mapped")
        (self.window, *_), = windows[:1]

    def tearDown(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=20)
        self.sandbox.close()

    def quit(self):
        """Ends the app as the session does; it ends cleanly, without a word on its output."""
        self.process.terminate()
        self.assertEqual(self.process.wait(timeout=20), 0)
        said = self.process.stdout.read()
        self.assertNotRegex(said, "(?i)error|warning", said)


class OptionsPopoverTest(StartedApp):
    def setUp(self):
        super().setUp()
        self.assertTrue(slid_in(self.window), "the widget did not slide into its cell")
        # A first start shows the welcome window a second in: these tests begin once it is
        # there, so that its arrival is not in the middle of them.
        self.assertTrue(wait_for(lambda: "Welcome — Tirvelle" in walk("wmctrl", "-l"),
                                 timeout=20), "no welcome window on a first start")

    def open_popover(self):
        x, y, w, h = window_geometry(self.window)
        click(x + w // 2, y + h // 2, button=3)
        found = wait_for(popovers, timeout=10)
        self.assertTrue(found, "no options popover was shown")
        self.assertTrue(drawn(found[0]), "the options popover was not drawn")
        return found[0]

    def test_right_click_opens_the_bubble_beside_the_widget_and_the_desktop_closes_it(self):
        x, y, w, h = window_geometry(self.window)
        popover = self.open_popover()
        px, py, pw, ph = window_geometry(popover)
        self.assertEqual(px, x + w, "the popover is not at the widget's right edge")
        self.assertLess(py, y + h)
        self.assertGreater(py + ph, y)
        body = pixels(px + BODY_X, py + 12, 300, ph - 24)
        black = sum(1 for p in body if p == (0, 0, 0))
        self.assertLess(black, len(body) // 10, "the bubble is black")
        self.assertGreater(len(set(body)), 5, "the bubble is empty")
        # With a compositor both have an alpha channel (32), without one neither (24).
        self.assertEqual(depth(popover), depth(self.window))
        # The strip beside the arrow and the rounded corners show the desktop, never black.
        for cx, cy in ((px + 2, py + 2), (px + 11, py + 1), (px + pw - 2, py + ph - 2)):
            self.assertNotEqual(pixels(cx, cy, 1, 1)[0], (0, 0, 0), "black at %d,%d" % (cx, cy))

        click(900, 700)  # the desktop of the other monitor
        self.assertTrue(wait_for(lambda: not popovers(), timeout=5),
                        "a click on the desktop left the popover open")

    def test_right_after_a_start_every_first_popover_opens_beside_its_widget(self):
        # Asked for as soon as each restored widget shows: placed from where the widget was
        # put, not from the window's position, which has not caught up yet at that moment.
        self.quit()
        self.process = self.sandbox.start()
        seen = set()
        for _ in range(3):
            found = wait_for(lambda: [w for w in restored_widgets() or () if w[0] not in seen],
                             timeout=30, interval=0.02)
            self.assertTrue(found, "no restored widget was mapped")
            window, x, y, w, h = found[0]
            seen.add(window)
            click(x + w // 2, y + h // 2, button=3)
            popover = wait_for(popovers, timeout=10, interval=0.02)
            self.assertTrue(popover, "no options popover was shown")
            placed = wait_for(lambda: beside(window_geometry(popover[0]), (x, y, w, h)), timeout=5)
            self.assertTrue(placed, "the popover opened at %r, not beside the widget at %r"
                            % (window_geometry(popover[0]), (x, y, w, h)))
            # A user clicks outside once the popover shows: it takes the pointer as it is drawn.
            self.assertTrue(drawn(popover[0]), "the options popover was not drawn")
            # Closed by a click on the other monitor's desktop (the focus may have gone on to
            # a widget window mapped meanwhile, so no key).
            click(900, 700)
            self.assertTrue(wait_for(lambda: not popovers(), timeout=5),
                            "a click on the desktop left it open")

    def test_right_after_a_start_a_popover_of_the_view_opens_at_its_widget(self):
        # The music widget's player menu, a popover of the view's own: placed from where the
        # widget was put, like the options.
        self.quit()
        widgets = stored_widgets(self.sandbox)
        for index in range(3):
            widgets[index] = {"type": "music", "size": widgets[index]["size"],
                              "positions": widgets[index]["positions"]}
        store_widgets(self.sandbox, widgets)
        self.process = self.sandbox.start()
        seen = set()
        for _ in range(3):
            found = wait_for(lambda: [w for w in restored_widgets("Music — Tirvelle") or ()
                                      if w[0] not in seen], timeout=30, interval=0.02)
            self.assertTrue(found, "no restored music widget was mapped")
            window, x, y, w, h = found[0]
            seen.add(window)
            before = app_windows(self.process.pid) | {window}
            click(x + MUSIC_PICKER[0], y + MUSIC_PICKER[1])
            # New windows other than the widgets still being restored.
            menu = wait_for(lambda: [m for m in app_windows(self.process.pid) - before
                                     if not (ask("xdotool", "getwindowname", m) or "")
                                     .strip().endswith(" — Tirvelle")],
                            timeout=10, interval=0.02)
            self.assertTrue(menu, "the player picker opened no menu")

            def at_widget():
                mx, my, mw, _ = window_geometry(menu[0])
                return x <= mx + mw // 2 <= x + w and y <= my <= y + h
            self.assertTrue(wait_for(at_widget, timeout=5), "the menu opened at %r, not at the "
                            "widget at %r" % (window_geometry(menu[0]), (x, y, w, h)))
            # Left open: the click on the next widget closes it.

    def test_the_welcome_window_taking_the_focus_leaves_the_popover_open(self):
        welcome, = map(int, welcome_windows())
        self.open_popover()
        self.assertTrue(wait_for(lambda: active_window() not in (welcome, int(self.window, 16))),
                        "the popover did not take the focus")
        # How the welcome window asks for the focus when it comes, without a press anywhere.
        run("xdotool", "windowactivate", str(welcome))
        self.assertTrue(wait_for(lambda: active_window() == welcome),
                        "the welcome window did not become active")
        # That nothing happens has no state to wait for: look again after a while.
        self.assertIsNone(wait_for(lambda: not popovers(), timeout=2),
                          "the welcome window taking the focus closed the popover")
        click(900, 700)
        self.assertTrue(wait_for(lambda: not popovers(), timeout=5),
                        "a click on the desktop left the popover open")

    def test_rows_change_the_view_the_size_and_the_list(self):
        x, y, w, h = window_geometry(self.window)
        popover = self.open_popover()
        before = pixels(x, y + 20, w, h - 20)
        px, py, _, _ = window_geometry(popover)
        click(px + HUNDREDTHS_SWITCH[0], py + HUNDREDTHS_SWITCH[1])
        self.assertTrue(wait_for(lambda: pixels(x, y + 20, w, h - 20) != before, timeout=5),
                        "the stopwatch did not change without hundredths")

        click(px + SIZE_BUTTON_X["L"], py + SIZE_ROW_Y)
        large = (round(165.2 * 2 + 15), round(165.2 * 2 + 15) + 20)
        grown = wait_for(lambda: window_geometry(self.window)[2:] == large, timeout=10)
        self.assertTrue(grown, "the window did not grow to the large size")
        nx, ny, nw, nh = window_geometry(self.window)
        self.assertEqual((nx, ny), (x, y), "the top edge moved")

        # Once the slide is over, the popover follows to the new right edge.
        followed = wait_for(lambda: window_geometry(popover)[0] == x + large[0], timeout=10)
        self.assertTrue(followed, "the popover did not follow the widget's new edge")
        px, py, _, _ = drawn(popover)
        click(px + DELETE[0], py + DELETE[1])
        self.assertTrue(wait_for(lambda: not widget_windows(), timeout=5),
                        "the widget's window stayed after Delete")
        self.quit()
        self.assertEqual([w["type"] for w in stored_widgets(self.sandbox)],
                         ["clock", "clock", "clock", "apps", "calculator", "photos", "photos"])

    def click_opening(self, x, y, what):
        """Clicks at x, y and returns the window of the app the click opened."""
        before = app_windows(self.process.pid)
        click(x, y)
        opened = wait_for(lambda: list(app_windows(self.process.pid) - before), timeout=10)
        self.assertTrue(opened, what)
        return opened[0]

    def quit_with_a_click(self, x, y, widgets):
        """A click on a "Quit": the app ends cleanly with the widgets stored."""
        click(x, y)
        self.assertEqual(self.process.wait(timeout=20), 0)
        said = self.process.stdout.read()
        self.assertNotRegex(said, "(?i)error|warning", said)
        self.assertEqual([w["type"] for w in stored_widgets(self.sandbox)], widgets)

    def test_quit_from_the_settings_and_from_the_menu_keeps_every_widget(self):
        first_run = ["clock", "clock", "clock", "apps", "calculator", "stopwatch", "photos",
                     "photos"]
        popover = self.open_popover()
        px, py, _, _ = window_geometry(popover)
        click(px + GENERAL_SETTINGS[0], py + GENERAL_SETTINGS[1])
        settings = wait_for(lambda: visible_windows("General"), timeout=10)
        self.assertTrue(settings, "General Settings opened no settings window")
        self.assertTrue(focused(settings[0]) and drawn(settings[0]), "the settings did not show")
        # The popover is left for the settings: the first click there reaches them.
        self.assertTrue(wait_for(lambda: not popovers(), timeout=5),
                        "the popover stayed open beside the settings")
        x, y, _, _ = window_geometry(settings[0])
        self.quit_with_a_click(x + SETTINGS_QUIT[0], y + SETTINGS_QUIT[1], first_run)

        # Every widget back; then the side panel from "Add Widgets", and "Quit" of its menu.
        self.process = self.sandbox.start()
        self.assertTrue(wait_for(lambda: len(restored_widgets() or ()) == len(first_run),
                                 timeout=30), "not every widget came back")
        (self.window, *_), = restored_widgets("Stopwatch — Tirvelle")
        self.assertTrue(slid_in(self.window), "the widget did not slide into its cell")
        popover = self.open_popover()
        px, py, _, _ = window_geometry(popover)
        click(px + ADD_WIDGETS[0], py + ADD_WIDGETS[1])
        panel = wait_for(side_panel_open, timeout=10)
        self.assertTrue(panel, "Add Widgets opened no side panel")
        self.assertTrue(wait_for(lambda: not popovers(), timeout=5),
                        "the popover stayed open beside the side panel")
        x, y, _, _ = drawn(panel)
        x, y, _, _ = drawn(self.click_opening(x + PANEL_MENU_BUTTON[0], y + PANEL_MENU_BUTTON[1],
                                              "the menu button opened no menu"))
        self.quit_with_a_click(x + MENU_QUIT[0], y + MENU_QUIT[1], first_run)

    def test_ending_the_app_with_the_popover_open_prints_nothing(self):
        # The page's bindings go on reading the widget while the popover is torn down.
        self.open_popover()
        self.quit()

    def test_the_background_row_leaves_the_file_chooser_unloaded(self):
        self.assertEqual(mapped(self.process.pid), [])
        self.open_popover()
        self.assertEqual(mapped(self.process.pid), [])

    def test_the_file_chooser_opens_from_the_popover_and_keeps_it(self):
        popover = self.open_popover()
        px, py, _, ph = window_geometry(popover)
        click(px + FILE_SEGMENT[0], py + FILE_SEGMENT[1])
        # The import row makes the popover taller; away from the screen's top it grows both ways.
        self.assertTrue(wait_for(lambda: window_geometry(popover)[3] > ph, timeout=10),
                        "the import row did not come")
        px, py, _, _ = drawn(popover)
        menu = self.click_opening(px + BROWSE[0], py + BROWSE[1], "Browse opened no menu")
        self.assertTrue(drawn(menu), "the menu was not drawn")
        click(px + FILE_ITEM[0], py + FILE_ITEM[1])
        chooser = wait_for(lambda: visible_named("^Import"), timeout=30)
        self.assertTrue(chooser, "no file chooser was shown")
        self.assertEqual(popovers(), [popover], "the options popover closed")
        self.assertIn("libQt6QuickDialogs2", mapped(self.process.pid))

    def test_the_hundredths_switch_is_stored(self):
        x, y, w, h = window_geometry(self.window)
        popover = self.open_popover()
        before = screen_pixels(x, y + 20, w, h - 20)
        px, py, _, _ = window_geometry(popover)
        click(px + HUNDREDTHS_SWITCH[0], py + HUNDREDTHS_SWITCH[1])
        # The view drops its hundredths when the widget has taken the change.
        self.assertTrue(wait_for(lambda: screen_pixels(x, y + 20, w, h - 20) != before, timeout=10),
                        "the stopwatch did not change without hundredths")
        self.quit()
        stored = stored_stopwatch(self.sandbox)
        self.assertIs(stored["showMilliseconds"], False)


class CustomColourTest(StartedApp):
    """A stopwatch, three clocks and a timer (in place of the calculator, in a column whose
    popover lies at the monitor's middle), restarted after the first start."""

    def setUp(self):
        super().setUp()
        self.assertTrue(wait_for(lambda: "Welcome — Tirvelle" in walk("wmctrl", "-l"),
                                 timeout=20), "no welcome window on a first start")
        self.quit()
        widgets = stored_widgets(self.sandbox)
        calculator, = [i for i, w in enumerate(widgets) if w["type"] == "calculator"]
        positions = widgets[calculator]["positions"]
        positions[0]["origin"]["x"] = 15 + MIDDLE_COLUMN * (165.2 + 15)
        widgets[calculator] = {"type": "timer", "size": widgets[calculator]["size"],
                               "positions": positions}
        store_widgets(self.sandbox, widgets)
        self.process = self.sandbox.start()
        self.assertTrue(wait_for(lambda: len(restored_widgets() or ()) == len(widgets),
                                 timeout=30), "not every widget came back")

    def open_colour_panel(self, kind):
        """Opens the kind's options and its colour panel from the custom swatch; returns the
        popover, its geometry and the panel, once the panel is drawn and has the keyboard."""
        (window, x, y, w, h), *_ = restored_widgets(kind + " — Tirvelle")
        self.assertTrue(slid_in(window), "the widget did not settle in its cell")
        click(x + w // 2, y + h // 2, button=3)
        popover = wait_for(popovers, timeout=10)
        self.assertTrue(popover, "no options popover was shown")
        popover, = popover
        geometry = drawn(popover)
        self.assertTrue(geometry, "the options popover was not drawn")
        px, py, _, _ = geometry
        click(px + CUSTOM_SWATCH_X, py + COLOR_ROW_TOP[kind] + ROW // 2)
        panel = wait_for(colour_panels, timeout=10, interval=0.02)
        self.assertTrue(panel, "the custom swatch opened no colour panel")
        panel, = panel
        self.assertTrue(drawn(panel) and focused(panel),
                        "the colour panel went away as it showed")
        # Whole on the widget's monitor, and clear of the popover, which would take its clicks.
        frame = framed_geometry(panel)
        left = 0 if x < 1920 else 1920
        self.assertTrue(left <= frame[0] and frame[0] + frame[2] <= left + 1920
                        and 0 <= frame[1] and frame[1] + frame[3] <= 1080,
                        "the colour panel at %r is not whole on the monitor" % (frame,))
        self.assertFalse(overlap(frame, window_geometry(popover)),
                         "the colour panel at %r lies under the popover at %r"
                         % (frame, window_geometry(popover)))
        return popover, geometry, panel

    def test_a_colour_picked_in_the_panel_is_the_widgets(self):
        # Each kind's popover, once the panel is closed, is closed by a click on the desktop or
        # by Escape.
        for kind, closing in (("Stopwatch", "click"), ("Clock", "Escape"), ("Timer", "click")):
            with self.subTest(kind):
                popover, _, panel = self.open_colour_panel(kind)
                x, y, _, _ = window_geometry(panel)
                well = pixels(x + PANEL_WELL[0], y + PANEL_WELL[1], 1, 1)[0]
                colour = "%02X%02X%02X" % well
                kinds = lambda: [w.get("color") for w in stored_widgets(self.sandbox)
                                 if w["type"] == kind.lower()]
                self.assertNotIn(colour, kinds(), "the widget had that colour already")
                click(x + PANEL_WELL[0], y + PANEL_WELL[1])
                self.assertTrue(wait_for(lambda: colour in kinds(), timeout=10),
                                "the colour %s picked in the panel was not stored: %r"
                                % (colour, kinds()))
                self.assertEqual(popovers(), [popover], "the popover closed with the panel up")

                # Closed by Escape: the popover stays and has the keyboard back; the panel's
                # program ends once the app has taken its closing.
                pid = run("xdotool", "getwindowpid", panel).stdout.strip()
                run("xdotool", "key", "Escape")
                self.assertTrue(wait_for(lambda: ended(pid), timeout=10),
                                "the colour panel did not end on Escape")
                self.assertEqual(popovers(), [popover], "closing the panel closed the popover")
                self.assertTrue(focused(popover), "the keyboard did not come back to the popover")
                if closing == "click":
                    click(900, 700)
                else:
                    run("xdotool", "key", "Escape")
                self.assertTrue(wait_for(lambda: not popovers(), timeout=5),
                                "%s after the panel left the popover open" % closing)

    def test_escape_in_the_popover_closes_its_colour_panel(self):
        popover, (px, py, _, _), panel = self.open_colour_panel("Stopwatch")
        pid = run("xdotool", "getwindowpid", panel).stdout.strip()
        # Back to the popover (the name of the colour takes no click), then Escape there.
        click(px + COLOR_NAME_X, py + COLOR_ROW_TOP["Stopwatch"] + ROW // 2)
        self.assertTrue(focused(popover), "the popover did not take the keyboard back")
        run("xdotool", "key", "Escape")
        self.assertTrue(wait_for(lambda: not popovers() and ended(pid), timeout=10),
                        "Escape in the popover left the popover or the panel up")
        self.assertEqual(colour_panels(), [])
