"""The notes widget in the real app: typed text is written 500 ms after the typing stops, survives
a quit 100 ms after the last key, and is shown again after a restart; text typed into the
sample note of a widget stored without a note becomes its note. The note file is read
with python3's own reading of the store's records and of the keyed archive in them."""

import json
import os
import plistlib
import signal
import struct
import subprocess
import time
import unittest
from pathlib import Path

import desktopkit as kit
from test_emoji import (geometry, set_clipboard, settled, store_one_widget, stored_list,
                        widget_titles)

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


def unarchived(archive):
    """The keyed archive's root as python values: dictionaries keep their keys, other objects
    their fields and "$class"."""
    plist = plistlib.loads(archive)
    objects = plist["$objects"]

    def resolve(value):
        if isinstance(value, plistlib.UID):
            value = objects[value.data]
        if isinstance(value, list):
            return [resolve(v) for v in value]
        if not isinstance(value, dict):
            return None if value == "$null" else value
        if "$class" not in value:
            return {k: resolve(v) for k, v in value.items()}
        name = objects[value["$class"].data]["$classname"]
        if "NS.keys" in value:
            return dict(zip(resolve(value["NS.keys"]), resolve(value["NS.objects"])))
        if "NS.objects" in value:
            return resolve(value["NS.objects"])
        if "NS.string" in value:
            return value["NS.string"]
        fields = {k: resolve(v) for k, v in value.items() if k != "$class"}
        fields["$class"] = name
        return fields

    return resolve(plist["$top"]["$0"])


def varints(data):
    values, value, shift = [], 0, 0
    for byte in data:
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            values.append(value)
            value, shift = 0, 0
    return values


def paragraphs(archive):
    """Each paragraph's text with the attributes of its characters (UTF-16 runs)."""
    root = unarchived(archive)
    text = root["NSString"]
    attributes = root["NSAttributes"]
    if isinstance(attributes, list):
        numbers = varints(root["NSAttributeInfo"])
        runs = [(numbers[i], attributes[numbers[i + 1]]) for i in range(0, len(numbers), 2)]
    else:
        runs = [(len(text.encode("utf-16-le")) // 2, attributes)]
    per_char = []
    for length, attrs in runs:
        per_char.extend([attrs] * length)
    units = text.encode("utf-16-le")
    result, start = [], 0
    for index in range(len(units) // 2 + 1):
        at_end = index == len(units) // 2
        if at_end or units[2 * index:2 * index + 2] == "\n".encode("utf-16-le"):
            line = units[2 * start:2 * index].decode("utf-16-le")
            result.append((line, per_char[start:index]))
            start = index + 1
    return result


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
        self.assertTrue(kit.focused(window[0]), "the note did not take the keyboard")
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
        # The quit itself comes a moment after the last key, as a user's would: that is the case.
        time.sleep(0.1)
        self.quit(app)
        self.assertEqual(self.note(), ("milk", "milk"))

        # Shown again: typing goes on after it.
        app = self.start_and_click_into_the_note()
        kit.run("xdotool", "type", "--delay", "40", " and eggs")
        self.assertTrue(kit.wait_for(lambda: self.note() == ("milk and eggs", "milk and eggs"),
                                     timeout=10), self.note())
        self.quit(app)

    def test_a_pasted_object_character_keeps_its_paragraph_drawn_and_stored(self):
        """U+FFFC is what a list item's marker is made of; pasted inside a paragraph, it once
        left the whole paragraph blank, and what was typed after it too."""
        app = self.start_and_click_into_the_note()
        window = [line.split()[0] for line in widget_titles()
                  if line.endswith("Sticky Notes — Tirvelle")][0]
        x, y, w, h = settled(window)
        for line in ("Title", "P1 ok"):
            kit.run("xdotool", "type", "--delay", "40", line)
            kit.run("xdotool", "key", "Return")
        set_clipboard("P2 a\ufffcb tail")
        kit.run("xdotool", "key", "ctrl+v")
        kit.run("xdotool", "type", "--delay", "40", " more")
        kit.run("xdotool", "key", "Return")
        kit.run("xdotool", "type", "--delay", "40", "P3 ok")
        # Off the widget: no hover drawing over the text.
        kit.run("xdotool", "mousemove", "2500", "500")
        expected = ("Title", "Title\nP1 ok\nP2 a\ufffcb tail more\nP3 ok")
        self.assertTrue(kit.wait_for(lambda: self.note() == expected, timeout=10), self.note())

        def lines():
            """The rows under the strip with text's black in them (not the desktop's grey around
            the widget), in bands: each band's rightmost black column."""
            data = kit.screen_pixels(x, y + STRIP, w, h - STRIP)
            bands, rightmost = [], None
            for row in range(h - STRIP):
                dark = [column for column in range(w)
                        if max(data[3 * (row * w + column):3 * (row * w + column) + 3]) < 40]
                if dark and rightmost is None:
                    rightmost = 0
                if dark:
                    rightmost = max(rightmost, dark[-1])
                elif rightmost is not None:
                    bands.append(rightmost)
                    rightmost = None
            return bands + ([rightmost] if rightmost is not None else [])

        drawn = kit.wait_still(lambda: len(lines()) == 4 and lines(), timeout=10)
        self.assertTrue(drawn, lines())
        # The pasted line, longer than the one above it, is drawn to its end.
        self.assertGreater(drawn[2], drawn[1] + 20, drawn)
        self.quit(app)
        self.assertEqual(self.note(), expected)


    def test_steady_typing_is_written_at_least_every_2_s(self):
        app = self.start_and_click_into_the_note()
        # A key every 0.2 s (xdotool's delay is split between the press and the release), never
        # the pause after which a note is written; then the process is killed at once, as a
        # power cut would end it.
        text = "steady typing with never a pause in it, on and on"
        kit.run("xdotool", "type", "--delay", "400", text)
        app.send_signal(signal.SIGKILL)
        app.wait(timeout=10)
        stored = self.note()
        self.assertIsNotNone(stored, "nothing of 10 s of typing was written")
        # All but the last 2 s (10 keys), and a few keys more on a loaded machine.
        self.assertTrue(text.startswith(stored[1]), stored)
        self.assertGreaterEqual(len(stored[1]), len(text) - 15, stored)


def start_killable_display():
    """An X server of its own, with its own window manager, that a test can kill; DISPLAY
    points at it. The server's and the window manager's processes."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24",
                             "-nolisten", "tcp"], pass_fds=(write,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as numbers:
        number = numbers.readline().strip()
    if not number:
        xvfb.kill()
        raise AssertionError("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + number
    rc = Path(__file__).resolve().parents[2] / "scripts" / "desktop" / "openbox-rc.xml"
    wm = subprocess.Popen(["openbox", "--config-file", str(rc)],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The window manager names itself before it lists its clients: wmctrl fails until both.
    if not kit.wait_for(lambda: "window id" in kit.run(
            "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False).stdout
            and kit.run("wmctrl", "-l", check=False).returncode == 0):
        raise AssertionError("no window manager on the test's display")
    return xvfb, wm


class NotesLostDisplayTest(unittest.TestCase):
    """The X server goes away under the running app (as when it crashes): the app ends at once,
    and what was typed a moment before, a widget added a moment before and a reminder ticked a
    moment before are stored, whatever the user's logging rules let through."""

    RULES = (("no logging rules", None),
             ("plain warnings switched off", "default.warning=false"))

    def setUp(self):
        self.display = os.environ["DISPLAY"]
        self.xvfb = self.wm = self.sandbox = None

    def tearDown(self):
        self.stop_display()
        os.environ["DISPLAY"] = self.display

    def start_display(self, rules):
        """A display of its own, with its own window manager, that the test can kill; a fresh
        sandbox on it whose app runs under the logging rules."""
        self.stop_display()
        self.xvfb, self.wm = start_killable_display()
        self.sandbox = kit.AppSandbox()
        self.sandbox.env.pop("QT_LOGGING_RULES", None)
        if rules:
            self.sandbox.env["QT_LOGGING_RULES"] = rules
        kit.run("xdotool", "mousemove", "1500", "500")

    def stop_display(self):
        if self.sandbox:
            self.sandbox.close()
        for process in (self.wm, self.xvfb):
            if process and process.poll() is None:
                process.kill()
            if process:
                process.wait(timeout=10)
        self.xvfb = self.wm = self.sandbox = None

    def kill_display(self, app, rules):
        """Kills the X server under the app; the app's output once it has ended."""
        self.xvfb.kill()
        self.xvfb.wait(timeout=10)
        output, _ = app.communicate(timeout=30)
        # The rules still decide what is shown.
        if rules:
            self.assertNotIn("The X11 connection broke", output)
        else:
            self.assertIn("The X11 connection broke", output)
        return output

    def note(self):
        path = next((self.sandbox.root / "data").glob("**/Notes/" + NOTE_ID), None)
        return archived_string(records(path.read_bytes())[2]) if path else None

    def test_typing_and_a_new_widget_are_stored_when_the_display_goes(self):
        for name, rules in self.RULES:
            with self.subTest(name):
                self.start_display(rules)
                path = store_one_widget(self.sandbox,
                                        {"type": "notes", "size": "medium", "id": NOTE_ID})
                app = self.sandbox.start()
                notes = lambda: [line.split()[0] for line in widget_titles()
                                 if line.endswith("Sticky Notes — Tirvelle")]
                window = kit.wait_for(notes, timeout=20)
                self.assertTrue(window, widget_titles())
                x, y, w, h = settled(window[0])
                # A new widget: the list's own save would come 5 s later.
                kit.run("xdotool", "key", "alt+super+n")
                self.assertTrue(kit.wait_for(lambda: len(notes()) == 2, timeout=10),
                                widget_titles())
                kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h - 40), "click", "1")
                self.assertTrue(kit.focused(window[0]), "the note did not take the keyboard")
                # The server killed 0.3 s after the last key: the note's own save would come
                # 0.5 s after it, the list's 5 s after the add.
                kit.run("xdotool", "type", "--delay", "40", "last words")
                time.sleep(0.3)
                output = self.kill_display(app, rules)
                self.assertEqual(self.note(), "last words", output[-2000:])
                self.assertEqual([widget["type"] for widget in stored_list(path)],
                                 ["notes", "notes"], output[-2000:])

    def test_a_widget_still_sliding_in_is_stored_and_the_exit_is_clean_when_the_display_goes(self):
        # Killed the moment the added widget's window is listed, while it still slides in from
        # the corner (0.4 s): the app ends with 1, never a signal, and the list holds it.
        self.start_display(None)
        path = store_one_widget(self.sandbox, {"type": "notes", "size": "medium", "id": NOTE_ID})
        app = self.sandbox.start()
        notes = lambda: [line.split()[0] for line in widget_titles()
                         if line.endswith("Sticky Notes — Tirvelle")]
        window = kit.wait_for(notes, timeout=20)
        self.assertTrue(window, widget_titles())
        self.assertTrue(settled(window[0]))
        kit.run("xdotool", "key", "alt+super+n")
        self.assertTrue(kit.wait_for(lambda: len(notes()) == 2, timeout=10, interval=0.002),
                        widget_titles())
        added = next(each for each in notes() if each != window[0])
        # Killed once it has taken its first step.
        mapped = geometry(added)
        kit.wait_for(lambda: geometry(added) != mapped, timeout=0.4, interval=0.002)
        output = self.kill_display(app, None)
        self.assertEqual(app.returncode, 1, output[-2000:])
        self.assertEqual([widget["type"] for widget in stored_list(path)], ["notes", "notes"],
                         output[-2000:])

    def test_a_reminder_ticked_a_moment_before_is_stored_when_the_display_goes(self):
        # Here: test_full_disk imports this module.
        from test_full_disk import TASK, dark_pixels
        for name, rules in self.RULES:
            with self.subTest(name):
                self.start_display(rules)
                tasks = self.sandbox.root / "data" / "tasks" / "chores"
                tasks.mkdir(parents=True)
                task = tasks / "task-1.ics"
                task.write_bytes(TASK)
                path = store_one_widget(self.sandbox, {"type": "reminders", "size": "medium",
                                                       "calendarIdentifier": str(tasks)})
                store = json.loads(path.read_text())
                store["values"]["remindersAccess"] = {"type": "integer", "value": 3}
                path.write_text(json.dumps(store))
                app = self.sandbox.start()
                window = kit.wait_for(lambda: [line.split()[0] for line in widget_titles()
                                               if line.endswith("Reminders — Tirvelle")],
                                      timeout=20)
                self.assertTrue(window, widget_titles())
                x, y, w, h = settled(window[0])
                box = (x + 16, y + 68, 22, 22)
                self.assertTrue(kit.wait_for(lambda: dark_pixels(kit.screen_pixels(*box)) > 10,
                                             timeout=20), "the task's check box is not drawn")
                drawn = kit.screen_pixels(*box)
                kit.run("xdotool", "mousemove", str(box[0] + 11), str(box[1] + 11), "click", "1")
                # The blue check shows; the change is written 3 s after the tick.
                self.assertTrue(kit.wait_for(lambda: kit.screen_pixels(*box) != drawn,
                                             timeout=10), "the tick is not shown")
                time.sleep(0.5)
                output = self.kill_display(app, rules)
                self.assertIn(b"STATUS:COMPLETED", task.read_bytes(), output[-2000:])


class NotesSampleTest(unittest.TestCase):
    """A widget stored with an empty "id" (the kind's sample, as the desktop benchmark stores
    it) shows the sample note and writes nothing; what the user types into it becomes its note."""

    def setUp(self):
        self.sandbox = kit.AppSandbox()
        kit.run("xdotool", "mousemove", "2500", "500")
        self.path = store_one_widget(self.sandbox, {"type": "notes", "size": "medium", "id": ""})

    def tearDown(self):
        self.sandbox.close()

    def notes(self):
        """The note files' names and their stored titles and texts."""
        found = {path.name: records(path.read_bytes())
                 for path in (self.sandbox.root / "data").glob("**/Notes/*")}
        return {name: (fields[1].decode(), archived_string(fields[2]))
                for name, fields in found.items()}

    def stored_id(self):
        return stored_list(self.path)[0].get("id")

    def start(self):
        app = self.sandbox.start()
        window = kit.wait_for(lambda: [line.split()[0] for line in widget_titles()
                                       if line.endswith("Sticky Notes — Tirvelle")], timeout=20)
        self.assertTrue(window, widget_titles())
        return app, window[0], settled(window[0])

    def quit(self, app):
        app.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(timeout=15), 0)

    def test_typing_into_the_sample_note_keeps_it_as_the_widgets_note(self):
        app, window, (x, y, w, h) = self.start()
        # The sample's first line, dark on the widget's colour, is drawn.
        self.assertTrue(kit.wait_for(lambda: colours_in(x, y, w, h) > 20, timeout=10))
        self.assertEqual(self.notes(), {})
        # Into the sample's text, the caret at its end.
        kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
        self.assertTrue(kit.focused(window), "the note did not take the keyboard")
        kit.run("xdotool", "key", "ctrl+End")
        kit.run("xdotool", "type", "--delay", "40", "Call Ann")
        # The quit a moment after the last key, before the note's own save is due.
        time.sleep(0.1)
        self.quit(app)
        notes = self.notes()
        self.assertTrue(notes, "what was typed into the sample note was never written")
        (name, (title, text)), = notes.items()
        self.assertEqual(title, "Here’s a sticky note")
        self.assertTrue(text.endswith("Call Ann"), text)
        # The widget's stored id names that note.
        self.assertEqual(self.stored_id(), name)

        # After a restart the widget shows that note: typing goes on after it.
        app, window, (x, y, w, h) = self.start()
        kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
        self.assertTrue(kit.focused(window), "the note did not take the keyboard")
        kit.run("xdotool", "key", "ctrl+End")
        kit.run("xdotool", "type", "--delay", "40", " back")
        self.assertTrue(kit.wait_for(lambda: self.notes().get(name, ("", ""))[1].endswith(
            "Call Ann back"), timeout=10), self.notes())
        self.assertEqual(list(self.notes()), [name])
        self.quit(app)


def colours_in(x, y, w, h):
    data = kit.screen_pixels(x, y, w, h)
    return len({data[i:i + 3] for i in range(0, len(data) - 2, 3)})


class NotesStylePanelTest(unittest.TestCase):
    """The style panel over a selection, with real clicks, and what the note file holds after
    a restart."""

    # The panel's four style buttons along its top.
    BUTTONS = {"bold": (28, 19), "italic": (53, 19), "underline": (78, 19), "strike": (103, 19)}
    LINES = ["Groceries", "bold", "italic", "underline", "strike", "big", "heading",
             "subheading", "code", "bullet", "dash", "number", "task"]

    def setUp(self):
        self.sandbox = kit.AppSandbox()
        kit.run("xdotool", "mousemove", "2500", "500")
        path = store_one_widget(self.sandbox, {"type": "notes", "size": "large", "id": NOTE_ID})
        store = json.loads(path.read_text())
        widgets = json.loads(store["values"]["kUserdefaultsWidgets"]["value"])
        # In the bottom row, where the style panel opens above its button.
        widgets[0]["positions"][0]["origin"] = {"x": 375.4, "y": 20}
        store["values"]["kUserdefaultsWidgets"]["value"] = json.dumps(widgets)
        path.write_text(json.dumps(store))

    def tearDown(self):
        self.sandbox.close()

    def note_archive(self):
        path = next((self.sandbox.root / "data").glob("**/Notes/" + NOTE_ID), None)
        return records(path.read_bytes())[2] if path else None

    def start(self):
        app = self.sandbox.start()
        window = kit.wait_for(lambda: [line.split()[0] for line in widget_titles()
                                       if line.endswith("Sticky Notes — Tirvelle")], timeout=20)
        self.assertTrue(window, widget_titles())
        self.window = window[0]
        return app, settled(window[0])

    def panel(self, app):
        """The style panel's geometry while it is shown."""
        found = [(kit.ask("xdotool", "getwindowname", wid) or "").strip() == "Tirvelle"
                 and geometry(hex(int(wid))) for wid in kit.app_windows(app.pid)]
        found = [g for g in found if g and g[2] == 150]
        return found[0] if found else None

    def choose(self, app, style_button, offset):
        """Opens the style panel from its button and clicks the point of it at `offset`."""
        kit.run("xdotool", "mousemove", *map(str, style_button), "click", "1")
        px, py, _, ph = kit.wait_for(lambda: self.panel(app), timeout=5) or self.fail("no panel")
        self.assertLess(py + ph, style_button[1], "the panel is not above its button")
        kit.run("xdotool", "mousemove", str(px + offset[0]), str(py + offset[1]), "click", "1")
        self.assertTrue(kit.wait_for(lambda: not self.panel(app), timeout=5), "the panel stayed")

    def quit(self, app):
        app.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(timeout=15), 0)

    def test_styles_and_paragraph_types_from_the_panel_survive_a_restart(self):
        app, (x, y, w, h) = self.start()
        kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h - 60), "click", "1")
        self.assertTrue(kit.focused(self.window), "the note did not take the keyboard")
        for index, line in enumerate(self.LINES):
            if index:
                kit.run("xdotool", "key", "Return")
            kit.run("xdotool", "type", "--delay", "20", line)
        self.assertTrue(kit.wait_for(self.note_archive, timeout=10), "the note was never written")
        # The toolbar under the text, shown while the pointer is over the widget.
        style_button = (x + 10 + 12, y + h - 2 - 13)
        todo_button = (x + 10 + 25 + 5 + 12, y + h - 2 - 13)

        def select_line(index):
            # Back into the text (below the last line), then the line by the keyboard.
            kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h - 60), "click", "1")
            self.assertTrue(kit.focused(self.window), "the keyboard did not come back to the note")
            kit.run("xdotool", "key", "ctrl+Home", *(["Down"] * index), "Home", "shift+End")

        # The panel's four style buttons along its top, then one row per paragraph type.
        buttons = self.BUTTONS
        rows = ["Title", "Heading", "Subheading", "Body", "Monospaced", "bullet", "dash", "number"]
        choices = [(1, buttons["bold"]), (2, buttons["italic"]), (3, buttons["underline"]),
                   (4, buttons["strike"]), (0, "Body"), (5, "Title"), (6, "Heading"),
                   (7, "Subheading"), (8, "Monospaced"), (9, "bullet"), (10, "dash"),
                   (11, "number")]
        for line, choice in choices:
            select_line(line)
            offset = choice if isinstance(choice, tuple) else (60, 58 + 24 * rows.index(choice))
            self.choose(app, style_button, offset)
        select_line(12)
        kit.run("xdotool", "mousemove", *map(str, todo_button), "click", "1")
        self.assertTrue(kit.wait_for(lambda: self.styled(self.LINES) is None, timeout=10),
                        self.styled(self.LINES))
        self.quit(app)

        # After a restart the note is read back with its styles and written again with them.
        app, (x, y, w, h) = self.start()
        kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h - 60), "click", "1")
        self.assertTrue(kit.focused(self.window), "the note did not take the keyboard")
        kit.run("xdotool", "key", "ctrl+End")
        kit.run("xdotool", "type", "!")
        lines = self.LINES[:-1] + [self.LINES[-1] + "!"]
        self.assertTrue(kit.wait_for(lambda: self.styled(lines) is None, timeout=10),
                        self.styled(lines))
        self.quit(app)
        self.assertIsNone(self.styled(lines))

    def test_a_style_chosen_at_the_caret_goes_to_what_is_typed_next(self):
        app, (x, y, w, h) = self.start()
        kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h - 60), "click", "1")
        self.assertTrue(kit.focused(self.window), "the note did not take the keyboard")
        # The caret inside a body line, between "a" and "b".
        kit.run("xdotool", "type", "--delay", "20", "Title")
        kit.run("xdotool", "key", "Return")
        kit.run("xdotool", "type", "--delay", "20", "ab")
        kit.run("xdotool", "key", "Left")

        def body():
            archive = self.note_archive()
            found = paragraphs(archive) if archive else []
            return found[1] if len(found) > 1 else (None, None)

        self.assertTrue(kit.wait_for(lambda: body()[0] == "ab", timeout=10), body())
        style_button = (x + 10 + 12, y + h - 2 - 13)
        bold = lambda a: "Bold" in a.get("NSFont", {}).get("NSName", "")
        # Bold on: the keyboard is back in the note at once, and what it types is bold; Bold
        # again: what comes next is plain.
        for typed, expected, styles in (("xyz", "axyzb", "-+++-"), ("w", "axyzwb", "-+++--")):
            self.choose(app, style_button, self.BUTTONS["bold"])
            self.assertTrue(kit.focused(self.window), "the keyboard did not come back to the note")
            kit.run("xdotool", "type", "--delay", "20", typed)
            self.assertTrue(kit.wait_for(lambda: body()[0] == expected, timeout=10), body())
            line, attributes = body()
            self.assertEqual("".join("+" if bold(a) else "-" for a in attributes), styles)
        # The to-do button keeps the keyboard in the text too.
        kit.run("xdotool", "mousemove", str(x + 10 + 25 + 5 + 12), str(y + h - 2 - 13),
                "click", "1")
        kit.run("xdotool", "type", "v")
        self.assertTrue(kit.wait_for(lambda: body()[0] == "\ufffcaxyzwvb", timeout=10), body())
        self.quit(app)

    def test_after_a_restart_typing_at_the_end_of_the_last_line_is_in_its_style(self):
        app, (x, y, w, h) = self.start()
        kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h - 60), "click", "1")
        self.assertTrue(kit.focused(self.window), "the note did not take the keyboard")
        kit.run("xdotool", "type", "--delay", "20", "Groceries")
        kit.run("xdotool", "key", "Return")
        kit.run("xdotool", "type", "--delay", "20", "milk and eggs")

        def lines():
            archive = self.note_archive()
            return paragraphs(archive) if archive else []

        self.assertTrue(kit.wait_for(lambda: [t for t, _ in lines()] == ["Groceries", "milk and eggs"],
                                     timeout=10), lines())
        self.quit(app)

        # The note is loaded with the caret in its title. A click right of the last line's text,
        # on that line (the text begins 20 px under the strip; the title line is about 25 high).
        app, (x, y, w, h) = self.start()
        kit.run("xdotool", "mousemove", str(x + w - 40), str(y + STRIP + 20 + 25 + 10), "click", "1")
        self.assertTrue(kit.focused(self.window), "the note did not take the keyboard")
        kit.run("xdotool", "type", "--delay", "20", " bread")
        self.assertTrue(kit.wait_for(lambda: [t for t, _ in lines()] ==
                                     ["Groceries", "milk and eggs bread"], timeout=10), lines())
        font = lambda a: a.get("NSFont", {})
        (_, title), (_, body) = lines()
        self.assertTrue(all(a.get("NamedStyle") == "Title" and font(a)["NSSize"] == 20
                            for a in title), title[:1])
        self.assertEqual([(a.get("NamedStyle"), font(a)["NSSize"], "Bold" in font(a)["NSName"])
                          for a in body[-len(" bread"):]], [("Body", 13, False)] * len(" bread"))
        self.quit(app)

    def styled(self, lines):
        """None when the note file holds `lines` with the styles chosen above, else what
        differs."""
        archive = self.note_archive()
        if archive is None:
            return "no note file"
        found = paragraphs(archive)
        texts = [line.replace("\ufffc", "") for line, _ in found]
        if texts != lines:
            return texts
        problems = []

        def expect(index, what, test):
            line, attributes = found[index]
            text = [a for c, a in zip(line, attributes) if c != "\ufffc"]
            if not text or not all(test(a) for a in text):
                problems.append((lines[index], what, text[:1]))

        font = lambda a: a.get("NSFont", {})
        expect(0, "body", lambda a: a.get("NamedStyle") == "Body" and font(a)["NSSize"] == 13)
        expect(1, "bold", lambda a: "Bold" in font(a)["NSName"])
        expect(2, "italic", lambda a: "Italic" in font(a)["NSName"])
        expect(3, "underline", lambda a: a.get("NSUnderline") == 1)
        expect(4, "strikethrough", lambda a: a.get("NSStrikethrough") == 1)
        for index, style, size in ((5, "Title", 20), (6, "Heading", 16), (7, "Subheading", 13)):
            expect(index, style, lambda a, style=style, size=size: a.get("NamedStyle") == style
                   and "Bold" in font(a)["NSName"] and font(a)["NSSize"] == size)
        expect(8, "monospaced", lambda a: "Monospaced" in font(a)["NSName"])
        # Lists begin with their marker, an attachment.
        for index, marker in ((9, "\u2022"), (10, "\u2013"), (11, "1."), (12, "TodoAttachmentCell")):
            line, attributes = found[index]
            cell = json.dumps(attributes[0].get("NSAttachment") if attributes else None,
                              ensure_ascii=False, default=str)
            if not line.startswith("\ufffc") or marker not in cell:
                problems.append((lines[index], marker, cell[:300]))
        return problems or None


if __name__ == "__main__":
    unittest.main()
