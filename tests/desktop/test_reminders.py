"""The reminders widget in the real app: new reminders typed one after another, each ended with
Return, with real keys. What is written is read back with todoman; in a large widget the
new-reminder field stays in view as they are added."""

import json
import os
import subprocess
import unittest

import desktopkit as kit
from test_emoji import settled, store_one_widget, widget_titles
from test_full_disk import red_pixels


# A widget window's strip for its hover overlay, above the card.
STRIP = 20


class RemindersDesktopTest(unittest.TestCase):
    def setUp(self):
        self.sandbox = kit.AppSandbox()
        kit.run("xdotool", "mousemove", "2500", "500")
        self.tasks = self.sandbox.root / "data" / "tasks"
        (self.tasks / "chores").mkdir(parents=True)
        todoman = self.sandbox.root / "config" / "todoman"
        todoman.mkdir(parents=True)
        (todoman / "config.py").write_text(
            f'path = "{self.tasks}/*"\ndate_format = "%Y-%m-%d"\ntime_format = "%H:%M"\n'
            'default_list = "chores"\ndefault_due = 0\n')
        path = store_one_widget(self.sandbox, {"type": "reminders", "size": "medium"})
        store = json.loads(path.read_text())
        store["values"]["remindersAccess"] = {"type": "integer", "value": 3}
        path.write_text(json.dumps(store))

    def tearDown(self):
        # A tasks folder of its own file system goes before the folders it stands in.
        subprocess.run(["umount", "-l", str(self.tasks)], check=False, capture_output=True)
        self.sandbox.close()

    def make_large(self):
        """The stored widget made large: room for nine rows."""
        path = next((self.sandbox.root / "config" / "tirvelle").glob("*.json"))
        store = json.loads(path.read_text())
        widgets = json.loads(store["values"]["kUserdefaultsWidgets"]["value"])
        widgets[0]["size"] = "large"
        store["values"]["kUserdefaultsWidgets"]["value"] = json.dumps(widgets)
        path.write_text(json.dumps(store))

    def start_with_the_field_focused(self):
        """Starts the app and clicks into the new-reminder row with the real pointer: it slides
        in under the list while the pointer is over the widget. Gives the app and the window."""
        app = self.sandbox.start()
        window = kit.wait_for(lambda: [line.split()[0] for line in widget_titles()
                                       if line.endswith("Reminders — Tirvelle")], timeout=20)
        self.assertTrue(window, widget_titles())
        window = window[0]
        x, y, w, h = settled(window)
        kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2))
        field = (x + 16 + 28 + 60, y + 20 + 16 + 26 + 6 + 4 + 11)
        kit.redrawn(window, kit.window_pixels(window))
        kit.run("xdotool", "mousemove", *map(str, field), "click", "1")
        self.assertTrue(kit.focused(window), "the widget did not take the keyboard")
        return app, window

    def todos(self):
        """The titles todoman lists, sorted."""
        listed = subprocess.run(["todoman", "--porcelain", "list"], env=self.sandbox.env,
                                capture_output=True, text=True, check=True)
        return sorted(todo["summary"] for todo in json.loads(listed.stdout))

    def listed(self, config):
        """(list, title) of each reminder todoman lists with that config, sorted."""
        run = subprocess.run(["todoman", "--config", str(config), "--porcelain", "list"],
                             env=self.sandbox.env, capture_output=True, text=True)
        if run.returncode != 0:
            return f"todoman failed ({run.returncode}): {run.stderr}"
        return sorted((todo["list"], todo["summary"]) for todo in json.loads(run.stdout))

    def test_reminders_typed_one_after_another_are_each_written(self):
        app, _ = self.start_with_the_field_focused()

        # Return, then at once the next one: no click in between.
        kit.run("xdotool", "type", "--delay", "30", "Buy milk")
        kit.run("xdotool", "key", "Return")
        kit.run("xdotool", "type", "--delay", "30", "Call plumber")
        kit.run("xdotool", "key", "Return")
        expected = ["Buy milk", "Call plumber"]
        self.assertTrue(kit.wait_for(lambda: self.todos() == expected, timeout=15),
                        self.todos())
        files = sorted(p.name for p in (self.tasks / "chores").iterdir())
        self.assertEqual(len(files), 2, files)
        self.assertTrue(all(name.endswith(".ics") for name in files), files)

        # And a third after the list has reloaded with both.
        kit.run("xdotool", "type", "--delay", "30", "Water plants")
        kit.run("xdotool", "key", "Return")
        expected.append("Water plants")
        self.assertTrue(kit.wait_for(lambda: self.todos() == sorted(expected), timeout=15),
                        self.todos())
        app.terminate()
        self.assertEqual(app.wait(timeout=15), 0)

    def test_reminders_typed_with_no_list_go_to_a_list_made_for_them(self):
        (self.tasks / "chores").rmdir()
        config = self.sandbox.root / "config" / "todoman" / "lists.py"
        config.write_text(f'path = "{self.tasks}/*"\ndate_format = "%Y-%m-%d"\n'
                          'time_format = "%H:%M"\n')
        app, _ = self.start_with_the_field_focused()

        kit.run("xdotool", "type", "--delay", "30", "Buy milk")
        kit.run("xdotool", "key", "Return")
        kit.run("xdotool", "type", "--delay", "30", "Call the bank")
        kit.run("xdotool", "key", "Return")

        expected = [("Reminders", "Buy milk"), ("Reminders", "Call the bank")]
        self.assertTrue(kit.wait_for(lambda: self.listed(config) == expected, timeout=15),
                        self.listed(config))
        self.assertEqual(sorted(p.name for p in self.tasks.iterdir()), ["reminders"])
        app.terminate()
        self.assertEqual(app.wait(timeout=15), 0)

    @unittest.skipUnless(os.geteuid() == 0, "mounting a tmpfs takes root")
    def test_reminders_that_cannot_be_stored_stay_two_and_are_stored_when_tried_again(self):
        # No list, and none can be made: the tasks folder is a read-only file system.
        (self.tasks / "chores").rmdir()
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", str(self.tasks)],
                       check=True)
        subprocess.run(["mount", "-o", "remount,ro", str(self.tasks)], check=True)
        config = self.sandbox.root / "config" / "todoman" / "lists.py"
        config.write_text(f'path = "{self.tasks}/*"\ndate_format = "%Y-%m-%d"\n'
                          'time_format = "%H:%M"\n')
        self.make_large()
        app, window = self.start_with_the_field_focused()

        def red():
            return red_pixels(kit.window_pixels(window) or b"")

        # Each failure shows, a red line of its own, before the next title is typed.
        shown = 0
        for title in ("Buy milk", "Call the bank"):
            kit.run("xdotool", "type", "--delay", "30", title)
            kit.run("xdotool", "key", "Return")
            least = shown * 3 // 2 + 50
            self.assertTrue(kit.wait_for(lambda: red() >= least, timeout=15),
                            f"no failure for {title!r} shows apart ({shown} red pixels before, "
                            f"{red()} now)")
            shown = kit.wait_still(red)
        self.assertEqual(list(self.tasks.iterdir()), [])

        # Writable again: "Try again" at the right end of the first held line, under the
        # header, each time (the other one moves up).
        subprocess.run(["mount", "-o", "remount,rw", str(self.tasks)], check=True)
        x, y, w, h = settled(window)
        retry = (x + w - 16 - 20, y + STRIP + 16 + 26 + 6 + 10)
        for stored in (1, 2):
            kit.run("xdotool", "mousemove", *map(str, retry), "click", "1")
            self.assertTrue(kit.wait_for(lambda: len(self.listed(config)) == stored, timeout=15),
                            self.listed(config))
        self.assertEqual(self.listed(config),
                         [("Reminders", "Buy milk"), ("Reminders", "Call the bank")])
        app.terminate()
        self.assertEqual(app.wait(timeout=15), 0)

    def test_what_todoman_changes_in_the_list_made_for_them_shows(self):
        # A new home: the tasks folder is made by the first reminder typed.
        (self.tasks / "chores").rmdir()
        self.tasks.rmdir()
        config = self.sandbox.root / "config" / "todoman" / "lists.py"
        config.write_text(f'path = "{self.tasks}/*"\ndate_format = "%Y-%m-%d"\n'
                          'time_format = "%H:%M"\ndefault_due = 0\n')

        def todoman(*args):
            return subprocess.run(["todoman", "--config", str(config), *args],
                                  env=self.sandbox.env, capture_output=True, text=True,
                                  check=True).stdout

        def listed():
            return {todo["summary"]: todo["id"] for todo in
                    json.loads(todoman("--porcelain", "list"))}

        app, window = self.start_with_the_field_focused()
        kit.run("xdotool", "type", "--delay", "30", "Buy milk")
        kit.run("xdotool", "key", "Return")
        kit.run("xdotool", "type", "--delay", "30", "Call the bank")
        kit.run("xdotool", "key", "Return")
        self.assertTrue(kit.wait_for(lambda: sorted(listed()) == ["Buy milk", "Call the bank"],
                                     timeout=15), listed())
        # The pointer off the widget: its new-reminder row folds away, and the card holds still.
        x, y, w, h = settled(window)
        kit.run("xdotool", "mousemove", str(x + w + 40), str(y + h // 2))
        card = (x, y + STRIP, w, h - STRIP)
        typed = kit.wait_still(lambda: reminder_rows(card, 2))
        self.assertTrue(typed, "the two typed reminders are not shown")

        # The reminders as sorted: the one todoman adds comes first.
        todoman("new", "-l", "Reminders", "Added by todoman")
        added = kit.wait_for(lambda: kit.wait_still(lambda: reminder_rows(card, 3)), timeout=10)
        self.assertTrue(added, "todoman's new reminder is not shown")
        self.assertEqual(added[1:], typed, "the typed reminders changed")
        todoman("done", str(listed()["Buy milk"]))
        ticked = kit.wait_for(lambda: kit.wait_still(lambda: reminder_rows(card, 2)), timeout=10)
        self.assertTrue(ticked, "the reminder todoman ticked off is still shown")
        self.assertEqual(ticked, [added[0], added[2]])
        app.terminate()
        self.assertEqual(app.wait(timeout=15), 0)

    def test_the_new_reminder_field_stays_in_view_as_reminders_are_added(self):
        # A large widget: room for about nine rows.
        self.make_large()
        app, window = self.start_with_the_field_focused()
        x, y, w, h = settled(window)

        titles = ["Reminder %02d" % number for number in range(1, 13)]
        for title in titles:
            kit.run("xdotool", "type", "--delay", "30", title)
            kit.run("xdotool", "key", "Return")
            # Each one stored before the next, as a user who watches it land.
            self.assertTrue(kit.wait_for(lambda: title in self.todos(), timeout=15),
                            self.todos())
        self.assertEqual(self.todos(), titles)

        # What is typed now shows inside the card, under the window's strip: the field is in
        # view. (The strip may stand above the screen's edge.)
        hidden = max(0, -y)
        shown = (x, y + hidden, w, h - hidden)
        before = kit.settled_pixels(*shown)
        self.assertTrue(before, "the widget did not settle")
        kit.run("xdotool", "type", "--delay", "30", "WWWW")
        changed = kit.wait_for(lambda: changed_box(before, kit.screen_pixels(*shown), w, 20),
                               timeout=10)
        self.assertTrue(changed, "the typed text does not show in the widget")
        left, top, right, bottom = changed
        top, bottom = top + hidden, bottom + hidden
        self.assertTrue(16 <= left and right < w - 16 and STRIP + 16 <= top
                        and bottom < h - 16,
                        f"the field's text at {(left, top, right, bottom)} is not inside the "
                        f"card of the {w}x{h} window")
        app.terminate()
        self.assertEqual(app.wait(timeout=15), 0)


def reminder_rows(card, count):
    """The pictures of the titles of the reminder rows shown in the card (x, y, w, h) when there
    are `count`, else None: found by their round check boxes, dark in the column at the card's
    left under its header."""
    x, y, w, h = card
    top, left, right = 48, 16, 16 + 22
    data = kit.screen_pixels(x, y, w, h)

    def dark(row, first, last):
        return any(max(data[i:i + 3]) < 140
                   for i in range((row * w + first) * 3, (row * w + last) * 3, 3))
    boxes = []
    for row in range(top, h - 16):
        if dark(row, left, right):
            if boxes and boxes[-1][1] == row - 1:
                boxes[-1][1] = row
            else:
                boxes.append([row, row])
    if len(boxes) != count:
        return None
    # Each title beside its box, as bytes of its rows.
    return [b"".join(data[(row * w + right + 6) * 3:(row * w + w - 16) * 3]
                     for row in range(first, last + 1)) for first, last in boxes]


def changed_box(before, after, width, least):
    """The box (left, top, right, bottom) of the pixels that differ, when it is at least
    `least` pixels wide (typed text rather than a caret's blink); else None."""
    changed = [i // 3 for i in range(0, min(len(before), len(after)), 3)
               if before[i:i + 3] != after[i:i + 3]]
    if not changed:
        return None
    xs = [i % width for i in changed]
    ys = [i // width for i in changed]
    box = (min(xs), min(ys), max(xs), max(ys))
    return box if box[2] - box[0] + 1 >= least else None


if __name__ == "__main__":
    unittest.main()
