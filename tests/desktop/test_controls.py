"""Shared controls on a real desktop: the window focus status under a window manager, and the
confetti window with and without a compositing manager."""

import os
import queue
import re
import subprocess
import threading
import time
import unittest

import desktopkit as kit

PROBE = kit.BUILD_DIR / "tests" / "controls-probe"
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


class Probe:
    """controls-probe in a sandbox, its output lines read as they come."""

    def __init__(self, sandbox, mode):
        env = dict(sandbox.env)
        env["QT_QPA_PLATFORM"] = "xcb"
        self.process = subprocess.Popen([str(PROBE), mode], env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        sandbox.processes.append(self.process)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.strip())

    def next_line(self, timeout=10):
        try:
            return self.lines.get(timeout=timeout)
        except queue.Empty:
            return None

    def lines_until_quiet(self, quiet=0.7):
        lines = []
        while (line := self.next_line(quiet)) is not None:
            lines.append(line)
        return lines

    def cpu_seconds(self):
        with open(f"/proc/{self.process.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime + stime


def window_id(title):
    ids = kit.walk("xdotool", "search", "--name", f"^{title}$", none_found=1).split()
    return ids[0] if ids else None


def confetti_windows():
    return re.findall(r"^\s*(0x[0-9a-f]+) \"Confetti\".*?(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)",
                      kit.window_tree(), re.M)


class FocusStatusTest(unittest.TestCase):
    def setUp(self):
        self.sandbox = kit.AppSandbox()

    def tearDown(self):
        self.sandbox.close()

    def activate(self, window):
        kit.run("xdotool", "windowactivate", "--sync", window)

    def test_follows_the_key_window(self):
        probe = Probe(self.sandbox, "focus")
        self.assertEqual(probe.next_line(15), "ready")
        a = kit.wait_for(lambda: window_id("focus-probe-A"))
        b = kit.wait_for(lambda: window_id("focus-probe-B"))
        self.assertTrue(a and b)
        probe.lines_until_quiet()

        self.activate(a)
        lines = probe.lines_until_quiet()
        self.assertEqual(lines[-2:], ["A true", "B false"], lines)

        # B becoming key clears A: B's status announces too, A's resign comes first.
        self.activate(b)
        lines = probe.lines_until_quiet()
        self.assertEqual(lines, ["A false", "A false", "B true"], lines)

        # Another program's window: only B resigns; A hears nothing.
        other = subprocess.Popen(["xmessage", "-geometry", "+900+600", "another program"],
                                 stderr=subprocess.DEVNULL)
        try:
            foreign = kit.wait_for(lambda: window_id("xmessage"))
            self.assertTrue(foreign)
            self.activate(foreign)
            self.assertEqual(probe.lines_until_quiet(), ["B false"])
            self.activate(a)
            lines = probe.lines_until_quiet()
            self.assertEqual(lines, ["A true", "B false"], lines)
        finally:
            other.kill()
            other.wait()


class PopoverScreenTest(unittest.TestCase):
    def test_a_popover_opens_on_the_monitor_its_window_was_just_moved_to(self):
        sandbox = kit.AppSandbox()
        try:
            probe = Probe(sandbox, "popover")
            line = probe.next_line(15)
            self.assertIsNotNone(line, "the probe showed no popover")
            x, y, w, h = (int(v) for v in line.split()[1:])
            # Beside the window's right edge (2500 + 300) on the right monitor (1920..3840).
            self.assertEqual(x, 2800, line)
            self.assertEqual(probe.process.wait(timeout=10), 0)
        finally:
            sandbox.close()


class ConfettiWithoutCompositorTest(unittest.TestCase):
    def test_no_confetti_without_a_compositing_manager(self):
        sandbox = kit.AppSandbox()
        try:
            probe = Probe(sandbox, "confetti")
            self.assertEqual(probe.next_line(15), "no confetti")
            self.assertEqual(confetti_windows(), [])
            self.assertEqual(probe.process.wait(timeout=10), 0)
        finally:
            sandbox.close()


class ConfettiTest(unittest.TestCase):
    """Runs with a compositing manager (xcompmgr)."""

    def setUp(self):
        self.sandbox = kit.AppSandbox()

    def tearDown(self):
        self.sandbox.close()

    def test_burst_on_the_screen_under_the_mouse_then_idle_then_gone(self):
        # The mouse on the second monitor (x 1920..3839).
        kit.run("xdotool", "mousemove", "2500", "500")
        probe = Probe(self.sandbox, "confetti")
        shown = probe.next_line(15)
        started = time.monotonic()
        self.assertEqual(shown, "shown 1920 0 1920 1080")

        windows = kit.wait_for(confetti_windows, timeout=5)
        self.assertEqual(len(windows), 1, windows)
        window, width, height, x, y = windows[0]
        self.assertEqual((int(x), int(y), int(width), int(height)), (1920, 0, 1920, 1080))

        # Input-transparent: the pointer over it reaches whatever lies below.
        kit.run("xdotool", "mousemove", "2600", "600")
        location = kit.run("xdotool", "getmouselocation", "--shell").stdout
        under = int(re.search(r"WINDOW=(\d+)", location).group(1))
        self.assertNotEqual(under, int(window, 16))

        # The burst costs CPU; once its particle system is unloaded (about 4.7 s) the process
        # is idle while the window stays up.
        time.sleep(max(0, started + 5.5 - time.monotonic()))
        busy = probe.cpu_seconds()
        self.assertGreater(busy, 0)
        time.sleep(3)
        idle = (probe.cpu_seconds() - busy) / 3
        self.assertLess(idle, 0.03, f"{idle:.1%} CPU after the burst")
        self.assertEqual(len(confetti_windows()), 1, "closed before 10 s")

        self.assertEqual(probe.next_line(timeout=max(0, started + 11 - time.monotonic())), "closed")
        self.assertGreaterEqual(time.monotonic() - started, 9.5)
        self.assertTrue(kit.wait_for(lambda: not confetti_windows(), timeout=2))
        self.assertEqual(probe.process.wait(timeout=10), 0)


if __name__ == "__main__":
    unittest.main()
