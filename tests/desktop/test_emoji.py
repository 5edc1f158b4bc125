"""The emoji widget on a real desktop: a double click on an emoji puts it on the clipboard (read
back with xclip) and into the recents, in widget-host's kind mode and in the real app, where the
recents are stored and shown again after a restart."""

import json
import re
import signal
import subprocess
import time
import unittest

import desktopkit as kit

GRINNING = "\U0001F600"
FACE_CELL = "smileysAndPeople-1F600-Button"
RECENT_CELL = "recent-1F600-Button"
# The light pane's view in widget-host's window: the column's and the pane's margins.
PANE_ORIGIN = (40, 40)
# The app's widget window: the hover overlay's strip above the widget.
STRIP = 20


def clipboard():
    return kit.run("xclip", "-o", "-selection", "clipboard", check=False).stdout


def set_clipboard(text):
    # xclip stays behind as the selection's owner until another program takes it.
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=text, text=True,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def double_click(x, y):
    kit.run("xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1")


def geometry(window):
    """The window's inside on the screen (a decorated window's frame left out); None once the
    window is gone."""
    out = kit.ask("xwininfo", "-id", window)
    if out is None:
        return None
    values = {}
    for key, label in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                       ("w", "Width"), ("h", "Height")):
        values[key] = int(re.search(r"^\s*%s:\s*(-?\d+)" % label, out, re.M).group(1))
    return values["x"], values["y"], values["w"], values["h"]


def settled(window):
    """The window's geometry once it stays put (new widget windows slide in)."""
    def still():
        first = geometry(window)
        time.sleep(0.3)
        return first and first == geometry(window) and first[:2] != (0, 0) and first
    return kit.wait_for(still, timeout=10)


def options_popovers():
    return kit.walk("xdotool", "search", "--onlyvisible", "--name", "^Options",
                    none_found=1).split()


def widget_titles():
    return [line for line in kit.walk("wmctrl", "-l").splitlines()
            if line.endswith(" — Tirvelle")]


def stored_list(path):
    return json.loads(json.loads(path.read_text())["values"]["kUserdefaultsWidgets"]["value"])


def store_one_widget(sandbox, widget):
    """Lets a first run place the default set, then stores only `widget` at the first widget's
    place."""
    first = sandbox.start()
    if not kit.wait_for(widget_titles, timeout=20):
        raise AssertionError("no widget window")
    first.send_signal(signal.SIGTERM)
    if first.wait(timeout=15) != 0:
        raise AssertionError("the first run did not end cleanly")
    path = next((sandbox.root / "config" / "tirvelle").glob("*.json"))
    store = json.loads(path.read_text())
    widgets = json.loads(store["values"]["kUserdefaultsWidgets"]["value"])
    store["values"]["kUserdefaultsWidgets"]["value"] = json.dumps(
        [dict(widget, positions=widgets[0]["positions"])])
    path.write_text(json.dumps(store))
    return path


class EmojiDesktopTest(unittest.TestCase):
    def setUp(self):
        self.sandbox = kit.AppSandbox()
        kit.run("xdotool", "mousemove", "2500", "500")

    def tearDown(self):
        self.sandbox.close()

    def cell_offsets(self):
        """Where the first face and, after its copy, the first recent sit in a large view,
        relative to the view: from widget-host, which reports them. Checks the copy on the way."""
        host = kit.KindHost(self.sandbox, "emoji", "--size", "large")
        try:
            self.assertTrue(kit.wait_for(lambda: ("large", FACE_CELL) in host.buttons, timeout=20),
                            "widget-host did not report the grinning face")
            self.assertTrue(host.placed(), "widget-host's windows did not settle")
            window = kit.wait_for(lambda: sorted(kit.app_windows(host.process.pid)), timeout=10)
            wx, wy, _, _ = geometry(window[0])
            origin = (wx + PANE_ORIGIN[0], wy + PANE_ORIGIN[1])
            set_clipboard("before")
            x, y = host.buttons[("large", FACE_CELL)]
            double_click(x, y)
            self.assertTrue(kit.wait_for(lambda: clipboard() == GRINNING, timeout=5),
                            "the clipboard holds %r" % clipboard())
            self.assertTrue(kit.wait_for(lambda: ("large", RECENT_CELL) in host.buttons, timeout=5),
                            "the copy is not among the recents")
            # Only the clipboard: the primary selection is not the copy's.
            primary = kit.run("xclip", "-o", "-selection", "primary", check=False).stdout
            self.assertNotEqual(primary, GRINNING)
            rx, ry = host.buttons[("large", RECENT_CELL)]
            return (x - origin[0], y - origin[1]), (rx - origin[0], ry - origin[1])
        finally:
            host.close()

    def test_a_copy_is_on_the_clipboard_and_among_the_recents_after_a_restart(self):
        face, recent = self.cell_offsets()
        path = store_one_widget(self.sandbox, {"type": "emoji", "size": "large"})

        app = self.sandbox.start()
        window = kit.wait_for(lambda: [line.split()[0] for line in widget_titles()
                                       if line.endswith("Emoji — Tirvelle")], timeout=20)
        self.assertTrue(window, widget_titles())
        x, y, _, _ = settled(window[0])
        y += STRIP
        set_clipboard("before")
        double_click(x + face[0], y + face[1])

        self.assertTrue(kit.wait_for(lambda: clipboard() == GRINNING, timeout=5),
                        "the clipboard holds %r" % clipboard())
        app.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(timeout=15), 0)
        stored, = stored_list(path)
        self.assertEqual(stored["recentSymbols"], [GRINNING])

        # After a restart the recents show it: copying the first recent copies it again.
        app = self.sandbox.start()
        window = kit.wait_for(lambda: [line.split()[0] for line in widget_titles()
                                       if line.endswith("Emoji — Tirvelle")], timeout=20)
        self.assertTrue(window, widget_titles())
        x, y, _, _ = settled(window[0])
        y += STRIP
        set_clipboard("before")
        double_click(x + recent[0], y + recent[1])
        self.assertTrue(kit.wait_for(lambda: clipboard() == GRINNING, timeout=5),
                        "the first recent is not the copied face: %r" % clipboard())

        # A right click anywhere on the widget opens its options, as on every other kind.
        _, _, w, h = settled(window[0])
        for place, (px, py) in (("grid", (x + w // 2, y + h - 80)),
                                ("group bar", (x + w // 2, y + 60)),
                                ("search field", (x + w // 2, y + 30))):
            kit.run("xdotool", "mousemove", str(px), str(py), "click", "3")
            shown = kit.wait_for(options_popovers, timeout=5)
            self.assertTrue(shown, "a right click on the %s opened no options" % place)
            # Still there a moment later: nothing else took the click and closed it.
            self.assertIsNone(kit.wait_for(lambda: not options_popovers(), timeout=1),
                              "the options for the %s closed at once" % place)
            kit.run("xdotool", "mousemove", "300", "300", "click", "1")
            self.assertTrue(kit.wait_for(lambda: not options_popovers(), timeout=5))
        app.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(timeout=15), 0)
        stored, = stored_list(path)
        self.assertEqual(stored["recentSymbols"], [GRINNING])


if __name__ == "__main__":
    unittest.main()
