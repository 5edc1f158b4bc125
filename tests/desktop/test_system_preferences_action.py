"""The real tirvelle's "System Preferences Action" on the session bus opens only fixed pages."""

import os
import signal
import stat
import unittest

import desktopkit as kit

SERVICE = "org.tirvelle.Tirvelle"
PATH = "/org/tirvelle/Tirvelle/Intents"
INTERFACE = "org.tirvelle.Tirvelle.Intents"


def call(*args):
    return kit.run("dbus-send", "--session", "--print-reply", f"--dest={SERVICE}", PATH, *args,
                   check=False)


def owned():
    return "boolean true" in kit.run(
        "dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
        "org.freedesktop.DBus.NameHasOwner", f"string:{SERVICE}", check=False).stdout


class SystemPreferencesActionTest(unittest.TestCase):
    def setUp(self):
        self.sandbox = kit.AppSandbox()
        # A stand-in GNOME settings program that writes down the arguments it was given.
        bin_dir = self.sandbox.root / "bin"
        bin_dir.mkdir()
        self.record = self.sandbox.root / "settings-calls"
        program = bin_dir / "gnome-control-center"
        program.write_text(
            "#!/usr/bin/python3\nimport sys\n"
            f"with open({str(self.record)!r}, 'a') as f:\n"
            "    f.write(repr(sys.argv[1:]) + '\\n')\n")
        program.chmod(program.stat().st_mode | stat.S_IXUSR)
        self.sandbox.env["PATH"] = f"{bin_dir}:{os.environ['PATH']}"
        self.sandbox.env["XDG_CURRENT_DESKTOP"] = "GNOME"

    def tearDown(self):
        self.sandbox.close()

    def calls(self):
        return self.record.read_text().splitlines() if self.record.exists() else []

    def test_known_tabs_open_the_desktops_page_and_others_nothing(self):
        app = self.sandbox.start()
        self.assertTrue(kit.wait_for(owned, timeout=15), "the app did not take its bus name")

        introspection = kit.run("dbus-send", "--session", "--print-reply", f"--dest={SERVICE}",
                                PATH, "org.freedesktop.DBus.Introspectable.Introspect").stdout
        self.assertIn('<method name="SystemPreferencesAction">', introspection)
        self.assertIn('<arg name="tab" type="s" direction="in"/>', introspection)

        for text in ("Photos", "", "appearance; touch x", "settings:privacy?photos"):
            reply = call(f"{INTERFACE}.SystemPreferencesAction", f"string:{text}")
            self.assertEqual(reply.returncode, 0, reply.stderr)
        reply = call(f"{INTERFACE}.SystemPreferencesAction", "string:appearance")
        self.assertEqual(reply.returncode, 0, reply.stderr)

        self.assertTrue(kit.wait_for(self.calls, timeout=10), "the settings program did not start")
        self.assertEqual(self.calls(), ["['background']"])
        self.assertIsNone(app.poll())
        app.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(timeout=15), 0)


if __name__ == "__main__":
    unittest.main()
