"""The apps widget in real windows of widget-host's kind mode: a click starts a fixture
application (its arguments as its entry quotes them, single quotes and backslashes read as the
desktop's own launcher reads them), a hostile entry starts nothing, and a drag
made with xdotool reorders the grid; the grid's rows and padding at every size."""

import json
import math
import os
import time
import unittest
from pathlib import Path

import desktopkit as kit

WRITER = ("/usr/bin/python3 -c \"import sys, json, os; "
          "open(sys.argv[1] + '.part', 'w').write(json.dumps(sys.argv[2:])); "
          "os.rename(sys.argv[1] + '.part', sys.argv[1])\"")

SIZES = {"small": 59, "medium": 59, "large": 74, "xLarge": 74, "xLandscapeLarge": 74}


class AppsDesktopTest(unittest.TestCase):
    def setUp(self):
        self.sandbox = kit.AppSandbox()
        self.work = self.sandbox.root / "work"
        self.work.mkdir()
        (self.work / "victim").write_text("keep me")
        apps = Path(self.sandbox.env["XDG_DATA_HOME"]) / "applications"
        apps.mkdir(parents=True)
        ids = []
        for number in range(1, 6):
            marker = self.work / ("marker-%d" % number)
            (apps / ("app%d.desktop" % number)).write_text(
                "[Desktop Entry]\nType=Application\nName=App %d\nPath=%s\n"
                "Exec=%s %s %%f %%c \"with spaces\" \"say \\\\\"hi\\\\\"\" %%U\n"
                % (number, self.work, WRITER, marker))
            ids.append("app%d.desktop" % number)
        (apps / "hostile.desktop").write_text(
            "[Desktop Entry]\nType=Application\nName=Hostile\nPath=%s\n"
            "Exec=touch hostile-marker; rm victim `rm victim`\n" % self.work)
        ids.append("hostile.desktop")
        self.ids = ids
        self.components = json.dumps({"apps": [{"path": path} for path in ids]})
        self.hosts = []

    def tearDown(self):
        for host in self.hosts:
            host.close()
        self.sandbox.close()

    def show(self, size):
        """One size of the widget (both appearances) in widget-host."""
        self.host = kit.KindHost(self.sandbox, "apps", "--size", size,
                                 "--components", self.components)
        self.hosts.append(self.host)
        ready = kit.wait_for(lambda: (size, "cell%dButton" % (len(self.ids) - 1)) in self.host.buttons
                             or (size == "small" and (size, "cell0Button") in self.host.buttons),
                             timeout=60)
        self.assertTrue(ready, "widget-host did not report the apps grid")
        self.assertTrue(self.host.placed(), "widget-host's windows did not settle")

    def test_rows_and_padding_at_every_size(self):
        for size, side in SIZES.items():
            self.show(size)
            for prefix in ("", "dark-"):
                text = self.host.text(prefix + size, "gridLayout")
                height, rows, padding = (float(value) for value in text.split(" "))
                expected_rows = math.trunc((height - 32) / side)
                self.assertEqual(rows, expected_rows, size)
                self.assertAlmostEqual(padding, min(25, (height - expected_rows * side) * 0.5),
                                       msg=size)
                # The first icon's row starts below the padding.
                top = self.host.buttons[(prefix + size, "cell0Button")][1] - side / 2
                self.assertGreater(top, 0)

    def test_a_click_starts_the_application(self):
        self.show("medium")
        self.host.click("medium", "cell1Button")
        marker = self.work / "marker-2"
        self.assertTrue(kit.wait_for(marker.exists, timeout=15), "the application did not start")
        self.assertEqual(json.loads(marker.read_text()), ["App 2", "with spaces", "say \"hi\""])
        # A click is no drag: the order stays.
        self.assertEqual(self.host.text("medium", "storedOrder"), ",".join(self.ids))

    def test_a_hostile_entry_starts_nothing(self):
        self.show("medium")
        self.host.click("medium", "cell5Button")
        # Launches are started in turn: once the next one ran, the hostile one had its chance.
        self.host.click("medium", "cell0Button")
        self.assertTrue(kit.wait_for((self.work / "marker-1").exists, timeout=15))
        self.assertTrue((self.work / "victim").exists())
        self.assertEqual(sorted(p.name for p in self.work.iterdir()), ["marker-1", "victim"])

    def test_a_failed_start_is_told(self):
        # Home, through an opener that finds nothing to open folders (as on a desktop without a
        # file manager), and an entry that runs in a terminal where none is installed.
        bin_folder = self.sandbox.root / "bin"
        bin_folder.mkdir()
        opener = bin_folder / "xdg-open"
        opener.write_text("#!/bin/sh\nexit 3\n")
        opener.chmod(0o755)
        (bin_folder / "true").symlink_to("/bin/true")
        # Nothing else on the path: no terminal either, whatever this machine has.
        self.sandbox.env["PATH"] = str(bin_folder)
        apps = Path(self.sandbox.env["XDG_DATA_HOME"]) / "applications"
        (apps / "console.desktop").write_text(
            "[Desktop Entry]\nType=Application\nName=Console\nTerminal=true\nExec=true\n")
        self.ids = ["~", "console.desktop"]
        self.components = json.dumps({"apps": [{"path": path} for path in self.ids]})
        self.show("medium")
        self.host.click("medium", "cell0Button")
        self.host.wait_text("medium", "launchFailure",
                            "No file manager could open the home folder", timeout=15)
        self.host.click("medium", "cell1Button")
        self.host.wait_text("medium", "launchFailure",
                            "Console needs a terminal, and none is installed", timeout=15)
        # Told where it was started only.
        self.assertFalse(self.host.text("dark-medium", "launchFailure"))

    def test_quoted_commands_start(self):
        # Quoting as the desktop's own launcher reads it: single quotes, and a backslash kept
        # before an ordinary character inside double quotes (a program in a folder "a\b").
        folder = self.work / "a\\b"
        folder.mkdir()
        say = folder / "say"
        say.write_text("#!/bin/sh\necho \"$1\" > \"$2.part\" && mv \"$2.part\" \"$2\"\n")
        say.chmod(0o755)
        escaped = str(say).replace("\\", "\\\\")
        cases = [("single-quoted.desktop",
                  "sh -c 'echo hi > single.part && mv single.part single'", "single"),
                 ("backslash.desktop", '"%s" hi backslash' % escaped, "backslash")]
        apps = Path(self.sandbox.env["XDG_DATA_HOME"]) / "applications"
        for entry, command, _ in cases:
            (apps / entry).write_text(
                "[Desktop Entry]\nType=Application\nName=%s\nPath=%s\nExec=%s\n"
                % (entry, self.work, command))
        self.ids = [entry for entry, _, _ in cases]
        self.components = json.dumps({"apps": [{"path": path} for path in self.ids]})
        self.show("medium")
        for position, (entry, _, made) in enumerate(cases):
            with self.subTest(entry):
                self.host.click("medium", "cell%dButton" % position)
                made = self.work / made
                self.assertTrue(kit.wait_for(made.exists, timeout=15),
                                "%s did not start: %r" % (
                                    entry, self.host.text("medium", "launchFailure")))
                self.assertEqual(made.read_text(), "hi\n")

    def drag(self, view, start, end):
        x0, y0 = self.host.buttons[(view, "cell%dButton" % start)]
        x1, y1 = self.host.buttons[(view, "cell%dButton" % end)]
        kit.run("xdotool", "mousemove", str(x0), str(y0), "mousedown", "1")
        steps = 12
        for step in range(1, steps + 1):
            kit.run("xdotool", "mousemove", str(round(x0 + (x1 - x0) * step / steps)),
                    str(round(y0 + (y1 - y0) * step / steps)))
            time.sleep(0.03)
        time.sleep(0.2)
        kit.run("xdotool", "mouseup", "1")

    def test_dragging_reorders(self):
        self.show("medium")
        self.drag("medium", 0, 3)
        self.host.wait_text("medium", "storedOrder", ",".join(
            ["app2.desktop", "app3.desktop", "app4.desktop", "app1.desktop", "app5.desktop",
             "hostile.desktop"]))
        # Nothing was started by the drag.
        self.assertFalse(any(self.work.glob("marker-*")))
        # The fifth onto the first place, in a grid of four columns over two rows.
        self.host.close()
        self.show("large")
        self.drag("large", 4, 0)
        self.host.wait_text("large", "storedOrder", ",".join(
            ["app5.desktop", "app1.desktop", "app2.desktop", "app3.desktop", "app4.desktop",
             "hostile.desktop"]))


if __name__ == "__main__":
    unittest.main()
