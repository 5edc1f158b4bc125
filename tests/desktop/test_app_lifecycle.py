"""The real tirvelle on a private desktop: tray icon, single instance, clean termination."""

import json
import os
import signal
import subprocess
import threading
import unittest
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

import desktopkit as kit


def widget_windows():
    """Ids of the mapped widget windows, from wmctrl."""
    return [line.split()[0] for line in kit.walk("wmctrl", "-l").splitlines()
            if line.endswith("Stopwatch — Tirvelle")]


def stored_widget_types(sandbox):
    path = next((sandbox.root / "config" / "tirvelle").glob("*.json"))
    store = json.loads(path.read_text())
    return [w["type"] for w in json.loads(store["values"]["kUserdefaultsWidgets"]["value"])]


def tray_icon_windows():
    """Our windows that sit inside the tray host's window (none that went away meanwhile)."""
    trays = set(kit.windows_of_class("trayer"))
    return [w for w in kit.windows_of_class("tirvelle") if trays & set(kit.parent_chain(w))]


def widget_window_titles():
    lines = kit.walk("wmctrl", "-l").splitlines()
    return [line.split(None, 3)[3] for line in lines
            if len(line.split(None, 3)) == 4 and line.endswith(" — Tirvelle")]


class FeedServer:
    """A loopback HTTP update feed that counts its requests."""

    def __init__(self, body):
        self.requests = 0
        feed = self

        class Handler(BaseHTTPRequestHandler):
            def do_GET(self):
                feed.requests += 1
                self.send_response(200)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_port}/latest.txt"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def children_named(pid, name):
    found = []
    for stat in Path("/proc").glob("[0-9]*/stat"):
        try:
            text = stat.read_text()
        except OSError:
            continue
        comm, rest = text[text.index("(") + 1:text.rindex(")")], text[text.rindex(")") + 2:]
        if comm == name and rest.split()[1] == str(pid):
            found.append(stat.parent.name)
    return found


class AppLifecycleTest(unittest.TestCase):
    def setUp(self):
        self.sandbox = kit.AppSandbox()

    def tearDown(self):
        self.sandbox.close()

    def store_stopwatches(self, count, **values):
        """Lets a first run place the default set, then stores `count` copies of its small
        stopwatch and the stored `values`; returns the store's path."""
        first = self.sandbox.start()
        self.assertTrue(kit.wait_for(widget_windows, timeout=20), "no widget window")
        first.send_signal(signal.SIGTERM)
        self.assertEqual(first.wait(timeout=15), 0)
        path = next((self.sandbox.root / "config" / "tirvelle").glob("*.json"))
        store = json.loads(path.read_text())
        widget, = [w for w in json.loads(store["values"]["kUserdefaultsWidgets"]["value"])
                   if w["type"] == "stopwatch"]
        self.assertEqual(widget["size"], "small")
        store["values"]["kUserdefaultsWidgets"]["value"] = json.dumps([widget] * count)
        store["values"].update(values)
        path.write_text(json.dumps(store))
        return path

    def test_tray_icon_second_launch_and_sigterm(self):
        first = self.sandbox.start()
        icons = kit.wait_for(tray_icon_windows, timeout=15)
        self.assertTrue(icons, "the tray icon is not embedded in the tray host")
        xembed = kit.ask("xprop", "-id", icons[0], "_XEMBED_INFO")
        self.assertIsNotNone(xembed, "the tray icon went away")
        self.assertIn("_XEMBED_INFO", xembed)
        self.assertNotIn("not found", xembed)

        second = self.sandbox.start()
        self.assertEqual(second.wait(timeout=15), 0, second.stdout.read())
        self.assertIsNone(first.poll(), "the first instance ended when the second launched")
        self.assertEqual(len(tray_icon_windows()), 1, "a second tray icon appeared")
        running = kit.run("pgrep", "-x", "-P", str(os.getpid()), "tirvelle", check=False).stdout.split()
        self.assertEqual(running, [str(first.pid)])

        first.send_signal(signal.SIGTERM)
        self.assertEqual(first.wait(timeout=15), 0)

    def test_plain_widgets_leave_opengl_unloaded(self):
        # Nothing draws with OpenGL: a shared context would map Mesa and LLVM and start
        # llvmpipe threads, software scene graph or not.
        app = self.sandbox.start()
        self.assertTrue(kit.wait_for(tray_icon_windows, timeout=15), "no tray icon")
        self.assertTrue(kit.wait_for(widget_window_titles, timeout=20), "no widget window")
        maps = Path(f"/proc/{app.pid}/maps").read_text()
        mapped = [library for library in ("libLLVM", "swrast_dri", "libGLX_mesa", "libEGL_mesa",
                                          "libgallium") if library in maps]
        self.assertEqual(mapped, [])
        threads = [Path(task, "comm").read_text().strip()
                   for task in Path(f"/proc/{app.pid}/task").iterdir()]
        self.assertFalse([t for t in threads if t.startswith("llvmpipe")], threads)
        app.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(timeout=15), 0)

    def test_tray_icon_and_menu_leave_qtwidgets_unmapped(self):
        app = self.sandbox.start()
        icons = kit.wait_for(tray_icon_windows, timeout=15)
        self.assertTrue(icons, "no tray icon")
        self.assertTrue(kit.wait_for(widget_window_titles, timeout=20), "no widget window")
        # The menu open too: it is drawn by the application itself.
        kit.run("xdotool", "mousemove", "--window", icons[0], "4", "4", "click", "3")
        self.assertTrue(kit.wait_for(lambda: len(kit.windows_of_class("tirvelle")) > 0))
        maps = Path(f"/proc/{app.pid}/maps").read_text()
        self.assertNotIn("libQt6Widgets", maps)
        kit.run("xdotool", "key", "Escape")
        app.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(timeout=15), 0)

    def test_small_stopwatches_leave_controls_and_layouts_unloaded(self):
        # Views that every widget window shows are plain Qt Quick items: the button and layout
        # modules load only with a view that needs them.
        self.store_stopwatches(20)

        log = self.sandbox.root / "frames.log"
        app = self.sandbox.start(env=dict(self.sandbox.env, TIRVELLE_FRAME_LOG=str(log)))

        def drawn():
            lines = log.read_text().splitlines() if log.exists() else []
            return len({line.split()[2] for line in lines if line.startswith("frame ")})
        self.assertTrue(kit.wait_for(lambda: drawn() == 20, timeout=30),
                        "not all 20 widget windows were drawn")
        maps = Path(f"/proc/{app.pid}/maps").read_text()
        mapped = [library for library in ("libQt6QuickTemplates2", "libQt6QuickControls2",
                                          "libQt6QuickLayouts", "qtquicktemplates2plugin",
                                          "qquicklayoutsplugin") if library in maps]
        self.assertEqual(mapped, [])
        app.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(timeout=15), 0)

    def test_update_check_leaves_tls_and_gio_unloaded(self):
        # The feed is read by the fetch program: TLS, the proxy lookup and GLib's network
        # information plugin load there, never in the application; OpenSSL's libcrypto waits
        # for a weather request's signature.
        feed = FeedServer(b"99.0\nA test release.\n")
        self.addCleanup(feed.close)
        path = self.store_stopwatches(1, updateFeedURL={"type": "string", "value": feed.url})

        app = self.sandbox.start()
        self.assertTrue(kit.wait_for(widget_windows, timeout=20), "no widget window")
        self.assertTrue(kit.wait_for(lambda: feed.requests == 1, timeout=20), "no feed request")
        self.assertTrue(kit.wait_for(lambda: not children_named(app.pid, "tirvelle-fetch"),
                                     timeout=20), "the fetch program did not end")
        maps = Path(f"/proc/{app.pid}/maps").read_text()
        mapped = [library for library in ("libssl", "libcrypto", "libgio-2.0", "libqglib",
                                          "libqopensslbackend", "libqcertonlybackend",
                                          "libqnetworkmanager") if library in maps]
        self.assertEqual(mapped, [])
        app.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(timeout=15), 0)
        # The answer reached the application: the newer version was announced.
        store = json.loads(path.read_text())
        self.assertIn("update-notification-99.0", store["values"])

    def test_sigint_ends_cleanly(self):
        app = self.sandbox.start()
        self.assertTrue(kit.wait_for(tray_icon_windows, timeout=15))
        app.send_signal(signal.SIGINT)
        self.assertEqual(app.wait(timeout=15), 0)

    def test_hangup_and_quit_save_and_end_cleanly(self):
        # A closing terminal or a logout sends SIGHUP. The first run's widget is saved a few
        # seconds after it appears; a signal right after that must still save it on the way out.
        for number in (signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(signal=number.name):
                sandbox = kit.AppSandbox()
                try:
                    app = sandbox.start()
                    self.assertTrue(kit.wait_for(widget_windows, timeout=20), "no widget window")
                    app.send_signal(number)
                    self.assertEqual(app.wait(timeout=15), 0, app.stdout.read())
                    self.assertEqual(stored_widget_types(sandbox),
                                     ["clock", "clock", "clock", "apps", "calculator", "stopwatch", "photos", "photos"])
                finally:
                    sandbox.close()

    def test_without_session_bus_a_lock_file_keeps_one_instance(self):
        env = dict(self.sandbox.env)
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + str(self.sandbox.root / "no-bus")
        first = self.sandbox.start(env=env)
        self.assertTrue(kit.wait_for(tray_icon_windows, timeout=15), "no tray icon without a bus")
        second = self.sandbox.start(env=env)
        self.assertEqual(second.wait(timeout=15), 0)
        self.assertIsNone(first.poll())
        # A launch from a bare remote shell or a cron job: no runtime folder, no bus. The
        # lock lies beside the settings, so it still finds the running copy.
        sessionless = {name: value for name, value in env.items()
                       if name not in ("XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS")}
        third = self.sandbox.start(env=sessionless)
        try:
            self.assertEqual(third.wait(timeout=15), 0, "a copy without a session ran beside the first")
        except subprocess.TimeoutExpired:
            self.fail("a copy without a session ran beside the first on the same settings")
        self.assertIsNone(first.poll())
        first.send_signal(signal.SIGTERM)
        self.assertEqual(first.wait(timeout=15), 0)


if __name__ == "__main__":
    unittest.main()
