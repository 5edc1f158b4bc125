"""The reminders widget in the real app: new reminders typed one after another, each ended with
Return, with real keys. What is written is read back with todoman."""

import json
import os
import subprocess
import unittest

import desktopkit as kit
from test_emoji import settled, store_one_widget, widget_titles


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
        self.sandbox.close()

    def todos(self):
        """The titles todoman lists, sorted."""
        listed = subprocess.run(["todoman", "--porcelain", "list"], env=self.sandbox.env,
                                capture_output=True, text=True, check=True)
        return sorted(todo["summary"] for todo in json.loads(listed.stdout))

    def test_reminders_typed_one_after_another_are_each_written(self):
        app = self.sandbox.start()
        window = kit.wait_for(lambda: [line.split()[0] for line in widget_titles()
                                       if line.endswith("Reminders — Tirvelle")], timeout=20)
        self.assertTrue(window, widget_titles())
        x, y, w, h = settled(window[0])
        # The new-reminder row slides in under the (empty) list while the pointer is over the
        # widget: the first click that lands in it gives it the keyboard.
        kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2))
        field = (x + 16 + 28 + 60, y + 20 + 16 + 26 + 6 + 4 + 11)
        before = kit.window_pixels(window[0])
        kit.redrawn(window[0], before)
        kit.run("xdotool", "mousemove", *map(str, field), "click", "1")
        self.assertTrue(kit.focused(window[0]), "the widget did not take the keyboard")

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


if __name__ == "__main__":
    unittest.main()
