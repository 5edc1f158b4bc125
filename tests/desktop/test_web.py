"""The first browser widget, added from the side panel of a running app on a private desktop:
until then no OpenGL or web engine is in the process; its window shows before the engine loads;
adding it restarts nothing, a running
stopwatch runs on and a moved clock stays where it was; the browser shows a loopback page typed
into its options, and a right click on that page opens the options without reaching it."""

import http.server
import signal
import threading
import time
import unittest
from pathlib import Path

import desktopkit as kit
from test_options_popover import BODY_X, MARGIN, ROW, popovers
from test_shell import visible_windows
from test_side_panel import green_box, panel
from test_widgets_desktop import (layer_screens, native_top_left, nearest, stored_widgets,
                                  widget_windows, window_geometry)

PAGE_BLUE = bytes((0x3A, 0x7B, 0xD5))

GL_LIBRARIES = ("libLLVM", "swrast_dri", "libGLX_mesa", "libEGL_mesa", "libgallium")
# The page tells the server which buttons its presses and context menus saw.
PAGE = (b"<html><head><title>Loopback</title></head><body style='background:#3a7bd5'><script>"
        b"addEventListener('mousedown', e => fetch('/pressed?' + e.button));"
        b"addEventListener('mouseup', e => fetch('/released?' + e.button));"
        b"addEventListener('contextmenu', () => fetch('/menu'));"
        b"</script></body></html>")


class LoopbackPages:
    """A page on 127.0.0.1, and the paths asked for, in order."""

    def __init__(self):
        asked = self.asked = []

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                asked.append(self.path)
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(PAGE)))
                self.end_headers()
                self.wfile.write(PAGE)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()


def mapped(pid, names):
    maps = Path(f"/proc/{pid}/maps").read_text()
    return [name for name in names if name in maps]


def click(x, y, button=1):
    kit.run("xdotool", "mousemove", str(x), str(y), "click", str(button))


class FirstBrowserTest(unittest.TestCase):
    def setUp(self):
        self.pages = LoopbackPages()
        self.sandbox = kit.AppSandbox()
        # Chromium refuses its sandbox to root.
        self.sandbox.env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        # Each window's first frame, on the monotonic clock, with its X window.
        self.frame_log = self.sandbox.root / "frames.log"
        self.sandbox.env["TIRVELLE_FRAME_LOG"] = str(self.frame_log)
        kit.run("xdotool", "mousemove", "2500", "500")
        self.process = self.sandbox.start()
        windows = kit.wait_for(widget_windows, timeout=30)
        self.assertTrue(windows, "no first-run widget")
        self.assertTrue(kit.slid_in(windows[0][0]), "the widget did not slide into its cell")

    def tearDown(self):
        self.sandbox.close()
        self.pages.close()

    def drag(self, window, to_x, to_y, screen):
        """Drags the window's top-left to (to_x, to_y) and waits until it has snapped into the
        nearest cell of screen."""
        x, y, _, h = window_geometry(window)
        start = (x + 80, y + 28)
        kit.run("xdotool", "mousemove", str(start[0]), str(start[1]))
        kit.run("xdotool", "mousedown", "1")
        for step in range(1, 11):
            kit.run("xdotool", "mousemove", str(start[0] + (to_x - x) * step // 10),
                    str(start[1] + (to_y - y) * step // 10))
            time.sleep(0.03)
        kit.run("xdotool", "mouseup", "1")
        target = native_top_left(nearest(screen, [to_x, 1080 - to_y - h]), h)
        self.assertTrue(kit.wait_for(lambda: window_geometry(window)[:2] == target),
                        "the widget did not snap into the cell")

    def add_browser_from_the_side_panel(self):
        kit.run("xdotool", "mousemove", "2500", "500")
        kit.run("xdotool", "key", "shift+alt+super+w")
        found = panel()
        self.assertTrue(found, "no side panel")
        x, y, width, height = found
        center = x + width // 2
        kit.run("xdotool", "mousemove", str(center), str(y + height // 2))
        # Well past the gallery's end, however many kinds come before the browser.
        for _ in range(25):
            kit.run("xdotool", "click", "--repeat", "10", "--delay", "20", "5")
        # The gallery's previews are live, so the end of its scrolling shows in no still picture.
        time.sleep(0.8)
        # The browser's cell is the last but one (the chat page's follows): the second add badge
        # up from the bottom, one cell above the lowest.
        badges = []
        for probe_y in range(y + height - 20, y + 40, -15):
            kit.run("xdotool", "mousemove", str(center), str(probe_y))
            time.sleep(0.08)
            badge = green_box(x, y, width, height)
            if badge and (not badges or badge[1] < badges[-1][1] - 100):
                badges.append(badge)
                if len(badges) == 2:
                    break
        else:
            self.fail("no browser's add badge in the gallery")
        badge = badges[1]
        kit.run("xdotool", "mousemove", str(center), str(badge[1] + 80), "click", "--repeat", "2",
                "--delay", "80", "1")
        browsers = kit.wait_for(lambda: widget_windows("Browser — Tirvelle"), timeout=30)
        self.assertTrue(browsers, "no browser widget came")
        # Once it is in its cell, a second add would have come too.
        self.assertTrue(kit.slid_in(browsers[0][0], timeout=60), "the browser did not settle")
        browsers = widget_windows("Browser — Tirvelle")
        self.assertEqual(len(browsers), 1, "the double click added more than one browser")
        return browsers[0]

    def test_the_first_browser_joins_a_running_app(self):
        pid = self.process.pid
        self.assertEqual(mapped(pid, GL_LIBRARIES + ("libQt6WebEngine",)), [])

        # A running stopwatch (its Start button at the small card's lower right) and a clock
        # moved to the left monitor.
        (stopwatch, sx, sy, sw, sh), = widget_windows()
        click(sx + 123, sy + sh - 33)
        started = time.monotonic()
        clock = next(w for w in widget_windows("Clock — Tirvelle") if w[3] == sw)
        self.drag(clock[0], 600, 300, layer_screens()[0])
        moved = window_geometry(clock[0])
        self.assertLess(moved[0], 1920)

        # When the engine's library comes into the process, looked for from before the drop on.
        engine_loaded = []
        stop = threading.Event()

        def watch():
            while not stop.is_set() and not engine_loaded:
                if mapped(pid, ("libQt6WebEngineCore",)):
                    engine_loaded.append(time.monotonic_ns())
                time.sleep(0.01)
        watcher = threading.Thread(target=watch, daemon=True)
        watcher.start()
        self.addCleanup(stop.set)

        browser = self.add_browser_from_the_side_panel()
        self.assertIsNone(self.process.poll(), "the app ended")
        self.assertEqual(self.process.pid, pid)
        self.assertTrue(kit.wait_for(lambda: engine_loaded, timeout=30), "the engine did not load")
        # The engine's start holds the app for seconds: the window, with its spinner, came
        # first.
        first_frame = min(int(ns) for what, ns, _, window in
                          (line.split() for line in self.frame_log.read_text().splitlines())
                          if what == "frame" and int(window) == int(browser[0], 16))
        self.assertLess(first_frame, engine_loaded[0],
                        "the browser's window was drawn only after the engine had loaded")
        # The side panel is still there, usable.
        self.assertTrue(panel(timeout=3), "the side panel went away")
        click(1500, 900)  # the left monitor's desktop closes it
        self.assertTrue(kit.wait_for(lambda: not visible_windows("Side Panel"), timeout=5),
                        "the side panel stayed")

        # The page: typed into the browser's options (opened with Control-click), which share
        # the widget's pages.
        _, bx, by, bw, bh = browser
        kit.run("xdotool", "mousemove", str(bx + bw // 2), str(by + bh // 2))
        kit.run("xdotool", "keydown", "ctrl", "click", "1", "keyup", "ctrl")
        popover = kit.wait_for(popovers, timeout=10)
        self.assertTrue(popover, "no options popover")
        px, py, _, _ = kit.drawn(popover[0])
        self.assertTrue(kit.focused(popover[0]), "the popover did not take the keyboard")
        click(px + BODY_X + 180, py + MARGIN + ROW // 2)
        kit.run("xdotool", "key", "ctrl+a", "BackSpace")
        kit.run("xdotool", "type", "--delay", "20", self.pages.url)
        kit.run("xdotool", "key", "Return")
        self.assertTrue(kit.wait_for(lambda: "/" in self.pages.asked, timeout=30),
                        "the loopback page was not asked for")
        # The page's own colour on the screen: its document, and its listeners, are in.
        shows_page = lambda: PAGE_BLUE in kit.screen_pixels(bx + bw // 2 - 20, by + bh // 2, 40, 1)
        self.assertTrue(kit.wait_for(shows_page, timeout=30), "the page was not drawn")
        click(1500, 900)
        self.assertTrue(kit.wait_for(lambda: not popovers(), timeout=5), "the popover stayed")

        # A plain click is the page's; a right click never reaches it and opens the options.
        page_x, page_y = bx + bw // 2, by + bh // 2
        click(page_x, page_y)
        self.assertTrue(kit.wait_for(lambda: "/released?0" in self.pages.asked, timeout=10),
                        "the page did not see a plain click")
        click(page_x, page_y, button=3)
        self.assertTrue(kit.wait_for(popovers, timeout=10), "a right click opened no options")
        # That the page heard nothing has no state to wait for: look after a while.
        time.sleep(0.5)
        self.assertEqual([path for path in self.pages.asked
                          if path.endswith("?2") or path == "/menu"], [])
        click(1500, 900)
        self.assertTrue(kit.wait_for(lambda: not popovers(), timeout=5), "the popover stayed")

        self.assertEqual(window_geometry(clock[0]), moved)
        self.process.send_signal(signal.SIGTERM)
        self.assertEqual(self.process.wait(timeout=20), 0)
        ran = time.monotonic() - started
        stored = stored_widgets(self.sandbox)
        stopwatch_entry, = [w for w in stored if w["type"] == "stopwatch"]
        # It ran on through the engine's start, to the end.
        self.assertGreater(stopwatch_entry["duration"], ran - 2.0)
        browser_entry, = [w for w in stored if w["type"] == "browser"]
        self.assertEqual(browser_entry["url"], self.pages.url)
        self.assertNotIn("photoSource", browser_entry)


if __name__ == "__main__":
    unittest.main()
