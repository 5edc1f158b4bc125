"""The timer on a real desktop: a 3 s run entered by clicks in widget-host's kind mode ends with
its sound, a notification at the session's notification server and the confetti window;
QtMultimedia and the sound module stay out of a process until a timer needs them; and the
real app's options popover of a stored timer changes its sound in the stored list."""

import json
import signal
import time
import unittest
from pathlib import Path

import desktopkit as kit
from desktopkit import app_windows

# What a timer needs only once a run has ended: the sound backend. The bell's animation is drawn
# by the framework's own player, so no animation library comes in at all.
LAZY_LIBRARIES = ("libQt6Multimedia", "libBrannoxSoundEffects")
NEVER_LIBRARIES = ("libQt6Bodymovin", "lottieqt")


def mapped(pid, libraries=LAZY_LIBRARIES):
    maps = Path(f"/proc/{pid}/maps").read_text()
    return [library for library in libraries if library in maps]


def notify_calls():
    """The (summary, body) of every Notify the session's mock notification server received."""
    out = kit.run("gdbus", "call", "--session", "--dest", "org.freedesktop.Notifications",
                  "--object-path", "/org/freedesktop/Notifications",
                  "--method", "org.freedesktop.DBus.Mock.GetMethodCalls", "Notify", check=False).stdout
    return out


def widget_titles():
    return [line for line in kit.walk("wmctrl", "-l").splitlines()
            if line.endswith(" — Tirvelle")]


def store_one_timer(sandbox, timer):
    """Lets a first run place the default set, then stores only `timer`, at the first widget's
    place."""
    first = sandbox.start()
    if not kit.wait_for(widget_titles, timeout=20):
        raise AssertionError("no widget window")
    first.send_signal(signal.SIGTERM)
    if first.wait(timeout=15) != 0:
        raise AssertionError("the first run did not end cleanly")
    path = next((sandbox.root / "config" / "tirvelle").glob("*.json"))
    store = json.loads(path.read_text())
    widgets = json.loads(store["values"]["kUserdefaultsWidgets"]["value"])
    store["values"]["kUserdefaultsWidgets"]["value"] = json.dumps(
        [dict(timer, positions=widgets[0]["positions"])])
    path.write_text(json.dumps(store))
    return path


def stored_list(path):
    return json.loads(json.loads(path.read_text())["values"]["kUserdefaultsWidgets"]["value"])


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
        self.assertTrue(self.host.placed(), "widget-host's windows did not settle")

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

        # The end brought in the sound backend, and the ringing bell no animation library.
        self.assertTrue(kit.wait_for(lambda: len(mapped(host.process.pid)) == len(LAZY_LIBRARIES),
                                     timeout=5), mapped(host.process.pid))
        self.assertEqual(mapped(host.process.pid, NEVER_LIBRARIES), [])


class TimerAppTest(unittest.TestCase):
    """The real app with a stored timer: nothing heavy is loaded for it."""

    def setUp(self):
        self.sandbox = kit.AppSandbox()

    def tearDown(self):
        self.sandbox.close()

    def test_a_stored_timer_loads_no_sound_or_animation_module(self):
        store_one_timer(self.sandbox, {"type": "timer", "size": "small", "duration": 120,
                                       "total": 600, "soundName": "Glass"})
        app = self.sandbox.start()
        timers = lambda: [t for t in widget_titles() if t.endswith("Timer — Tirvelle")]
        self.assertTrue(kit.wait_for(timers, timeout=20), widget_titles())
        # That nothing loads has no state to wait for: look after a while.
        time.sleep(0.5)
        self.assertEqual(mapped(app.pid), [])
        app.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(timeout=15), 0)


# The timer's page in the options popover, from the popover window's top-left corner: the arrow
# on its left edge (10), the page's 12 of margin, a card 300 wide of rows 40 high with 1-point
# separators: "Label", then "Sound", whose button (the name and a chevron) ends 16 in from the
# right. The sound menu lists "None" and then the sounds, 24 high each.
ROW, SEPARATOR, MARGIN, BODY_X = 40, 1, 12, 10 + 12
SOUND_CHEVRON = (BODY_X + 300 - 16 - 7, MARGIN + ROW + SEPARATOR + ROW // 2)
MENU_ITEM, MENU_ARROW = 24, 10
SOUNDS = ["None", "Basso", "Blow", "Bottle", "Frog", "Funk", "Glass", "Hero", "Morse", "Ping",
          "Pop", "Purr", "Sosumi", "Submarine", "Tink"]


def geometry(window):
    out = kit.run("xdotool", "getwindowgeometry", "--shell", window).stdout
    values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def click(x, y, button=1):
    kit.run("xdotool", "mousemove", str(x), str(y), "click", str(button))


class TimerOptionsTest(unittest.TestCase):
    """The real app: a stored timer's options popover, opened from the widget, changes its sound,
    and the stored list holds the new name."""

    def setUp(self):
        self.sandbox = kit.AppSandbox()
        kit.run("xdotool", "mousemove", "2500", "500")

    def tearDown(self):
        self.sandbox.close()

    def test_the_sound_chosen_in_the_popover_is_stored(self):
        path = store_one_timer(self.sandbox, {"type": "timer", "size": "small",
                                              "soundName": "Glass", "label": "Tea"})
        app = self.sandbox.start()
        timer = kit.wait_for(lambda: [line.split()[0] for line in widget_titles()
                                      if line.endswith("Timer — Tirvelle")], timeout=20)
        self.assertTrue(timer, widget_titles())
        # The window slides in from (0, 0): wait until it is in its cell.
        self.assertTrue(kit.slid_in(timer[0]), "the timer did not slide into its cell")
        x, y, w, h = geometry(timer[0])
        before = app_windows(app.pid)
        click(x + w // 2, y + h // 2, button=3)
        popover = kit.wait_for(lambda: kit.walk("xdotool", "search", "--onlyvisible", "--name",
                                                "^Options$", none_found=1).split(),
                               timeout=10)
        self.assertTrue(popover, "no options popover was shown")
        self.assertTrue(kit.drawn(popover[0]), "the options popover was not drawn")
        px, py, _, _ = geometry(popover[0])

        opened = app_windows(app.pid) | before
        click(px + SOUND_CHEVRON[0], py + SOUND_CHEVRON[1])
        menu = kit.wait_for(lambda: list(app_windows(app.pid) - opened), timeout=5)
        self.assertTrue(menu, "the sound menu did not open")
        self.assertTrue(kit.drawn(menu[0]), "the sound menu was not drawn")
        mx, my, mw, mh = geometry(menu[0])
        self.assertEqual(mh, len(SOUNDS) * MENU_ITEM + MENU_ARROW)
        # Below the button the arrow is on top, above it at the bottom.
        top = my + MENU_ARROW if my > py + SOUND_CHEVRON[1] else my
        click(mx + mw // 2, top + SOUNDS.index("Submarine") * MENU_ITEM + MENU_ITEM // 2)
        self.assertTrue(kit.wait_for(lambda: menu[0] not in app_windows(app.pid), timeout=5),
                        "the sound menu stayed open")

        app.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(timeout=15), 0)
        stored, = stored_list(path)
        self.assertEqual(stored["type"], "timer")
        self.assertEqual(stored["soundName"], "Submarine")
        self.assertEqual(stored["label"], "Tea")


if __name__ == "__main__":
    unittest.main()
