"""The timer on a real desktop: a 3 s run entered by clicks in widget-host's kind mode ends with
its sound, a notification at the session's notification server and the confetti window; and
QtMultimedia and the animation module stay out of a process until a timer needs them."""

import json
import signal
import time
import unittest
from pathlib import Path

import desktopkit as kit

# What a timer needs only once a run has ended: the sound backend and the bell's animation.
LAZY_LIBRARIES = ("libQt6Multimedia", "libBrannoxSoundEffects", "libQt6Bodymovin", "lottieqt")


def mapped(pid):
    maps = Path(f"/proc/{pid}/maps").read_text()
    return [library for library in LAZY_LIBRARIES if library in maps]


def notify_calls():
    """The (summary, body) of every Notify the session's mock notification server received."""
    out = kit.run("gdbus", "call", "--session", "--dest", "org.freedesktop.Notifications",
                  "--object-path", "/org/freedesktop/Notifications",
                  "--method", "org.freedesktop.DBus.Mock.GetMethodCalls", "Notify", check=False).stdout
    return out


def confetti_windows():
    return [line for line in kit.window_tree().splitlines() if '"Confetti"' in line]


class TimerRunTest(unittest.TestCase):
    def setUp(self):
        self.sandbox = kit.AppSandbox()
        self.host = kit.KindHost(self.sandbox, "timer", "--size", "small", "--components",
                                 json.dumps({"soundName": "Glass", "label": "Tea is ready"}))
        ready = kit.wait_for(lambda: ("small", "mainButton") in self.host.buttons
                             and ("small", "secondsUpButton") in self.host.buttons, timeout=20)
        self.assertTrue(ready, "widget-host did not report the timer's buttons")
        time.sleep(0.3)

    def tearDown(self):
        self.host.close()
        self.sandbox.close()

    def test_a_three_second_run_ends_with_sound_notification_and_confetti(self):
        host = self.host
        self.assertEqual(mapped(host.process.pid), [])
        for _ in range(3):
            host.click("small", "secondsUpButton")
        host.wait_text("small", "secondsValue", "3")

        host.click("small", "mainButton")
        began = time.monotonic()
        host.wait_text("small", "remainingTime", "0:03")
        host.wait_text("small", "runningTotal", "0:03")
        # Still nothing of what only the end needs.
        self.assertEqual(mapped(host.process.pid), [])

        self.assertTrue(kit.wait_for(lambda: host.printed("sound Glass"), timeout=8, interval=0.02),
                        "no sound was played")
        ran = time.monotonic() - began
        self.assertGreaterEqual(ran, 2.7)
        self.assertLessEqual(ran, 4.5)
        host.wait_text("small", "readyTotal", "0:03")
        self.assertEqual(host.text("small", "remainingTime"), "0:00")
        self.assertEqual([line for line in host.log if line.startswith("sound ")], ["sound Glass"])

        calls = kit.wait_for(lambda: "Tea is ready" in notify_calls() and notify_calls(), timeout=6)
        self.assertTrue(calls, "no notification reached the server")
        self.assertIn("Your time is done", calls)
        self.assertTrue(kit.wait_for(confetti_windows, timeout=5), "no confetti window")

        # The end brought in the sound backend and the bell's animation.
        self.assertTrue(kit.wait_for(lambda: len(mapped(host.process.pid)) == len(LAZY_LIBRARIES),
                                     timeout=5), mapped(host.process.pid))


class TimerAppTest(unittest.TestCase):
    """The real app with a stored timer: nothing heavy is loaded for it."""

    def setUp(self):
        self.sandbox = kit.AppSandbox()

    def tearDown(self):
        self.sandbox.close()

    def widget_titles(self):
        return [line for line in kit.run("wmctrl", "-l").stdout.splitlines()
                if line.endswith(" — Tirvelle")]

    def test_a_stored_timer_loads_no_sound_or_animation_module(self):
        # The first run places the default set; its first widget's place is given to a timer.
        first = self.sandbox.start()
        self.assertTrue(kit.wait_for(self.widget_titles, timeout=20), "no widget window")
        first.send_signal(signal.SIGTERM)
        self.assertEqual(first.wait(timeout=15), 0)
        path = next((self.sandbox.root / "config" / "tirvelle").glob("*.json"))
        store = json.loads(path.read_text())
        widgets = json.loads(store["values"]["kUserdefaultsWidgets"]["value"])
        timer = {"type": "timer", "size": "small", "duration": 120, "total": 600,
                 "soundName": "Glass", "positions": widgets[0]["positions"]}
        store["values"]["kUserdefaultsWidgets"]["value"] = json.dumps([timer])
        path.write_text(json.dumps(store))

        app = self.sandbox.start()
        timers = lambda: [t for t in self.widget_titles() if t.endswith("Timer — Tirvelle")]
        self.assertTrue(kit.wait_for(timers, timeout=20), self.widget_titles())
        time.sleep(0.5)
        self.assertEqual(mapped(app.pid), [])
        app.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(timeout=15), 0)


if __name__ == "__main__":
    unittest.main()
