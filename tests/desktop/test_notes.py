"""The notes widget in the real app: typed text is written 500 ms after the typing stops, survives
a quit 100 ms after the last key, and is shown again after a restart. The note file is read
with python3's own reading of the store's records and of the keyed archive in them."""

import plistlib
import signal
import struct
import time
import unittest

import desktopkit as kit
from test_emoji import settled, store_one_widget, widget_titles

NOTE_ID = "3F2504E0-4F89-41D3-9A0C-0305E82C3301"
# The app's widget window: the hover overlay's strip above the widget.
STRIP = 20


def records(data):
    """The note file's records: a little-endian 64-bit tag and length, then the value."""
    at, found = 0, {}
    while at < len(data):
        tag, length = struct.unpack_from("<qq", data, at)
        at += 16
        found.setdefault(tag, data[at:at + length])
        at += length
    return found


def archived_string(archive):
    """The characters of the attributed text at the root of a keyed archive."""
    plist = plistlib.loads(archive)
    objects = plist["$objects"]
    root = objects[plist["$top"]["$0"].data]
    string = objects[root["NSString"].data]
    return string if isinstance(string, str) else objects[string["NS.string"].data]


class NotesDesktopTest(unittest.TestCase):
    def setUp(self):
        self.sandbox = kit.AppSandbox()
        kit.run("xdotool", "mousemove", "2500", "500")
        self.path = store_one_widget(self.sandbox,
                                     {"type": "notes", "size": "medium", "id": NOTE_ID})

    def tearDown(self):
        self.sandbox.close()

    def note_file(self):
        return next((self.sandbox.root / "data").glob("**/Notes/" + NOTE_ID), None)

    def note(self):
        """The stored title and text, or None without a file."""
        path = self.note_file()
        if path is None:
            return None
        found = records(path.read_bytes())
        return found[1].decode(), archived_string(found[2])

    def start_and_click_into_the_note(self):
        app = self.sandbox.start()
        window = kit.wait_for(lambda: [line.split()[0] for line in widget_titles()
                                       if line.endswith("Sticky Notes — Tirvelle")], timeout=20)
        self.assertTrue(window, widget_titles())
        x, y, w, h = settled(window[0])
        # Below the text: the caret goes to its end.
        kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h - 40), "click", "1")
        time.sleep(0.3)
        return app

    def quit(self, app):
        app.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(timeout=15), 0)

    def test_the_note_is_written_500_ms_after_the_typing_stops(self):
        app = self.start_and_click_into_the_note()
        self.assertIsNone(self.note())
        kit.run("xdotool", "type", "--delay", "40", "Shopping")
        typed = time.monotonic()
        written = kit.wait_for(lambda: self.note() and time.monotonic(), timeout=10,
                               interval=0.01)
        self.assertTrue(written, "the note was never written")
        # No earlier than the wait after the last key (which came before `typed`).
        self.assertGreaterEqual(written - typed, 0.35)
        self.assertEqual(self.note(), ("Shopping", "Shopping"))
        self.quit(app)

    def test_typing_just_before_a_quit_is_there_after_a_restart(self):
        app = self.start_and_click_into_the_note()
        kit.run("xdotool", "type", "--delay", "40", "milk")
        time.sleep(0.1)
        self.quit(app)
        self.assertEqual(self.note(), ("milk", "milk"))

        # Shown again: typing goes on after it.
        app = self.start_and_click_into_the_note()
        kit.run("xdotool", "type", "--delay", "40", " and eggs")
        self.assertTrue(kit.wait_for(lambda: self.note() == ("milk and eggs", "milk and eggs"),
                                     timeout=10), self.note())
        self.quit(app)


if __name__ == "__main__":
    unittest.main()
