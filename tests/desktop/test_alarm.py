"""The alarm on a real desktop, on a shifted clock (widget-host --now): armed by a click, it rings
in its minute with its looping sound and panel and keeps the notification from the server; the
panel's snooze schedules 9 minutes after the alarm's time. After a restart (the schedule kept in
a settings file) with no view on screen, the notification reaches the session's server with
"Snooze" and "Stop"; the server's "Snooze" schedules again 9 minutes on, its "Stop" switches the
one-shot alarm off, and a second "Stop" from someone else on the bus does nothing. With its
windows hidden (the views kept) the alarm leaves the ring to the notification."""

import calendar
import json
import re
import signal
import time
import unittest

import desktopkit as kit

ALARM_ID = "DESKTOP-ALARM"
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
        # Past 07:30:02 the server has heard nothing: the view took the request.
        time.sleep(3)
        self.assertNotIn("Wake up", notify_calls())

        mark = len(host.log)
        time.sleep(0.3)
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
        time.sleep(0.5)  # the Notify reply, which gives us the id, has come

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


if __name__ == "__main__":
    unittest.main()
