"""The statistics' application list on a real window manager: stats-dump lists the programs
behind the desktop's windows (and no windowless process), named and iconed from a desktop entry
in a fixture XDG folder. A program is found by its windows' _NET_WM_PID, which toolkits set
(Qt's does), or, for plain Xt programs such as xmessage that set none, by the X server's word
on its client (the X Resource extension)."""

import os
import subprocess
import tempfile
import unittest
from pathlib import Path

import desktopkit as kit

STATS_DUMP = kit.BUILD_DIR / "bin" / "stats-dump"
FLOOR = kit.BUILD_DIR / "bin" / "desktop-floor"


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
                "[Desktop Entry]\nType=Application\nName=Test Note\nExec=desktop-floor 1\n"
                f"StartupWMClass=desktop-floor\nIcon={icon}\n")
            env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_DATA_HOME=str(data),
                       XDG_DATA_DIRS=str(Path(folder, "none")))
            note = subprocess.Popen([str(FLOOR), "1"], env=dict(os.environ, QT_QPA_PLATFORM="xcb"),
                                    stderr=subprocess.DEVNULL)
            windowless = subprocess.Popen(["sleep", "60"])
            title = "tirvelle-test-message-%d" % os.getpid()
            message = subprocess.Popen(["xmessage", "-title", title, "no _NET_WM_PID"],
                                       stderr=subprocess.DEVNULL)
            try:
                self.assertTrue(kit.wait_for(
                    lambda: kit.app_windows(note.pid), timeout=15),
                    "the window did not map")
                shown = kit.wait_for(
                    lambda: kit.walk("xdotool", "search", "--onlyvisible", "--name", title,
                                     none_found=1).split(), timeout=15)
                self.assertTrue(shown, "the xmessage window did not map")
                self.assertNotIn("_NET_WM_PID(CARDINAL)",
                                 kit.run("xprop", "-id", shown[0], "_NET_WM_PID").stdout)
                listed = kit.wait_for(
                    lambda: (found := apps(env)) and {note.pid, message.pid} <= found.keys() and found,
                    timeout=20)
                self.assertTrue(listed, "the windowed programs are not listed: %r" % apps(env))
                self.assertEqual(listed[note.pid][:2], ("Test Note", "icon"))
                self.assertEqual(listed[message.pid][0], "xmessage")
                self.assertNotIn(windowless.pid, listed)
                self.assertNotIn(os.getpid(), listed)
                for name, _, cpu, ram in listed.values():
                    self.assertTrue(name)
                    self.assertTrue(0 <= cpu <= 100 * os.cpu_count() and 0 <= ram <= 100)
            finally:
                for process in (note, windowless, message):
                    process.kill()
                    process.wait()


if __name__ == "__main__":
    unittest.main()
