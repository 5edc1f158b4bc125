"""The window helpers of the desktop tests on a live desktop, where windows go away at any time:
between a listing and the question about one of its windows, or while a tool walks them all.
A window that went away reads as gone; only other failures raise."""

import subprocess
import threading
import unittest
import uuid

import desktopkit as kit
from test_app_lifecycle import tray_icon_windows, widget_windows
from test_shell import override_redirect_windows, side_panel_open, visible_windows

# The raw listings the helpers take: each fails halfway when a window goes away under it.
LISTINGS = (("xwininfo", "-root", "-tree"), ("wmctrl", "-l"),
            ("xdotool", "search", "--onlyvisible", "--name", "."))


def message_window(title, *options):
    """An xmessage window with that title (its instance named "tirvelle", as our windows are):
    the process and its window id once it is mapped."""
    process = subprocess.Popen(["xmessage", "-name", "tirvelle", "-title", title, *options,
                                title], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    found = kit.wait_for(lambda: visible_windows(title))
    if not found:
        process.kill()
        process.wait()
        raise AssertionError("xmessage showed no window")
    return process, hex(int(found[0]))


class Churn:
    """Windows of our class that come and go: override-redirect ones, as menus and tool tips
    are, and ones the window manager frames, as the side panel is."""

    def __init__(self):
        self.stopped = threading.Event()
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        while not self.stopped.is_set():
            windows = [subprocess.Popen(["xmessage", "-name", "tirvelle", "-xrm",
                                         "*overrideRedirect: %s" % ("true" if i % 2 else "false"),
                                         "-geometry", "40x20+%d+300" % (50 * i), "x"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                       for i in range(6)]
            self.stopped.wait(0.1)
            for window in windows:
                window.kill()
            for window in windows:
                window.wait()

    def stop(self):
        self.stopped.set()
        self.thread.join()


class GoneWindowTest(unittest.TestCase):
    def test_a_window_that_went_away_reads_as_gone(self):
        process, window = message_window("kit-" + uuid.uuid4().hex)
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        self.assertTrue(kit.window_geometry(window))
        self.assertTrue(kit.parent_chain(window), "no window manager frame above it")
        process.kill()
        process.wait()
        self.assertTrue(kit.wait_for(lambda: kit.ask("xwininfo", "-id", window) is None),
                        "the window stayed")

        self.assertIsNone(kit.window_geometry(window))
        self.assertEqual(kit.parent_chain(window), [])
        self.assertIsNone(kit.window_pixels(window))
        self.assertIsNone(kit.redrawn(window, b""))
        self.assertIsNone(kit.drawn(window))
        self.assertFalse(kit.slid_in(window))
        # import asks for a click on another window when its own is gone.
        self.assertIsNone(kit.window_image(window, "rgb:-"))
        for tool in (("xprop", "-id", window), ("xwininfo", "-children", "-id", window),
                     ("xdotool", "getwindowgeometry", str(int(window, 16)))):
            with self.subTest(tool=tool[0]):
                self.assertIsNone(kit.ask(*tool))

    def test_other_failures_still_raise(self):
        for tool in (("xwininfo", "-id", "0x1", "-nonsense"), ("xprop", "-nonsense"),
                     ("xdotool", "search", "--nonsense")):
            with self.subTest(tool=tool[0]):
                with self.assertRaises(subprocess.CalledProcessError):
                    kit.ask(*tool)
                with self.assertRaises(subprocess.CalledProcessError):
                    kit.walk(*tool, none_found=1)
        with self.assertRaises(FileNotFoundError):
            kit.ask("no-such-tool-here", "-id", "0x1")
        self.assertEqual(kit.walk("xdotool", "search", "--name", "^no window is named so$",
                                  none_found=1), "")

    def test_listings_and_walks_while_windows_come_and_go(self):
        title = "kit-" + uuid.uuid4().hex
        process, keeper = message_window(title)
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        churn = Churn()
        self.addCleanup(churn.stop)
        raw_failures = []

        def round_through():
            """Once through every helper; True once the raw tools have failed a few times
            meanwhile, so the helpers met the same race."""
            for listing in LISTINGS:
                result = kit.run(*listing, check=False)
                if result.returncode != 0:
                    self.assertTrue(kit.is_gone(result), result.stderr)
                    raw_failures.append(listing[0])
            self.assertIn(int(keeper, 16), [int(w, 0) for w in kit.windows_of_class("tirvelle")])
            self.assertEqual(visible_windows(title), [str(int(keeper, 16))])
            managed = [line.split(None, 3) for line in kit.walk("wmctrl", "-l").splitlines()]
            self.assertIn([int(keeper, 16), title],
                          [[int(fields[0], 16), fields[3]] for fields in managed if len(fields) == 4])
            self.assertEqual(tray_icon_windows(), [])
            self.assertEqual(widget_windows(), [])
            self.assertIsNone(side_panel_open())
            for window in override_redirect_windows(tool_tips=False):
                self.assertNotEqual(int(window, 0), int(keeper, 16))
            return len(raw_failures) >= 3
        self.assertTrue(kit.wait_for(round_through, timeout=300, interval=0),
                        "the coming and going never made a listing fail: %r" % raw_failures)


if __name__ == "__main__":
    unittest.main()
