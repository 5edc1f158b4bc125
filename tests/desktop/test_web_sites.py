"""The short-video and chat widgets in widget-host windows on a private desktop, showing the
fixture pages of a loopback server (tests/Brannox/Web/pages), driven with xdotool: the feed's
keys never reach the page (not even a text field in it) and move the feed or its history; a
sideways wheel never reaches the chat page, while an upright one scrolls it."""

import http.server
import re
import threading
import time
import unittest
import urllib.parse
from pathlib import Path

import desktopkit as kit

PAGES = Path(__file__).resolve().parents[1] / "Brannox" / "Web" / "pages"
ROUTES = {"/feed/": "feed.html", "/feed/two": "feed-two.html", "/chat/": "chat.html"}


class FixtureSite:
    """The fixture pages on 127.0.0.1, and the events the pages report, in order."""

    def __init__(self):
        events = self.events = []

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                path, _, query = self.path.partition("?")
                if path == "/event":
                    events.append(urllib.parse.unquote(query))
                page = ROUTES.get(path)
                body = (PAGES / page).read_bytes() if page else b""
                self.send_response(200 if page or path == "/event" else 404)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.root = f"http://127.0.0.1:{self.server.server_address[1]}"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def since(self, start):
        return self.events[start:]

    def close(self):
        self.server.shutdown()


def inside(title):
    """The inside of the window with this title on the screen: x, y, width, height."""
    window = kit.wait_for(lambda: kit.walk("xdotool", "search", "--name",
                                           "^" + re.escape(title) + "$", none_found=1).split(),
                          timeout=30)
    if not window:
        raise AssertionError("no window " + title)
    out = kit.run("xwininfo", "-id", window[0]).stdout
    values = [int(re.search(r"^\s*%s:\s*(-?\d+)" % label, out, re.M).group(1))
              for label in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
    return tuple(values)


class SitesTest(unittest.TestCase):
    def setUp(self):
        self.site = FixtureSite()
        self.sandbox = kit.AppSandbox()
        # Chromium refuses its sandbox to root.
        self.sandbox.env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        self.sandbox.env["TIRVELLE_WEB_SITE_ROOT"] = self.site.root
        self.hosts = []

    def tearDown(self):
        for host in self.hosts:
            host.close()
        self.sandbox.close()
        self.site.close()

    def host(self, kind):
        host = kit.KindHost(self.sandbox, kind, "--size", "large", "--wait", "1500")
        self.hosts.append(host)
        self.assertTrue(kit.wait_for(lambda: host.printed("ready"), timeout=60), "no ready")
        return host

    def key(self, name, expected):
        start = len(self.site.events)
        kit.run("xdotool", "key", name)
        self.assertTrue(kit.wait_for(lambda: expected in self.site.since(start), timeout=10),
                        f"{name}: {self.site.since(start)}")
        # Nothing of the key reached the page (a modifier alone is no key of the feed's).
        time.sleep(0.3)
        reached = [e for e in self.site.since(start) if e.startswith(("key-", "typed-"))
                   and e not in ("key-Shift", "key-Control", "key-Alt")]
        self.assertEqual(reached, [], name)

    def test_the_feed_keys(self):
        host = self.host("tiktok")
        # The light widget's page, below its toolbar.
        bx, by = kit.wait_for(lambda: host.buttons.get(("large", "nextButton")), timeout=10)
        # The page's text field: its top strip, once the page is there.
        def field_takes_keys():
            kit.run("xdotool", "mousemove", str(bx), str(by + 40), "click", "1")
            return self.type_reaches_the_field()
        self.assertTrue(kit.wait_for(field_takes_keys, timeout=60, interval=0.5),
                        "the page's text field never took a key")

        # In the text field, with Shift or without: the feed moves, nothing is typed.
        for name, expected in (("space", "slide-next"), ("shift+space", "slide-next"),
                               ("Down", "slide-next"), ("Up", "slide-previous")):
            self.key(name, expected)
        # History: the feed's addresses, back and forward.
        self.key("bracketleft", "popstate-?video=4")
        self.key("Left", "popstate-?video=3")
        self.key("bracketright", "popstate-?video=4")
        self.key("Right", "popstate-?video=3")

    def type_reaches_the_field(self):
        start = len(self.site.events)
        kit.run("xdotool", "type", "a")
        return kit.wait_for(lambda: "typed-a" in self.site.since(start), timeout=2)

    def test_the_chat_wheel(self):
        self.host("chatGPT")
        x, y, _, _ = inside("widget-host: chatGPT")
        # The light large widget's middle (the pane's and the column's margins).
        centre = (x + 40 + 165, y + 40 + 165)
        kit.run("xdotool", "mousemove", str(centre[0]), str(centre[1]))

        def upright_arrives():
            start = len(self.site.events)
            kit.run("xdotool", "click", "5")
            return kit.wait_for(lambda: any(e.startswith("wheel-0,") for e in self.site.since(start)),
                                timeout=2)
        self.assertTrue(kit.wait_for(upright_arrives, timeout=60), "no wheel reached the page")

        start = len(self.site.events)
        kit.run("xdotool", "click", "6", "click", "7", "click", "5")
        self.assertTrue(kit.wait_for(lambda: any(e.startswith("wheel-0,")
                                                 for e in self.site.since(start)), timeout=10))
        sideways = [e for e in self.site.since(start)
                    if e.startswith("wheel-") and not e.startswith("wheel-0,")]
        self.assertEqual(sideways, [])


if __name__ == "__main__":
    unittest.main()
