"""The private desktop itself under a compositing manager: the root shows each monitor's shade
and a window moved away leaves no trail, so screenshots taken there show what a user sees."""

import subprocess
import time
import unittest

from desktopkit import run, settle, wait_for, walk, window_geometry

LEFT, RIGHT = (0x2E, 0x34, 0x40), (0x3B, 0x42, 0x52)


def pixel(x, y):
    data = subprocess.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y),
                           "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return tuple(data[:3])


class DesktopSessionTest(unittest.TestCase):
    def test_the_desktop_is_drawn_and_keeps_no_trails(self):
        self.assertEqual(pixel(100, 500), LEFT)
        self.assertEqual(pixel(3000, 500), RIGHT)

        window = subprocess.Popen(["xmessage", "-geometry", "300x200+300+300", "trail"],
                                  stderr=subprocess.DEVNULL)
        try:
            found = wait_for(lambda: walk("xdotool", "search", "--onlyvisible", "--name",
                                          "^xmessage$", none_found=1).split(), timeout=10)
            self.assertTrue(found, "no xmessage window")
            self.assertTrue(wait_for(lambda: pixel(320, 320) != LEFT, timeout=5),
                            "the window was not drawn")
            run("xdotool", "windowmove", found[0], "1000", "300")
            settle(lambda: window_geometry(found[0])[0], lambda x: x >= 1000,
                   "the moved window's left edge")
            self.assertTrue(wait_for(lambda: pixel(320, 320) == LEFT, timeout=5),
                            "the moved window left a trail: %r" % (pixel(320, 320),))
        finally:
            window.kill()
            window.wait()


if __name__ == "__main__":
    unittest.main()
