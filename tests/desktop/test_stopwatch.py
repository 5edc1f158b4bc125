"""The stopwatch in real windows of widget-host's kind mode: start, lap, stop and reset by clicks
from outside (xdotool), read back from what the views show, and a mirrored view that shows the
same time."""

import re
import time
import unittest

import desktopkit as kit

TIME = re.compile(r"^(\d\d):(\d\d)(?:\.(\d\d))?$")


def seconds(text):
    match = TIME.match(text)
    if not match:
        raise AssertionError("not a stopwatch time: %r" % text)
    minutes, secs, hundredths = match.groups()
    return int(minutes) * 60 + int(secs) + int(hundredths or 0) / 100


class StopwatchHost(kit.KindHost):
    """widget-host's kind mode for the stopwatch."""

    def __init__(self, sandbox, *args):
        super().__init__(sandbox, "stopwatch", *args)

    def wait_seconds(self, view, at_least, timeout=10):
        """Waits until the view shows at least that many seconds."""
        return kit.wait_for(lambda: seconds(self.text(view, "timeText")) >= at_least,
                            timeout=timeout, interval=0.02)


class StopwatchDesktopTest(unittest.TestCase):
    def setUp(self):
        self.sandbox = kit.AppSandbox()
        self.host = StopwatchHost(self.sandbox, "--mirror")
        ready = kit.wait_for(lambda: ("large", "leftButton") in self.host.buttons
                             and ("mirror-large", "rightButton") in self.host.buttons, timeout=20)
        self.assertTrue(ready, "widget-host did not report its stopwatch buttons")
        self.assertTrue(self.host.placed(), "widget-host's windows did not settle")

    def tearDown(self):
        self.host.close()
        self.sandbox.close()

    def test_every_size_starts_at_zero_in_both_appearances(self):
        for prefix in ("", "dark-"):
            for size, left in (("small", "Reset"), ("medium", "Reset"), ("large", "Lap")):
                view = prefix + size
                self.assertEqual(self.host.text(view, "timeText"), "00:00.00")
                self.assertEqual(self.host.text(view, "leftButton"), left + " disabled")
                self.assertEqual(self.host.text(view, "rightButton"), "Start")

    def test_start_lap_stop_reset_by_clicks(self):
        host = self.host
        began = time.monotonic()
        host.click("large", "rightButton")
        host.wait_text("large", "rightButton", "Stop")
        host.wait_text("mirror-large", "rightButton", "Stop")
        host.wait_text("large", "leftButton", "Lap")
        self.assertTrue(host.wait_seconds("large", 1.0))

        host.click("large", "leftButton")
        kit.wait_for(lambda: host.text("large", "lapTime"), timeout=5, interval=0.02)
        first_lap = host.text("large", "lapTime")
        self.assertRegex(first_lap, r"^\d\d:\d\d\.\d\d$")
        self.assertGreaterEqual(seconds(first_lap), 0.9)
        self.assertTrue(host.wait_seconds("large", 1.5))

        # Stopped in the mirror: the main window stops too, and both show one time.
        host.click("mirror-large", "rightButton")
        host.wait_text("large", "rightButton", "Start")
        host.wait_text("mirror-large", "rightButton", "Start")
        ran = time.monotonic() - began
        shown = host.text("large", "timeText")
        self.assertEqual(host.text("mirror-large", "timeText"), shown)
        self.assertEqual(host.text("large", "leftButton"), "Reset")
        # Never faster than the clock: one tick source, counted once.
        self.assertGreaterEqual(seconds(shown), 1.4)
        self.assertLessEqual(seconds(shown), ran + 0.05)

        # Stopped time is not counted: nothing changes over a while (nothing to wait for).
        time.sleep(1.5)
        self.assertEqual(host.text("large", "timeText"), shown)
        restarted = time.monotonic()
        host.click("mirror-large", "rightButton")
        host.wait_text("large", "rightButton", "Stop")
        self.assertTrue(host.wait_seconds("large", seconds(shown) + 0.3))
        host.click("large", "rightButton")
        host.wait_text("mirror-large", "rightButton", "Start")
        second_run = time.monotonic() - restarted
        total = seconds(host.text("large", "timeText"))
        self.assertGreater(total, seconds(shown))
        self.assertLessEqual(total, seconds(shown) + second_run + 0.05)
        self.assertEqual(host.text("mirror-large", "timeText"), host.text("large", "timeText"))

        host.click("large", "leftButton")
        host.wait_text("large", "timeText", "00:00.00")
        host.wait_text("mirror-large", "timeText", "00:00.00")
        host.wait_text("large", "lapTime", "")
        host.wait_text("large", "leftButton", "Lap disabled")
        self.assertEqual(host.text("large", "rightButton"), "Start")

    def test_small_reset_while_running_keeps_running(self):
        host = self.host
        host.click("small", "rightButton")
        host.wait_text("small", "rightButton", "Stop")
        host.wait_text("small", "leftButton", "Reset")
        self.assertTrue(host.wait_seconds("small", 0.6))
        host.click("small", "leftButton")
        # Reset to zero, and it runs on from there.
        kit.wait_for(lambda: seconds(host.text("small", "timeText")) < 0.3, timeout=5, interval=0.01)
        self.assertLess(seconds(host.text("small", "timeText")), 0.3)
        self.assertEqual(host.text("small", "rightButton"), "Stop")
        self.assertTrue(host.wait_seconds("small", 0.3), "the stopwatch stopped at the reset")
        host.click("small", "rightButton")
        host.wait_text("small", "rightButton", "Start")
        # The other sizes are other stopwatches and never moved.
        self.assertEqual(host.text("medium", "timeText"), "00:00.00")


if __name__ == "__main__":
    unittest.main()
