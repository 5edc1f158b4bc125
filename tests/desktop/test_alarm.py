"""The alarm on a real desktop, on a shifted clock (widget-host --now): armed by a click, it rings
in its minute with its looping sound and panel and keeps the notification from the server; the
panel's snooze schedules 9 minutes after the alarm's time. After a restart (the schedule kept in
a settings file) with no view on screen, the notification reaches the session's server with
"Snooze" and "Stop"; the server's "Snooze" schedules again 9 minutes on, its "Stop" switches the
one-shot alarm off, and a second "Stop" from someone else on the bus does nothing. With its
windows hidden (the views kept) the alarm leaves the ring to the notification. In the real app,
digits typed into the time fields of the alarm's options popover are stored."""

import calendar
import json
import re
import signal
import time
import unittest

import desktopkit as kit
from test_emoji import options_popovers, settled, store_one_widget, stored_list, widget_titles

ALARM_ID = "DE5C7A1A-0000-4000-8000-00000000A1A4"
# 07:30 UTC on Saturday 6 January 2024; the hosts run with TZ=UTC.
ALARM_TIME = calendar.timegm((2024, 1, 6, 7, 30, 0))


def server(method, *args):
    return kit.run("gdbus", "call", "--session", "--dest", "org.freedesktop.Notifications",
                   "--object-path", "/org/freedesktop/Notifications", "--method", method, *args,
                   check=False).stdout


def notify_calls():
    """The Notify calls the session's mock notification server received, as its text."""
    return server("org.freedesktop.DBus.Mock.GetMethodCalls", "Notify")


def server_answers(notification_id, action):
    """The server tells of a click on an action, as a real one does: from its own name."""
    server("org.freedesktop.DBus.Mock.EmitSignal", "org.freedesktop.Notifications",
           "ActionInvoked", "us", "[<uint32 %d>, <'%s'>]" % (notification_id, action))


def debug_text(line):
    """The text of a debug line of the log, or None for any other line."""
    match = re.search(r"\[Brannox\] Debug: (.*?) \(", line)
    return match.group(1) if match else None


def listing(host, since):
    """The alarm's lines of the latest "Current Alarms" listing logged after line `since`."""
    with host._lock:
        log = [text for text in map(debug_text, host.log[since:]) if text is not None]
    starts = [i for i, line in enumerate(log) if line == "Current Alarms"]
    if not starts:
        return None
    lines = []
    for line in log[starts[-1] + 1:]:
        if not line.startswith("hour:"):
            break
        if line.endswith(" " + ALARM_ID) or (" " + ALARM_ID) in line:
            lines.append(line)
    return lines


class AlarmTest(unittest.TestCase):
    def setUp(self):
        self.sandbox = kit.AppSandbox()
        self.sandbox.env["TZ"] = "UTC"
        self.settings = str(self.sandbox.root / "widget-host-settings.json")
        self.hosts = []

    def tearDown(self):
        for host in self.hosts:
            host.close()
        self.sandbox.close()

    def host(self, mode, now, active, extra=()):
        components = {"id": ALARM_ID, "time": ALARM_TIME, "isActive": active,
                      "label": "Wake up", "soundName": "Alert"}
        args = ["--now", now, "--settings-file", self.settings, "--components", json.dumps(components)]
        if mode == "kind":
            args = ["--size", "small"] + args + list(extra)
        # "options": the options page alone, the alarm's model with no view on screen.
        host = kit.KindHost(self.sandbox, "alarm", *args, mode=mode, debug_log=True)
        self.hosts.append(host)
        return host

    def wait_listing(self, host, since, expected, timeout=10):
        found = kit.wait_for(lambda: listing(host, since) == expected, timeout=timeout,
                             interval=0.05)
        self.assertTrue(found, "listing %r, not %r" % (listing(host, since), expected))

    def test_rings_snoozes_and_answers_the_server_after_a_restart(self):
        # Armed at 07:29:45 by the switch.
        host = self.host("kind", "2024-01-06T07:29:45Z", False)
        self.assertTrue(kit.wait_for(lambda: ("small", "switchButton") in host.buttons,
                                     timeout=20), "no switch reported")
        host.wait_text("small", "switchButton", "Off")
        mark = len(host.log)
        host.click("small", "switchButton")
        host.wait_text("small", "switchButton", "On")
        self.wait_listing(host, mark, ["hour: 7 minute: 30 second: 2 " + ALARM_ID])

        # It rings in its minute: the sound loops, the panel shows stop and snooze.
        self.assertTrue(kit.wait_for(lambda: host.printed("sound loop Alert"), timeout=25,
                                     interval=0.05), "the alarm did not ring")
        self.assertTrue(kit.wait_for(lambda: ("small", "snoozeButton") in host.buttons
                                     and ("small", "stopButton") in host.buttons, timeout=5))
        host.wait_text("small", "ringingLabel", "Wake up")
        # Past 07:30:02 the server has heard nothing: the view took the request. That nothing
        # comes has no state to wait for: look once the request's second is surely over.
        time.sleep(3)
        self.assertNotIn("Wake up", notify_calls())

        mark = len(host.log)
        self.assertTrue(host.placed(), "widget-host's windows did not settle")
        host.click("small", "snoozeButton")
        self.assertTrue(kit.wait_for(lambda: host.printed("sound stop Alert"), timeout=5))
        self.wait_listing(host, mark, ["hour: 7 minute: 39 second: 2 " + ALARM_ID + "snooze"])
        host.wait_text("small", "switchButton", "On")
        host.process.send_signal(signal.SIGTERM)
        host.process.wait(timeout=10)

        # Restarted at 07:38:55 with no view: the stored snooze keeps the alarm on, and its
        # notification reaches the server at 07:39:02 with the category's actions.
        host = self.host("options", "2024-01-06T07:38:55Z", True)
        calls = kit.wait_for(lambda: "'Wake up'" in notify_calls() and notify_calls(),
                             timeout=25, interval=0.1)
        self.assertTrue(calls, "no notification reached the server")
        self.assertIn("'Tirvelle'", calls)
        self.assertIn("['default', 'Open', 'Snooze', 'Snooze', 'Stop', 'Stop']", calls)
        # The mock numbers new notifications from 1; this one is the session's latest.
        notification_id = len(re.findall(r"\(uint64 \d+, ", calls))
        # The server logged the call before it replied, and its reply, which gives the app the
        # id, reaches the app before any signal the server sends after it.

        mark = len(host.log)
        server_answers(notification_id, "Snooze")
        self.wait_listing(host, mark, ["hour: 7 minute: 48 second: 2 " + ALARM_ID + "snooze"])

        mark = len(host.log)
        server_answers(notification_id, "Stop")
        self.wait_listing(host, mark, [])

        # Someone else on the bus speaking for the server is not heard.
        mark = len(host.log)
        kit.run("gdbus", "emit", "--session", "--object-path", "/org/freedesktop/Notifications",
                "--signal", "org.freedesktop.Notifications.ActionInvoked",
                "uint32 %d" % notification_id, "'Snooze'", check=False)
        # That nothing is heard has no state to wait for: look after a while.
        time.sleep(1)
        self.assertIsNone(listing(host, mark))

    def test_with_its_windows_hidden_the_notification_rings(self):
        # Armed at 07:29:45; then the windows hide with the views kept, as hiding the widgets
        # from the side panel does.
        host = self.host("kind", "2024-01-06T07:29:45Z", False, ["--hide-after", "5000"])
        self.assertTrue(kit.wait_for(lambda: ("small", "switchButton") in host.buttons,
                                     timeout=20), "no switch reported")
        mark = len(host.log)
        host.click("small", "switchButton")
        self.wait_listing(host, mark, ["hour: 7 minute: 30 second: 2 " + ALARM_ID])
        self.assertTrue(kit.wait_for(lambda: host.printed("hidden"), timeout=10))

        # Nothing rings out of sight: at 07:30:02 the notification reaches the server (the
        # session's server may have heard the other test's).
        before = notify_calls().count("'Wake up'")
        calls = kit.wait_for(lambda: notify_calls().count("'Wake up'") > before and notify_calls(),
                             timeout=25, interval=0.1)
        self.assertTrue(calls, "no notification reached the server")
        self.assertIn("['default', 'Open', 'Snooze', 'Snooze', 'Stop', 'Stop']", calls)
        self.assertFalse(host.printed("sound loop Alert"))


# The alarm's page in the options popover, from the popover window's top-left corner: the arrow
# on its left edge (10), the page's 12 of margin, a card 300 wide of rows 40 high with 1-point
# separators: "Active", then "Time", whose fields ("07:30", 13 pixels) end 16 in from the right.
ROW, SEPARATOR, MARGIN, BODY_X = 40, 1, 12, 10 + 12
TIME_ROW_Y = MARGIN + ROW + SEPARATOR + ROW // 2
MINUTE_FIELD_X = BODY_X + 300 - 16 - 7
HOUR_FIELD_X = MINUTE_FIELD_X - 22


class AlarmOptionsTest(unittest.TestCase):
    """The real app with a stored alarm at 07:30: its options popover, opened from the widget,
    takes typed digits for the time however the field got its focus, and the stored list holds
    each time typed."""

    # What the user does, and the time stored after it.
    STEPS = [
        ("a click, then digits", [("click", HOUR_FIELD_X), ("type", "09")], "09:30"),
        ("digits again into the full field", [("type", "10")], "10:30"),
        ("a step, then digits", [("key", "Up"), ("type", "06")], "06:30"),
        ("a click into the other field", [("click", MINUTE_FIELD_X), ("type", "45")], "06:45"),
        ("a second click, then digits", [("click", MINUTE_FIELD_X), ("type", "15")], "06:15"),
        ("the wheel, then digits", [("wheel", "4"), ("type", "20")], "06:20"),
    ]

    def setUp(self):
        self.sandbox = kit.AppSandbox()
        self.sandbox.env["TZ"] = "UTC"
        kit.run("xdotool", "mousemove", "2500", "500")

    def tearDown(self):
        self.sandbox.close()

    def test_digits_typed_into_the_time_fields_are_stored(self):
        path = store_one_widget(self.sandbox, {"type": "alarm", "size": "small", "id": ALARM_ID,
                                               "time": ALARM_TIME, "isActive": False})
        app = self.sandbox.start()
        window = kit.wait_for(lambda: [line.split()[0] for line in widget_titles()
                                       if line.endswith("Alarm — Tirvelle")], timeout=20)
        self.assertTrue(window, widget_titles())
        x, y, w, h = settled(window[0])
        kit.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "3")
        popover = kit.wait_for(options_popovers, timeout=10)
        self.assertTrue(popover, "no options popover was shown")
        px, py, _, _ = kit.drawn(popover[0])
        # Digits typed before the window manager gives the popover the keyboard go elsewhere.
        self.assertTrue(kit.focused(popover[0]), "the popover did not take the keyboard")

        def stored_time():
            try:
                alarm, = stored_list(path)
            except ValueError:
                return None  # caught while being written
            return time.strftime("%H:%M", time.gmtime(alarm["time"]))

        for name, actions, expected in self.STEPS:
            for action, value in actions:
                if action == "click":
                    kit.run("xdotool", "mousemove", str(px + value), str(py + TIME_ROW_Y),
                            "click", "1")
                elif action == "wheel":
                    kit.run("xdotool", "click", value)
                elif action == "key":
                    kit.run("xdotool", "key", value)
                else:
                    kit.run("xdotool", "type", "--delay", "80", value)
            stored = kit.wait_for(lambda: stored_time() == expected, timeout=15)
            self.assertTrue(stored, "%s: stored %s, not %s" % (name, stored_time(), expected))

        app.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(timeout=15), 0)
        alarm, = stored_list(path)
        self.assertEqual(time.strftime("%H:%M", time.gmtime(alarm["time"])), "06:20")
        self.assertEqual(alarm["id"], ALARM_ID)


if __name__ == "__main__":
    unittest.main()
