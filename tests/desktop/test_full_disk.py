"""The real app with HOME on a small tmpfs that fills up while it runs: every stored file
(settings, the note being typed, a reminder's .ics) stays either whole and old or whole and new,
and the user sees what failed: "Not saved" on the note, a notification for the settings or the
reminder that could not be saved. Mounting takes root, as CI has. And a settings file damaged
inside or before the widget list: the whole widgets before the damage come back, and the user is
told how many and where the damaged file is kept."""

import base64
import html
import json
import os
import plistlib
import signal
import struct
import subprocess
import threading
import time
import unittest

import desktopkit as kit
from test_alarm import notify_calls
from test_emoji import options_popovers, settled, store_one_widget, widget_titles

TASK = (b"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\nUID:task-1\r\n"
        b"DTSTAMP:20240101T000000Z\r\nSUMMARY:Buy milk\r\nSTATUS:NEEDS-ACTION\r\nEND:VTODO\r\n"
        b"END:VCALENDAR\r\n")
from test_notes import NOTE_ID, archived_string, records, start_killable_display


def fill(folder):
    """Takes every byte left on folder's file system with a junk file."""
    with open(os.path.join(folder, "junk"), "ab", buffering=0) as junk:
        for size in (65536, 4096, 1):
            try:
                while True:
                    junk.write(b"j" * size)
            except OSError:
                pass


# In the notes widget's options popover, from its window's top-left corner: the "Note" card
# (the arrow on the left edge, 10, and the page's 12 of margin), then on the list it opens, under
# its header, the first note's row and, with one note listed, the "New note" row.
NOTE_CARD = (10 + 12 + 150, 12 + 20)
FIRST_NOTE_ROW = (10 + 8 + 100, 44 + 21)
SECOND_NOTE_ROW = (10 + 8 + 100, 44 + 43 + 21)
NEW_NOTE_ROW = (10 + 8 + 100, 44 + 43 + 16)


# On the note list: the first row's "…" button, at the row's right end; in the small menu it
# opens, the "Delete" line under "Export".
FIRST_NOTE_MENU = (300, 44 + 18)
DELETE_ITEM = (35, 46)
OTHER_NOTE_ID = "7D1C3E0A-5B2F-4C6D-8E9F-0A1B2C3D4E5F"
# A preloaded slow disk (tests/Support/slow_io_shim.cpp).
SLOW_IO_SHIM = kit.BUILD_DIR / "tests" / "libSlowIoShim.so"


def note_copy(data, title, later):
    """Another note made of a note file's records: `title` as its title and whole text (as long
    as the old text, so the archive's attribute runs still fit), created `later` seconds after."""
    out, at = b"", 0
    while at < len(data):
        tag, length = struct.unpack_from("<qq", data, at)
        value = data[at + 16:at + 16 + length]
        at += 16 + length
        if tag == 1:
            value = title.encode()
        elif tag == 3:
            value = struct.pack("<d", struct.unpack("<d", value)[0] + later)
        elif tag == 2:
            plist = plistlib.loads(value)
            objects = plist["$objects"]
            string = objects[plist["$top"]["$0"].data]["NSString"].data
            if isinstance(objects[string], str):
                objects[string] = title
            else:
                objects[objects[string]["NS.string"].data] = title
            value = plistlib.dumps(plist, fmt=plistlib.FMT_BINARY)
        out += struct.pack("<qq", tag, len(value)) + value
    return out


def red_spot(data, width):
    """The middle of the strong red in a picture `width` wide, or None."""
    spots = [(i // 3 % width, i // 3 // width) for i in range(0, len(data) - 2, 3)
             if data[i] > 200 and data[i + 1] < 100 and data[i + 2] < 100]
    if not spots:
        return None
    return (sum(x for x, _ in spots) // len(spots), sum(y for _, y in spots) // len(spots))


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

    def start_with(self, widget, title, access=False):
        """Starts the app with `widget` alone stored on the disk (with reminders access when
        asked); the app and the widget's window, whose title ends with `title`."""
        # A failed case may have left the disk full, or the app running, which would hold
        # the settings.
        (self.disk / "junk").unlink(missing_ok=True)
        for process in self.sandbox.processes:
            if process.poll() is None:
                process.kill()
                process.wait(timeout=10)
        # The widget list is written into the settings file in the sandbox's config folder,
        # which store_one_widget reads from the sandbox root: point it at the disk.
        self.sandbox.root, root = self.disk, self.sandbox.root
        path = store_one_widget(self.sandbox, widget)
        self.sandbox.root = root
        if access:
            store = json.loads(path.read_text())
            store["values"]["remindersAccess"] = {"type": "integer", "value": 3}
            path.write_text(json.dumps(store))
        windows = lambda: [line.split()[0] for line in widget_titles() if line.endswith(title)]
        # One run that stores the list as the app writes it, as every run but the first finds
        # it: what the app adds to the hand-made widget is no change of the next run.
        app = self.sandbox.start()
        self.assertTrue(kit.wait_for(windows, timeout=20), widget_titles())
        app.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(timeout=15), 0)
        kit.wait_for(lambda: not widget_titles(), timeout=10)
        app = self.sandbox.start()
        window = kit.wait_for(windows, timeout=20)
        self.assertTrue(window, widget_titles())
        return app, window[0]

    def start_in_the_note(self):
        """Starts the app with one stored note widget and clicks into its text; the app and the
        widget's geometry."""
        app, window = self.start_with({"type": "notes", "size": "large", "id": NOTE_ID},
                                      "Sticky Notes — Tirvelle")
        x, y, w, h = settled(window)
        kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
        self.assertTrue(kit.focused(window), "the note did not take the keyboard")
        return app, (x, y, w, h)

    def open_note_list(self, x, y, w, h):
        """Opens the widget's options with a right click and their note list with a click on the
        "Note" card; the popover's left, top and width once the list is drawn."""
        kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "3")
        popover = kit.wait_for(options_popovers, timeout=10)
        self.assertTrue(popover, "no options popover was shown")
        self.assertTrue(kit.drawn(popover[0]), "the options popover was not drawn")
        px, py, pw, _ = kit.window_geometry(popover[0])
        card = kit.screen_pixels(px, py, pw, 200)
        kit.run("xdotool", "mousemove", str(px + NOTE_CARD[0]), str(py + NOTE_CARD[1]),
                "click", "1")
        self.assertTrue(kit.wait_for(lambda: kit.screen_pixels(px, py, pw, 200) != card,
                                     timeout=10), "the note list did not open")
        kit.wait_still(lambda: kit.screen_pixels(px, py, pw, 200))
        return px, py, pw

    def type_a_second_note_then_fill_the_disk(self):
        """Starts in the note, types "Alpha" into it and makes a second, saved note "Bravo"
        created a minute later; then fills the disk and types into the first, which shows "Not
        saved". The app, the widget's geometry and the second note's identifier."""
        app, (x, y, w, h) = self.start_in_the_note()
        kit.run("xdotool", "type", "--delay", "40", "Alpha")
        self.assertTrue(kit.wait_for(lambda: self.note() == ("Alpha", "Alpha"), timeout=10),
                        self.note())
        path = next((self.disk / "data").glob("**/Notes/" + NOTE_ID))
        path.with_name(OTHER_NOTE_ID).write_bytes(note_copy(path.read_bytes(), "Bravo", 60))
        fill(str(self.disk))
        kit.run("xdotool", "type", "--delay", "40", " one")
        self.assertTrue(kit.wait_for(lambda: red_pixels(kit.screen_pixels(x, y, w, h)) > 20,
                                     timeout=10), "no \"Not saved\" on the note")
        return app, (x, y, w, h)

    def test_typing_and_hiding_on_a_full_disk_keep_every_file_whole_and_tell(self):
        app, (x, y, w, h) = self.start_in_the_note()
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

        # A change of the settings while it runs: the widgets hidden with their global shortcut.
        kit.run("xdotool", "key", "alt+super+t")
        told = kit.wait_for(lambda: "could not be saved" in notify_calls()[len(calls_before):],
                            timeout=15)
        self.assertTrue(told, notify_calls())
        self.assertIn("No space left on device", notify_calls())
        calls_before = len(notify_calls())
        app.send_signal(signal.SIGTERM)
        # Still full at the quit: what it could not write is told, and the exit fails.
        output, _ = app.communicate(timeout=30)
        self.assertEqual(app.returncode, 1, output[-2000:])
        news = notify_calls()[calls_before:]
        self.assertIn("Your widgets and settings could not be saved when Tirvelle quit", news)
        self.assertIn("Your note “Shopping and milk” could not be saved when Tirvelle quit", news)
        # Whole and old: the settings as before the disk filled, byte for byte.
        self.assertEqual(self.settings_file().read_bytes(), settings)
        json.loads(settings)
        self.assertEqual(self.note(), ("Shopping", "Shopping"))

    def test_a_note_typed_on_a_full_disk_is_written_once_there_is_room(self):
        # Room comes back; the failed save is tried again on its own, or at the quit.
        for case in ("tried again while it runs", "tried again at the quit"):
            with self.subTest(case):
                app, (x, y, w, h) = self.start_in_the_note()
                kit.run("xdotool", "type", "--delay", "40", "Shopping")
                self.assertTrue(kit.wait_for(lambda: self.note() == ("Shopping", "Shopping"),
                                             timeout=10), self.note())
                fill(str(self.disk))
                kit.run("xdotool", "type", "--delay", "40", " FULL-PERIOD-TEXT")
                self.assertTrue(kit.wait_for(lambda: red_pixels(kit.screen_pixels(x, y, w, h))
                                             > 20, timeout=10), "no \"Not saved\" on the note")
                os.remove(self.disk / "junk")
                typed = ("Shopping FULL-PERIOD-TEXT", "Shopping FULL-PERIOD-TEXT")
                if case == "tried again while it runs":
                    self.assertTrue(kit.wait_for(lambda: self.note() == typed, timeout=30),
                                    self.note())
                    gone = kit.wait_for(lambda: red_pixels(kit.screen_pixels(x, y, w, h)) == 0,
                                        timeout=10)
                    self.assertTrue(gone, "\"Not saved\" stayed once the note was written")
                app.send_signal(signal.SIGTERM)
                self.assertEqual(app.wait(timeout=15), 0)
                self.assertEqual(self.note(), typed)
                os.remove(next((self.disk / "data").glob("**/Notes/" + NOTE_ID)))

    def test_a_note_typed_on_a_full_disk_is_shown_again_when_the_widget_comes_back_to_it(self):
        # The user chooses a new note in the widget's options, then the one typed into again:
        # the text typed there is what comes back, and the file ends as what was seen and typed.
        app, (x, y, w, h) = self.start_in_the_note()
        kit.run("xdotool", "type", "--delay", "40", "Groceries")
        self.assertTrue(kit.wait_for(lambda: self.note() == ("Groceries", "Groceries"),
                                     timeout=10), self.note())
        fill(str(self.disk))
        kit.run("xdotool", "type", "--delay", "40", " and bread")
        self.assertTrue(kit.wait_for(lambda: red_pixels(kit.screen_pixels(x, y, w, h)) > 20,
                                     timeout=10), "no \"Not saved\" on the note")

        px, py, _ = self.open_note_list(x, y, w, h)
        editor_before = kit.screen_pixels(x, y, w, h)
        kit.run("xdotool", "mousemove", str(px + NEW_NOTE_ROW[0]), str(py + NEW_NOTE_ROW[1]),
                "click", "1")
        # The new note is empty: the typed text leaves the editor.
        self.assertTrue(kit.wait_for(lambda: kit.screen_pixels(x, y, w, h) != editor_before,
                                     timeout=10), "the widget did not move to a new note")
        new_note = kit.wait_still(lambda: kit.screen_pixels(x, y, w, h))
        kit.run("xdotool", "mousemove", str(px + FIRST_NOTE_ROW[0]), str(py + FIRST_NOTE_ROW[1]),
                "click", "1")
        self.assertTrue(kit.wait_for(lambda: kit.screen_pixels(x, y, w, h) != new_note,
                                     timeout=10), "the note typed into did not come back")
        kit.wait_still(lambda: kit.screen_pixels(x, y, w, h))
        kit.run("xdotool", "key", "Escape")
        self.assertTrue(kit.wait_for(lambda: not options_popovers(), timeout=10),
                        "the popover stayed open")
        kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
        kit.run("xdotool", "type", "--delay", "40", "!")
        os.remove(self.disk / "junk")
        typed = ("Groceries and bread!", "Groceries and bread!")
        self.assertTrue(kit.wait_for(lambda: self.note() == typed, timeout=30), self.note())
        app.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(timeout=15), 0)
        self.assertEqual(self.note(), typed)

    def test_not_saved_shows_only_on_the_note_left_unwritten(self):
        # The widget switched, through its note list, from the note typed on the full disk to
        # a saved one shows no mark there; back on the unwritten note, the mark is back.
        app, (x, y, w, h) = self.type_a_second_note_then_fill_the_disk()
        px, py, _ = self.open_note_list(x, y, w, h)
        for row, marked in ((SECOND_NOTE_ROW, False), (FIRST_NOTE_ROW, True)):
            shown = kit.screen_pixels(x, y, w, h)
            kit.run("xdotool", "mousemove", str(px + row[0]), str(py + row[1]), "click", "1")
            self.assertTrue(kit.wait_for(lambda: kit.screen_pixels(x, y, w, h) != shown,
                                         timeout=10), "the widget did not switch notes")
            if marked:
                self.assertTrue(kit.wait_for(lambda: red_pixels(kit.screen_pixels(x, y, w, h))
                                             > 20, timeout=10), "no \"Not saved\" on the note")
            else:
                drawn = kit.wait_still(lambda: kit.screen_pixels(x, y, w, h))
                self.assertEqual(red_pixels(drawn), 0, "\"Not saved\" on a saved note")
        app.send_signal(signal.SIGTERM)
        output, _ = app.communicate(timeout=30)
        # Still full: the typed text is told as not saved, and the saved note is untouched.
        self.assertEqual(app.returncode, 1, output[-2000:])
        self.assertEqual(self.note(), ("Alpha", "Alpha"))

    def delete_the_note_while_its_retry_is_held(self):
        """The note typed on a full disk is tried again once there is room; that write is held
        (a slow disk) while the user deletes the note from the widget's options. The app and
        the file whose removal lets the write go."""
        gate, held = self.sandbox.root / "gate", self.sandbox.root / "held"
        self.sandbox.env.update(LD_PRELOAD=str(SLOW_IO_SHIM), SLOW_IO_MATCH=NOTE_ID,
                                SLOW_IO_CALLS="rename", SLOW_IO_GATE=str(gate),
                                SLOW_IO_HELD=str(held))
        app, (x, y, w, h) = self.type_a_second_note_then_fill_the_disk()
        # Options › Note › "…" › Delete: the question is asked.
        px, py, pw = self.open_note_list(x, y, w, h)
        windows = set(kit.app_windows(app.pid))
        kit.run("xdotool", "mousemove", str(px + FIRST_NOTE_MENU[0]),
                str(py + FIRST_NOTE_MENU[1]), "click", "1")
        menu = kit.wait_for(lambda: [wid for wid in set(kit.app_windows(app.pid)) - windows
                                     if kit.drawn(hex(int(wid)))], timeout=10)
        self.assertTrue(menu, "the note's menu did not open")
        mx, my, _, _ = kit.window_geometry(hex(int(menu[0])))
        kit.run("xdotool", "mousemove", str(mx + DELETE_ITEM[0]), str(my + DELETE_ITEM[1]),
                "click", "1")
        confirm = kit.wait_for(lambda: red_spot(kit.screen_pixels(px, py, pw, 400), pw),
                               timeout=10)
        self.assertTrue(confirm, "\"Delete note?\" was not asked")

        # Room again: the next try of the note is held at its rename.
        gate.touch()
        os.remove(self.disk / "junk")
        self.assertTrue(kit.wait_for(held.exists, timeout=20), "the note was not tried again")
        kit.run("xdotool", "mousemove", str(px + confirm[0]), str(py + confirm[1]), "click", "1")
        self.assertTrue(kit.wait_for(lambda: not red_spot(kit.screen_pixels(px, py, pw, 400),
                                                          pw), timeout=10),
                        "the deletion was not taken")
        return app, gate

    def stored_note_id(self):
        stored = json.loads(json.loads(self.settings_file().read_text())["values"]
                            ["kUserdefaultsWidgets"]["value"])
        return stored[0].get("id")

    def test_a_note_deleted_while_its_write_is_held_moves_the_widget_on_and_the_quit_is_clean(self):
        # The user quits at once after the deletion. The widget is stored on the next note,
        # which it moves on to, and the quit ends with its own status, never a signal.
        app, gate = self.delete_the_note_while_its_retry_is_held()
        app.send_signal(signal.SIGTERM)
        # The disk lets the write go once the quit is under way: as long as the write, the
        # note's successor is still being read.
        settings = self.settings_file().stat().st_mtime_ns
        kit.wait_for(lambda: self.settings_file().stat().st_mtime_ns != settings, timeout=3)
        gate.unlink()
        output, _ = app.communicate(timeout=30)
        self.assertEqual(app.returncode, 0, output[-3000:])
        self.assertIsNone(self.note(), "the deleted note came back")
        self.assertEqual(self.stored_note_id(), OTHER_NOTE_ID)

    def test_a_note_deleted_while_its_write_is_held_moves_the_widget_on_when_the_display_goes(self):
        # The X server dies right after the deletion, on a display of the test's own: the
        # widget is stored on the next note, as at the quit, and the app ends with 1.
        display = os.environ["DISPLAY"]
        xvfb, wm = start_killable_display()

        def restore():
            for process in (wm, xvfb):
                if process.poll() is None:
                    process.kill()
                process.wait(timeout=10)
            os.environ["DISPLAY"] = display
        self.addCleanup(restore)
        self.sandbox.env["DISPLAY"] = os.environ["DISPLAY"]
        kit.run("xdotool", "mousemove", "1500", "500")
        app, gate = self.delete_the_note_while_its_retry_is_held()
        lines = []

        def read():
            for line in app.stdout:
                lines.append(line)
        reader = threading.Thread(target=read)
        reader.start()
        xvfb.kill()
        xvfb.wait(timeout=10)
        # The write at the lost display waits for the held one: let it go once it has begun.
        begun = kit.wait_for(lambda: any("writing what waits" in line for line in lines),
                             timeout=20)
        gate.unlink()
        app.wait(timeout=30)
        reader.join(timeout=10)
        output = "".join(lines)
        self.assertTrue(begun, output[-3000:])
        self.assertEqual(app.returncode, 1, output[-3000:])
        self.assertIsNone(self.note(), "the deleted note came back")
        self.assertEqual(self.stored_note_id(), OTHER_NOTE_ID)

    def test_a_save_that_fails_at_quit_is_told_and_the_exit_fails(self):
        # What the quit itself writes: the widget list of a widget added a moment before (its
        # own save would come 5 s later), or a note typed a moment before. Only what really
        # waits is told; with nothing changed nothing is lost, and the exit is clean.
        settings = "Your widgets and settings could not be saved when Tirvelle quit"
        note = "Your note “milk” could not be saved when Tirvelle quit"
        cases = (("a widget just added", [settings], []),
                 ("a note just typed", [note], [settings]),
                 ("nothing changed", [], [settings, "could not be saved"]))
        for case, told, untold in cases:
            with self.subTest(case):
                app, _ = self.start_in_the_note()
                notes = lambda: [line for line in widget_titles()
                                 if line.endswith("Sticky Notes — Tirvelle")]
                calls_before = len(notify_calls())
                fill(str(self.disk))
                if case == "a widget just added":
                    kit.run("xdotool", "key", "alt+super+n")
                    self.assertTrue(kit.wait_for(lambda: len(notes()) == 2, timeout=10),
                                    widget_titles())
                elif case == "a note just typed":
                    kit.run("xdotool", "type", "--delay", "40", "milk")
                    # The quit a moment after the last key, as a user's would.
                    time.sleep(0.1)
                app.send_signal(signal.SIGTERM)
                output, _ = app.communicate(timeout=30)
                status = app.returncode
                news = notify_calls()[calls_before:]
                for line in told:
                    self.assertIn(line, news)
                for line in untold:
                    self.assertNotIn(line, news)
                if told:
                    self.assertIn("No space left on device", news)
                    self.assertIn("Not saved at quit", output)
                    self.assertNotEqual(status, 0)
                else:
                    self.assertNotIn("Not saved at quit", output)
                    self.assertEqual(status, 0, output[-2000:])
                os.remove(self.disk / "junk")
                kit.wait_for(lambda: not widget_titles(), timeout=10)

    def test_settings_that_failed_to_save_are_written_once_there_is_room(self):
        # A widget added and a switch of the settings (the widgets hidden with their global
        # shortcut) while the disk is full; room comes back; nothing else happens, and a
        # kill -9 later both are kept.
        app, _ = self.start_in_the_note()
        notes = lambda: [line for line in widget_titles()
                         if line.endswith("Sticky Notes — Tirvelle")]
        calls_before = len(notify_calls())
        fill(str(self.disk))
        kit.run("xdotool", "key", "alt+super+n")
        self.assertTrue(kit.wait_for(lambda: len(notes()) == 2, timeout=10), widget_titles())
        kit.run("xdotool", "key", "alt+super+t")
        told = ("could not be saved: No space left on device. Tirvelle tries again every 10 "
                "seconds, and at the quit.")
        self.assertTrue(kit.wait_for(lambda: told in notify_calls()[calls_before:], timeout=15),
                        notify_calls()[calls_before:])

        def stored():
            values = json.loads(self.settings_file().read_text())["values"]
            return (len(json.loads(values["kUserdefaultsWidgets"]["value"])),
                    values.get("kUserdefaultsHideWidgets", {}).get("value"))
        os.remove(self.disk / "junk")
        self.assertTrue(kit.wait_for(lambda: stored() == (2, True), timeout=30), stored())
        app.send_signal(signal.SIGKILL)
        app.wait(timeout=10)
        self.assertEqual(stored(), (2, True))

    def test_a_settings_folder_that_cannot_be_written_is_told_at_start(self):
        (self.disk / "config" / "tirvelle").mkdir()
        subprocess.run(["mount", "-o", "remount,ro", str(self.disk)], check=True)
        calls_before = notify_calls()
        app = self.sandbox.start()
        self.assertEqual(app.wait(timeout=30), 1)
        calls = notify_calls()[len(calls_before):]
        self.assertIn("Tirvelle could not start", calls)
        self.assertIn("Read-only file system", calls)

    def test_a_reminder_ticked_on_a_full_disk_keeps_its_file_and_tells(self):
        # The tick's write fails 3 s after it, while the app runs, or at a quit that comes
        # before those 3 s: either way the user is told which tick was not stored and why, and
        # that it can be made again; nothing retries it. At the quit it is told in the quit's
        # notice, and the exit fails.
        told = ('Ticking off "Buy milk" was not stored: No space left on device. The list shows '
                'it as before; tick it again once there is room and the file can be written.')
        for case in ("written while it runs", "written at the quit"):
            with self.subTest(case):
                app, task, box = self.start_in_reminders()
                calls_before = notify_calls()
                drawn = kit.screen_pixels(*box)
                fill(str(self.disk))
                kit.run("xdotool", "mousemove", str(box[0] + 11), str(box[1] + 11), "click",
                        "1")
                if case == "written while it runs":
                    self.assertTrue(kit.wait_for(
                        lambda: told in html.unescape(notify_calls()[len(calls_before):]),
                        timeout=20), notify_calls()[len(calls_before):])
                    self.assertEqual(task.read_bytes(), TASK)
                    self.assertEqual(sorted(p.name for p in task.parent.iterdir()),
                                     ["task-1.ics"])
                    calls_before = notify_calls()
                else:
                    self.assertTrue(kit.wait_for(lambda: kit.screen_pixels(*box) != drawn,
                                                 timeout=10), "the tick is not shown")
                app.send_signal(signal.SIGTERM)
                output, _ = app.communicate(timeout=30)
                news = html.unescape(notify_calls()[len(calls_before):])
                if case == "written at the quit":
                    self.assertIn(told, news)
                    self.assertEqual(app.returncode, 1, output[-2000:])
                    self.assertIn("Not saved at quit", output)
                else:
                    # Told already, and nothing else waits.
                    self.assertNotIn("could not be saved", news)
                    self.assertEqual(app.returncode, 0, output[-2000:])
                self.assertEqual(task.read_bytes(), TASK)
                os.remove(self.disk / "junk")
                kit.wait_for(lambda: not widget_titles(), timeout=10)

    def start_in_reminders(self):
        """Starts the app with one stored reminders widget on a list of one task; the app, the
        task's file and its check box once drawn."""
        tasks = self.disk / "data" / "tasks" / "chores"
        tasks.mkdir(parents=True, exist_ok=True)
        task = tasks / "task-1.ics"
        task.write_bytes(TASK)
        app, window = self.start_with({"type": "reminders", "size": "medium",
                                       "calendarIdentifier": str(tasks)},
                                      "Reminders — Tirvelle", access=True)
        x, y, w, h = settled(window)
        # The task's round check box, once the list has loaded.
        box = (x + 16, y + 68, 22, 22)
        self.assertTrue(kit.wait_for(lambda: dark_pixels(kit.screen_pixels(*box)) > 10,
                                     timeout=20), "the task's check box is not drawn")
        return app, task, box


def dark_pixels(data):
    return sum(1 for i in range(0, len(data) - 2, 3) if max(data[i:i + 3]) < 140)


def settings_text(values):
    """A settings file as the app writes it: one value a line, keys in order."""
    lines = [json.dumps(key) + ":" + json.dumps(value, separators=(",", ":"), ensure_ascii=False)
             for key, value in sorted(values.items())]
    return ('{"version":1,"values":{\n' + ",\n".join(lines) + "\n}}\n").encode()


def put_damaged(path, damaged):
    """Writes a damaged settings file; returns where the app is to keep its copy."""
    path.write_bytes(damaged)
    copy = path.with_name(path.name + ".corrupt")
    if copy.exists():
        copy.unlink()
    return copy


def grid_style(data):
    """The grid style a settings file holds; None when none reads."""
    try:
        stored = json.loads(data)["values"]["screenGridStyle"]
        style = json.loads(base64.b64decode(stored["value"], validate=True))
    except (ValueError, TypeError, KeyError):
        return None
    return style if style in ("sonoma", "tirvelle") else None


class DamagedSettingsTest(unittest.TestCase):
    def setUp(self):
        self.sandbox = kit.AppSandbox()
        kit.run("xdotool", "mousemove", "2500", "500")

    def tearDown(self):
        self.sandbox.close()

    def stopwatches(self):
        return [line.split()[0] for line in widget_titles()
                if line.endswith("Stopwatch — Tirvelle")]

    def test_the_whole_widgets_before_the_damage_come_back_and_the_user_is_told(self):
        path = store_one_widget(self.sandbox, {"type": "stopwatch", "size": "small"})
        place = json.loads(json.loads(path.read_text())["values"]["kUserdefaultsWidgets"]
                           ["value"])[0]["positions"][0]
        widgets = [{"type": "stopwatch", "size": "small", "label": "Watch %d" % i,
                    "positions": [dict(place, origin={"x": 15 + i * 180.2, "y": 40})]}
                   for i in range(5)]
        text = settings_text({
            "kUserDefaultsCreateDefault": {"type": "bool", "value": True},
            "kUserDefaultsWelcomePresented": {"type": "bool", "value": True},
            "kUserdefaultsWidgets": {"type": "string",
                                     "value": json.dumps(widgets, separators=(",", ":"))}})
        fourth = text.index(b"Watch 3")

        def bad_byte(at):
            return text[:at] + b"\xff" + text[at + 1:]
        cases = [
            ("cut inside the list", text[:fourth], 3),
            # JSON's own reader takes a backslash and any byte as that byte.
            ("a bad byte after a backslash", bad_byte(text.index(b'\\"', fourth) + 1), 3),
            ("cut before the list", text[:text.index(b"Welcome")], 0),
        ]
        for name, damaged, back in cases:
            with self.subTest(name):
                copy = put_damaged(path, damaged)
                calls_before = len(notify_calls())
                app = self.sandbox.start()
                news = lambda: notify_calls()[calls_before:]
                count = "1 widget" if back == 1 else "%d widgets" % back
                told = kit.wait_for(lambda: "damaged: %s came back" % count in news(),
                                    timeout=30)
                self.assertTrue(told, news())
                self.assertIn(str(copy), news())
                self.assertEqual(copy.read_bytes(), damaged)
                shown = kit.wait_for(lambda: len(self.stopwatches()) == back and
                                     kit.wait_still(lambda: len(self.stopwatches()) + 1,
                                                    timeout=10), timeout=30)
                self.assertTrue(shown, widget_titles())
                app.send_signal(signal.SIGTERM)
                self.assertEqual(app.wait(timeout=15), 0)
                kit.wait_for(lambda: not widget_titles(), timeout=10)

    def test_settings_lost_after_the_list_are_told_and_the_widgets_stay_where_stored(self):
        """A grid style lost to damage, or stored as no style, is told, and the widgets stay
        where stored at that start and at the next one, which no longer sees the damage."""
        path = store_one_widget(self.sandbox, {"type": "stopwatch", "size": "small"})
        place = json.loads(json.loads(path.read_text())["values"]["kUserdefaultsWidgets"]
                           ["value"])[0]["positions"][0]
        # On the denser grid, which the default grid would move them off.
        origins = [(15 + i * 180.2, 40.0) for i in range(4)]
        widgets = [{"type": "stopwatch", "size": "small", "label": "Watch %d" % i,
                    "positions": [dict(place, origin={"x": x, "y": y})]}
                   for i, (x, y) in enumerate(origins)]
        values = {
            "kUserDefaultsCreateDefault": {"type": "bool", "value": True},
            "kUserDefaultsWelcomePresented": {"type": "bool", "value": True},
            "kUserdefaultsWidgets": {"type": "string",
                                     "value": json.dumps(widgets, separators=(",", ":"))},
            "remindersAccess": {"type": "integer", "value": 3},
            "screenGridStyle": {"type": "data", "value": "InNvbm9tYSI="}}
        text = settings_text(values)

        def with_grid(value):
            return settings_text(dict(values, screenGridStyle=value))
        cases = [
            ("cut after the list", text[:text.index(b'"remindersAccess"') + 9], True),
            ("the grid's value not Base64", text.replace(b"InNvbm9tYSI=", b"In!vbm9tYSI="), True),
            ("a number, not a style", with_grid({"type": "integer", "value": 7}), False),
            ("a style that does not exist", with_grid({"type": "data", "value": "ImJvZ3VzIg=="}),
             False),
        ]
        # As python3 reads them, no file holds a grid style any more.
        self.assertEqual(grid_style(text), "sonoma")
        for name, damaged, _ in cases:
            self.assertIsNone(grid_style(damaged), name)

        def lefts():
            found = [settled(line.split()[0]) for line in widget_titles()
                     if line.endswith("Stopwatch — Tirvelle")]
            return len(found) == len(origins) and all(found) and sorted(g[0] for g in found)

        for name, damaged, is_damaged in cases:
            with self.subTest(name):
                copy = put_damaged(path, damaged)
                for start in ("first start", "next start"):
                    calls_before = len(notify_calls())
                    app = self.sandbox.start()
                    try:
                        news = lambda: notify_calls()[calls_before:]
                        if start == "first start":
                            told = kit.wait_for(lambda: "back to their defaults: " in news() and
                                                "screenGridStyle" in news(), timeout=30)
                            self.assertTrue(told, news())
                            if is_damaged:
                                self.assertIn(str(copy), news())
                                self.assertEqual(copy.read_bytes(), damaged)
                        xs = kit.wait_for(lambda: kit.wait_still(lefts, timeout=10), timeout=30)
                        self.assertTrue(xs, (start, widget_titles()))
                        self.assertEqual([round(x - xs[0]) for x in xs],
                                         [round(x - origins[0][0]) for x, _ in origins], start)
                        app.send_signal(signal.SIGTERM)
                        self.assertEqual(app.wait(timeout=15), 0)
                        kit.wait_for(lambda: not widget_titles(), timeout=10)
                        stored = json.loads(json.loads(path.read_text())["values"]
                                            ["kUserdefaultsWidgets"]["value"])
                        for widget, (x, y) in zip(stored, origins):
                            origin = widget["positions"][0]["origin"]
                            self.assertAlmostEqual(origin["x"], x, places=3, msg=start)
                            self.assertAlmostEqual(origin["y"], y, places=3, msg=start)
                    except BaseException:
                        # A failed row leaves no app in the next one's way.
                        app.kill()
                        app.wait(timeout=15)
                        kit.wait_for(lambda: not widget_titles(), timeout=10)
                        raise


if __name__ == "__main__":
    unittest.main()
