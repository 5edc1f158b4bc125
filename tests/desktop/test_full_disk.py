"""The real app with HOME on a small tmpfs that fills up while it runs: every stored file
(settings, the note being typed) stays either whole and old or whole and new, and the user sees
what failed: "Not saved" on the note, a notification for the settings that could not be saved.
Mounting takes root, as CI has."""

import json
import os
import signal
import subprocess
import unittest

import desktopkit as kit
from test_alarm import notify_calls
from test_emoji import settled, store_one_widget, widget_titles
from test_notes import NOTE_ID, archived_string, records


def fill(folder):
    """Takes every byte left on folder's file system with a junk file."""
    with open(os.path.join(folder, "junk"), "ab", buffering=0) as junk:
        for size in (65536, 4096, 1):
            try:
                while True:
                    junk.write(b"j" * size)
            except OSError:
                pass


def red_pixels(data):
    """How many pixels are the strong red of "Not saved"."""
    return sum(1 for i in range(0, len(data) - 2, 3)
               if data[i] > 150 and data[i + 1] < 80 and data[i + 2] < 80)


@unittest.skipUnless(os.geteuid() == 0, "mounting a tmpfs takes root")
class FullDiskTest(unittest.TestCase):
    def setUp(self):
        self.sandbox = kit.AppSandbox()
        self.disk = self.sandbox.root / "disk"
        self.disk.mkdir()
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=8m", "tmpfs", str(self.disk)],
                       check=True)
        for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"),
                          ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache")):
            (self.disk / sub).mkdir()
            self.sandbox.env[name] = str(self.disk / sub)
        kit.run("xdotool", "mousemove", "2500", "500")

    def tearDown(self):
        for process in self.sandbox.processes:
            if process.poll() is None:
                process.kill()
            process.wait(timeout=10)
        subprocess.run(["umount", "-l", str(self.disk)], check=False)
        self.sandbox.close()

    def settings_file(self):
        return next((self.disk / "config" / "tirvelle").glob("*.json"))

    def note(self):
        path = next((self.disk / "data").glob("**/Notes/" + NOTE_ID), None)
        if path is None:
            return None
        found = records(path.read_bytes())
        return found[1].decode(), archived_string(found[2])

    def test_typing_and_hiding_on_a_full_disk_keep_every_file_whole_and_tell(self):
        # The widget list is written into the settings file in the sandbox's config folder,
        # which store_one_widget reads from the sandbox root: point it at the disk.
        self.sandbox.root, root = self.disk, self.sandbox.root
        store_one_widget(self.sandbox, {"type": "notes", "size": "large", "id": NOTE_ID})
        self.sandbox.root = root
        app = self.sandbox.start()
        window = kit.wait_for(lambda: [line.split()[0] for line in widget_titles()
                                       if line.endswith("Sticky Notes — Tirvelle")], timeout=20)
        self.assertTrue(window, widget_titles())
        x, y, w, h = settled(window[0])
        kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
        self.assertTrue(kit.focused(window[0]), "the note did not take the keyboard")
        kit.run("xdotool", "type", "--delay", "40", "Shopping")
        self.assertTrue(kit.wait_for(lambda: self.note() == ("Shopping", "Shopping"),
                                     timeout=10), self.note())
        settings = self.settings_file().read_bytes()
        note_bytes = next((self.disk / "data").glob("**/Notes/" + NOTE_ID)).read_bytes()
        calls_before = notify_calls()

        fill(str(self.disk))
        kit.run("xdotool", "type", "--delay", "40", " and milk")
        # The note's own "Not saved", in red at its bottom right.
        shown = kit.wait_for(lambda: red_pixels(kit.screen_pixels(x, y, w, h)) > 20, timeout=10)
        self.assertTrue(shown, "no \"Not saved\" on the note")
        self.assertEqual(next((self.disk / "data").glob("**/Notes/" + NOTE_ID)).read_bytes(),
                         note_bytes)

        # A change of the settings while it runs (a notification at quit would go with the
        # process): the widgets hidden with their global shortcut.
        kit.run("xdotool", "key", "alt+super+t")
        told = kit.wait_for(lambda: "could not be saved" in notify_calls()[len(calls_before):],
                            timeout=15)
        self.assertTrue(told, notify_calls())
        self.assertIn("No space left on device", notify_calls())
        app.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(timeout=15), 0)
        # Whole and old: the settings as before the disk filled, byte for byte.
        self.assertEqual(self.settings_file().read_bytes(), settings)
        json.loads(settings)
        self.assertEqual(self.note(), ("Shopping", "Shopping"))

    def test_a_settings_folder_that_cannot_be_written_is_told_at_start(self):
        (self.disk / "config" / "tirvelle").mkdir()
        subprocess.run(["mount", "-o", "remount,ro", str(self.disk)], check=True)
        calls_before = notify_calls()
        app = self.sandbox.start()
        self.assertEqual(app.wait(timeout=30), 1)
        calls = notify_calls()[len(calls_before):]
        self.assertIn("Tirvelle could not start", calls)
        self.assertIn("Read-only file system", calls)


if __name__ == "__main__":
    unittest.main()
