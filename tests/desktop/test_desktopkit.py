"""The window helpers of the desktop tests on a live desktop, where windows go away at any time:
between a listing and the question about one of its windows, or while a tool walks them all.
A window that went away reads as gone; only other failures raise."""

import subprocess
import time
import unittest
import uuid
from pathlib import Path
from unittest import mock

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


class Storm:
    """Windows of our class that come and go as fast as the X server takes them (window-storm):
    from one process, so that how fast it churns does not hang on how fast programs start on a
    busy machine. Each command returns once the storm has done it."""

    def __init__(self):
        self.process = subprocess.Popen([str(Path(__file__).with_name("window-storm"))],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def _say(self, word):
        self.process.stdin.write(word + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().strip()
        if answer != word:
            raise AssertionError("window-storm answered %r to %r" % (answer, word))

    def start(self):
        self._say("storm")

    def calm(self):
        """Every storm window destroyed on the server."""
        self._say("calm")

    def close(self):
        if self.process.poll() is None:
            self._say("quit")
        self.process.wait()
        self.process.stdin.close()
        self.process.stdout.close()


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
                with self.assertRaises(subprocess.CalledProcessError) as raised:
                    kit.walk(*tool, none_found=1)
                # Says why, in the tool's own words, and how often it was tried.
                said = raised.exception.stderr.strip().splitlines()[-1]
                self.assertIn(said, str(raised.exception))
                self.assertIn("1 attempt", str(raised.exception))
        with self.assertRaises(FileNotFoundError):
            kit.ask("no-such-tool-here", "-id", "0x1")
        self.assertEqual(kit.walk("xdotool", "search", "--name", "^no window is named so$",
                                  none_found=1), "")

    def test_listings_and_walks_while_windows_come_and_go(self):
        title = "kit-" + uuid.uuid4().hex
        process, keeper = message_window(title)
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        storm = Storm()
        self.addCleanup(storm.close)

        # The raw listings fail halfway when a window goes away under them, with a message that
        # says so.
        storm.start()
        for listing in LISTINGS:
            with self.subTest(listing=listing[0]):
                failed = kit.wait_for(
                    lambda: (lambda result: result.returncode != 0 and result)(
                        kit.run(*listing, check=False)), timeout=120, interval=0)
                self.assertTrue(failed, "windows going away never made it fail")
                self.assertTrue(kit.is_gone(failed), failed.stderr)
        storm.calm()

        # Each helper meets the same failure and walks again. The storm is calmed at the first
        # failure it meets, as windows on a desktop stop coming and going: a helper must then
        # run through, whatever the machine's load made of the storm.
        met = []
        raw_run = kit.run

        def run_calming(*args, **options):
            result = raw_run(*args, **options)
            if kit.is_gone(result):
                met.append(args[0])
                storm.calm()
            return result

        keeper_id = int(keeper, 16)

        def managed():
            return [[int(fields[0], 16), fields[3]] for fields in
                    (line.split(None, 3) for line in kit.walk("wmctrl", "-l").splitlines())
                    if len(fields) == 4]
        checks = (
            ("windows_of_class", lambda: self.assertIn(
                keeper_id, [int(w, 0) for w in kit.windows_of_class("tirvelle")])),
            ("visible_windows", lambda: self.assertEqual(visible_windows(title), [str(keeper_id)])),
            ("wmctrl", lambda: self.assertIn([keeper_id, title], managed())),
            ("tray_icon_windows", lambda: self.assertEqual(tray_icon_windows(), [])),
            ("widget_windows", lambda: self.assertEqual(widget_windows(), [])),
            ("side_panel_open", lambda: self.assertIsNone(side_panel_open())),
            ("override_redirect_windows", lambda: self.assertNotIn(
                keeper_id, [int(w, 0) for w in override_redirect_windows(tool_tips=False)])),
        )
        # The helper is asked again and again in one storm until it meets a window going away:
        # a storm needs a while before the window manager lists its windows, and a fast machine
        # answers a single question before that.
        with mock.patch.object(kit, "run", run_calming):
            for name, check in checks:
                with self.subTest(helper=name):
                    before = len(met)
                    storm.start()
                    deadline = time.monotonic() + 120
                    while len(met) == before and time.monotonic() < deadline:
                        check()
                    storm.calm()
                    self.assertGreater(len(met), before,
                                       "120 s of storm never made a walk of %s fail" % name)


if __name__ == "__main__":
    unittest.main()
