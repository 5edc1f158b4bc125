"""The desktop layer on a real X desktop: two RandR monitors side by side, openbox with four
desktops. A small probe program runs the layer and answers on its standard output."""

import json
import os
import queue
import re
import subprocess
import threading
import time
import unittest
import uuid

from desktopkit import BUILD_DIR, run, switch_desktop, walk, wait_for

PROBE = BUILD_DIR / "tests" / "desktop-probe"
# The name-based UUID namespaces of displays and Spaces (Tirvelle/Platform/DisplayIdentity.cpp).
DISPLAYS = uuid.UUID("b216827d-39a6-4345-93d2-89ec23856c06")
SPACES = uuid.UUID("444a1269-d35a-433b-b73b-08d062981df3")


def display_id(connector):
    """A display without EDID is named by its connector (the RandR monitor name)."""
    return str(uuid.uuid5(DISPLAYS, "output\n" + connector)).upper()


def space_id(index):
    return str(uuid.uuid5(SPACES, str(index))).upper()


class Probe:
    def __init__(self):
        self.process = subprocess.Popen([str(PROBE)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.replies = queue.Queue()
        self.events = []
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()
        if not self.wait_event(lambda e: e["event"] == "ready", timeout=20):
            raise AssertionError("the probe did not start")

    def _read(self):
        for line in self.process.stdout:
            message = json.loads(line)
            if "reply" in message:
                self.replies.put(message)
            else:
                with self.lock:
                    self.events.append(message)

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        reply = self.replies.get(timeout=20)
        if "error" in reply:
            raise AssertionError(f"{command}: {reply['error']}")
        return reply

    def take_events(self):
        with self.lock:
            events, self.events = self.events, []
        return events

    def wait_event(self, predicate, timeout=10):
        def found():
            with self.lock:
                return next((e for e in self.events if predicate(e)), None)
        return wait_for(found, timeout=timeout)

    def close(self):
        if self.process.poll() is None:
            try:
                self.ask("quit")
                self.process.wait(timeout=10)
            except Exception:
                self.process.kill()
                self.process.wait(timeout=10)
        self.process.stdin.close()
        self.process.stdout.close()


def monitor_events(events):
    return [e for e in events if e["event"] in
            ("screenAppeared", "screenDisappeared", "activeDesktopChanged")]


def net_wm_state(window):
    # The window is the test's own: one that went away fails here, never reads as a bare state.
    out = run("xprop", "-id", window, "_NET_WM_STATE").stdout
    return set(re.findall(r"_NET_WM_STATE_\w+", out))


def net_wm_desktop(window):
    out = run("xprop", "-id", window, "_NET_WM_DESKTOP").stdout
    match = re.search(r"= (\d+)", out)
    return int(match.group(1)) if match else None


def wmctrl_desktop(window):
    for line in walk("wmctrl", "-l").splitlines():
        fields = line.split()
        if int(fields[0], 16) == int(window, 16):
            return int(fields[1])
    return None


def stacking():
    out = run("xprop", "-root", "_NET_CLIENT_LIST_STACKING").stdout
    return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", out)]


class DesktopLayerTest(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.environ.get("TIRVELLE_TEST_DESKTOP"), "run inside scripts/desktop-session")
        self.probes = []

    def tearDown(self):
        for probe in self.probes:
            probe.close()
        # The next test starts on the first desktop.
        switch_desktop(0)

    def start(self):
        probe = Probe()
        self.probes.append(probe)
        return probe

    def test_screens_have_distinct_identifiers_stable_across_runs(self):
        first = self.start().ask("screens")["screens"]
        self.assertEqual([s["name"] for s in first], ["TIRVELLE-1", "TIRVELLE-2"])
        self.assertEqual([s["id"] for s in first], [display_id("TIRVELLE-1"), display_id("TIRVELLE-2")])
        self.assertNotEqual(first[0]["id"], first[1]["id"])
        # Desktop coordinates: y up from the primary screen's bottom-left corner.
        self.assertEqual(first[0]["frame"], [0, 0, 1920, 1080])
        self.assertEqual(first[1]["frame"], [1920, 0, 1920, 1080])
        self.probes.pop().close()
        second = self.start().ask("screens")["screens"]
        self.assertEqual([s["id"] for s in second], [s["id"] for s in first])

    def test_monitor_reports_removed_and_added_screens(self):
        probe = self.start()
        ids = {s["name"]: s["id"] for s in probe.ask("screens")["screens"]}
        try:
            run("xrandr", "--delmonitor", "TIRVELLE-2")
            gone = probe.wait_event(lambda e: e["event"] == "screenDisappeared")
            self.assertIsNotNone(gone, "no screen-disappeared event")
            self.assertEqual(gone["screen"]["name"], "TIRVELLE-2")
            time.sleep(1)
            self.assertEqual(monitor_events(probe.take_events()), [gone])
            self.assertEqual([s["name"] for s in probe.ask("known")["screens"]], ["TIRVELLE-1"])
            self.assertEqual([d["screenID"] for d in probe.ask("desktops")["desktops"]],
                             [ids["TIRVELLE-1"]])
        finally:
            run("xrandr", "--setmonitor", "TIRVELLE-2", "1920/508x1080/286+1920+0", "none")
        self.assertIsNotNone(probe.wait_event(lambda e: e["event"] == "activeDesktopChanged"),
                             "no active-desktop event")
        time.sleep(1)
        events = monitor_events(probe.take_events())
        self.assertEqual([e["event"] for e in events], ["screenAppeared", "activeDesktopChanged"])
        self.assertEqual(events[0]["screen"]["name"], "TIRVELLE-2")
        self.assertEqual(events[0]["screen"]["id"], ids["TIRVELLE-2"])
        self.assertEqual(events[1]["desktop"],
                         {"screenID": ids["TIRVELLE-2"], "spaceID": "", "active": True})

    def test_current_space_follows_the_window_manager(self):
        probe = self.start()
        ids = [s["id"] for s in probe.ask("screens")["screens"]]

        def active():
            return [(d["screenID"], d["spaceID"]) for d in probe.ask("advanced")["desktops"]
                    if d["active"]]

        desktops = probe.ask("advanced")["desktops"]
        self.assertEqual([(d["spaceID"], d["screenID"]) for d in desktops],
                         [(space_id(i), screen) for i in range(4) for screen in ids])
        self.assertEqual(active(), [(screen, space_id(0)) for screen in ids])
        run("wmctrl", "-s", "1")
        self.assertTrue(wait_for(lambda: active() == [(screen, space_id(1)) for screen in ids]),
                        "the current Space did not follow wmctrl -s 1")
        self.assertIsNotNone(probe.wait_event(lambda e: e["event"] == "activeSpaceChanged"))
        # The plain list does not follow Spaces, and the monitor reports no switch.
        self.assertEqual(probe.ask("desktops")["desktops"],
                         [{"screenID": screen, "spaceID": "", "active": True} for screen in ids])
        time.sleep(1)
        self.assertEqual(monitor_events(probe.take_events()), [])

    def test_dock_strut_shrinks_only_its_monitor(self):
        probe = self.start()
        before = probe.ask("screens")["screens"]
        self.assertEqual([s["visibleFrame"] for s in before], [s["frame"] for s in before])
        # A 40-pixel dock along the bottom of the right monitor.
        probe.ask("dock 1920 1040 1920 40 40 1920 3839")
        expected = [[0, 0, 1920, 1080], [1920, 40, 1920, 1040]]
        self.assertTrue(wait_for(lambda: [s["visibleFrame"] for s in probe.ask("screens")["screens"]]
                                 == expected), probe.ask("screens"))
        # The work-area change reaches the monitor, whose known screens follow.
        self.assertTrue(wait_for(lambda: [s["visibleFrame"] for s in probe.ask("known")["screens"]]
                                 == expected, timeout=5))
        self.assertEqual(monitor_events(probe.take_events()), [])

    def test_window_state_before_and_after_map(self):
        probe = self.start()
        window = probe.ask("window W create")["window"]
        probe.ask("window W layer below")
        probe.ask("window W all-desktops 1")
        probe.ask("window W skip-taskbar 1")
        probe.ask("window W show")
        self.assertTrue(wait_for(lambda: wmctrl_desktop(window) is not None), "not mapped")
        self.assertEqual(wmctrl_desktop(window), -1)
        self.assertEqual(net_wm_desktop(window), 0xFFFFFFFF)
        state = net_wm_state(window)
        self.assertTrue({"_NET_WM_STATE_BELOW", "_NET_WM_STATE_SKIP_TASKBAR",
                         "_NET_WM_STATE_SKIP_PAGER"} <= state, state)
        self.assertNotIn("_NET_WM_STATE_ABOVE", state)

        # Mapped: the same operations go to the window manager as client messages.
        probe.ask("window W layer above")
        self.assertTrue(wait_for(lambda: "_NET_WM_STATE_ABOVE" in net_wm_state(window)))
        self.assertNotIn("_NET_WM_STATE_BELOW", net_wm_state(window))
        # Off all desktops, the window goes to the current one, which the layer reads from the
        # root when asked: the switch has to be done first.
        switch_desktop(2)
        probe.ask("window W all-desktops 0")
        self.assertTrue(wait_for(lambda: wmctrl_desktop(window) == 2), walk("wmctrl", "-l"))
        probe.ask("window W skip-taskbar 0")
        self.assertTrue(wait_for(lambda: not net_wm_state(window) & {
            "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}), net_wm_state(window))
        probe.ask("window W layer normal")
        self.assertTrue(wait_for(lambda: not net_wm_state(window) & {
            "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_BELOW"}), net_wm_state(window))
        probe.ask("window W all-desktops 1")
        self.assertTrue(wait_for(lambda: wmctrl_desktop(window) == -1))

    def test_window_state_survives_hide_and_show(self):
        probe = self.start()
        window = probe.ask("window W create")["window"]
        probe.ask("window W show")
        self.assertTrue(wait_for(lambda: wmctrl_desktop(window) == 0))
        probe.ask("window W layer above")
        probe.ask("window W all-desktops 1")
        probe.ask("window W skip-taskbar 1")
        self.assertTrue(wait_for(lambda: wmctrl_desktop(window) == -1))
        probe.ask("window W hide")
        # Withdrawn, the window manager forgets the state...
        self.assertTrue(wait_for(lambda: wmctrl_desktop(window) is None))
        self.assertTrue(wait_for(lambda: net_wm_desktop(window) is None))
        # ...and the layer writes it again when the window is shown.
        switch_desktop(3)
        probe.ask("window W show")
        self.assertTrue(wait_for(lambda: wmctrl_desktop(window) == -1), walk("wmctrl", "-l"))
        self.assertTrue(wait_for(lambda: {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR",
                                          "_NET_WM_STATE_SKIP_PAGER"} <= net_wm_state(window)),
                        net_wm_state(window))

    def test_window_that_does_not_exist(self):
        probe = self.start()
        # An id no client owns: every operation fails with the same text.
        for operation in ("layer above", "all-desktops 1", "skip-taskbar 1", "raise"):
            with self.subTest(operation=operation):
                with self.assertRaisesRegex(AssertionError, "No window 0x1fffffe"):
                    probe.ask("window 0x1fffffe " + operation)

    def test_stacking(self):
        probe = self.start()
        a = int(probe.ask("window A create")["window"], 16)
        b = int(probe.ask("window B create")["window"], 16)
        probe.ask("window A show")
        probe.ask("window B show")
        self.assertTrue(wait_for(lambda: {a, b} <= set(stacking())))

        def order():
            return [w for w in stacking() if w in (a, b)]

        probe.ask("window A raise")
        self.assertTrue(wait_for(lambda: order() == [b, a]), order())
        probe.ask("window B above A")
        self.assertTrue(wait_for(lambda: order() == [a, b]), order())


if __name__ == "__main__":
    unittest.main()
