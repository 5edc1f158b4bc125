"""The statistics' application list on a real window manager: stats-dump lists the programs
behind the desktop's windows (and no windowless process), named and iconed from a desktop entry
in a fixture XDG folder, else by their executable."""

import os
import subprocess
import tempfile
import unittest
from pathlib import Path

import desktopkit as kit

STATS_DUMP = kit.BUILD_DIR / "bin" / "stats-dump"


def apps(env):
    out = subprocess.run([str(STATS_DUMP)], env=env, capture_output=True, text=True,
                         timeout=30).stdout
    listed = {}
    for line in out.splitlines():
        if line.startswith("app "):
            _, pid, cpu, ram, icon, name = line.split(" ", 5)
            listed[int(pid)] = (name, icon, int(cpu), int(ram))
    return listed


class RunningAppsTest(unittest.TestCase):
    def test_windowed_programs_with_entry_names_and_icons(self):
        with tempfile.TemporaryDirectory(prefix="tirvelle-apps-") as folder:
            data = Path(folder, "data")
            (data / "applications").mkdir(parents=True)
            icon = Path(folder, "note.png")
            subprocess.run(["convert", "-size", "48x48", "xc:red", str(icon)], check=True)
            (data / "applications" / "test-note.desktop").write_text(
                "[Desktop Entry]\nType=Application\nName=Test Note\nExec=xmessage %u\n"
                f"StartupWMClass=Xmessage\nIcon={icon}\n")
            env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_DATA_HOME=str(data),
                       XDG_DATA_DIRS=str(Path(folder, "none")))
            note = subprocess.Popen(["xmessage", "-geometry", "+200+200", "note"],
                                    stderr=subprocess.DEVNULL)
            picture = subprocess.Popen(["display", "-geometry", "+600+200", str(icon)],
                                       stderr=subprocess.DEVNULL)
            windowless = subprocess.Popen(["sleep", "60"])
            try:
                self.assertTrue(kit.wait_for(
                    lambda: len(kit.run("xdotool", "search", "--onlyvisible", "--pid",
                                        str(picture.pid), check=False).stdout.split()) and
                    kit.run("xdotool", "search", "--onlyvisible", "--pid", str(note.pid),
                            check=False).stdout.split(), timeout=15), "the windows did not map")
                listed = kit.wait_for(
                    lambda: (found := apps(env)) and note.pid in found and
                    picture.pid in found and found, timeout=20)
                self.assertTrue(listed, "the two windowed programs are not listed")
                self.assertEqual(listed[note.pid][:2], ("Test Note", "icon"))
                self.assertEqual(listed[picture.pid][0], "display")
                self.assertNotIn(windowless.pid, listed)
                self.assertNotIn(os.getpid(), listed)
                for name, _, cpu, ram in listed.values():
                    self.assertTrue(name)
                    self.assertTrue(0 <= cpu <= 100 * os.cpu_count() and 0 <= ram <= 100)
            finally:
                for process in (note, picture, windowless):
                    process.kill()
                    process.wait()


if __name__ == "__main__":
    unittest.main()
