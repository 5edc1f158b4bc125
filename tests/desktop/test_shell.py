"""The application shell of the real tirvelle on a private desktop: the tray icon's clicks and
menu, the global shortcuts, a second launch, the deferred start after a fresh boot, and the
installed application with its desktop entry and its address scheme."""

import ctypes
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import unittest
from pathlib import Path

import desktopkit as kit
from test_app_lifecycle import tray_icon_windows
from test_desktop_layer import Probe

SOURCE_DIR = Path(os.environ.get("TIRVELLE_SOURCE_DIR", Path(__file__).resolve().parents[2]))
APP_ID = "org.tirvelle.Tirvelle"


def visible_windows(name):
    """Ids of the viewable windows with exactly this name."""
    return kit.walk("xdotool", "search", "--onlyvisible", "--name", f"^{name}$",
                    none_found=1).split()


def side_panel_open():
    """The side panel's id once it has slid in: a toggle during the slide is dropped."""
    for window in visible_windows("Side Panel"):
        info = kit.ask("xwininfo", "-id", window) or ""
        if any(f"Width: {width}\n" in info for width in (410, 426)):
            return window
    return None


def widget_windows():
    return [line.split()[0] for line in kit.walk("wmctrl", "-l").splitlines()
            if line.endswith("Stopwatch — Tirvelle")]


def store_file(sandbox):
    return next((sandbox.root / "config" / "tirvelle").glob("*.json"))


def stored_list(sandbox):
    store = json.loads(store_file(sandbox).read_text())
    return json.loads(store["values"]["kUserdefaultsWidgets"]["value"])


def click_tray_icon(button):
    icons = tray_icon_windows()
    place = icons and kit.window_geometry(icons[0])
    if not place:
        raise AssertionError("no tray icon to click")
    x, y = place[:2]
    # Alternate points further apart than the double-click distance: two quick clicks on one
    # point would make a double click, which carries no context click.
    click_tray_icon.offset = 14 if getattr(click_tray_icon, "offset", 4) == 4 else 4
    offset = click_tray_icon.offset
    kit.run("xdotool", "mousemove", str(x + offset), str(y + 4), "click", str(button))


def override_redirect_windows(tool_tips):
    """Our viewable override-redirect windows other than the tray icon: the tool tips, or the
    rest."""
    found = []
    # The embedded tray icon is override-redirect too.
    icons = set(tray_icon_windows())
    for window in kit.windows_of_class("tirvelle"):
        if window in icons:
            continue
        info = kit.ask("xwininfo", "-id", window) or ""
        if "IsViewable" in info and "Override Redirect State: yes" in info:
            kind = kit.ask("xprop", "-id", window, "_NET_WM_WINDOW_TYPE")
            if kind is not None and ("_NET_WM_WINDOW_TYPE_TOOLTIP" in kind) == tool_tips:
                found.append(window)
    return found


def popup_menus():
    """Open menus."""
    return override_redirect_windows(tool_tips=False)


def start_watcher(test, bus):
    """A StatusNotifierWatcher with a host, as a panel runs; returns it and its mock interface."""
    import dbus
    watcher = subprocess.Popen(
        ["/usr/bin/python3", "-m", "dbusmock", "org.kde.StatusNotifierWatcher",
         "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    test.assertTrue(kit.wait_for(
        lambda: bus.name_has_owner("org.kde.StatusNotifierWatcher")), "no watcher")
    mock = dbus.Interface(bus.get_object("org.kde.StatusNotifierWatcher",
                                         "/StatusNotifierWatcher"),
                          "org.freedesktop.DBus.Mock")
    mock.AddProperty("org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered", True)
    mock.AddProperty("org.kde.StatusNotifierWatcher", "ProtocolVersion", dbus.Int32(0))
    mock.AddProperty("org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems",
                     dbus.Array([], signature="s"))
    mock.AddMethod("org.kde.StatusNotifierWatcher", "RegisterStatusNotifierItem", "s", "", "")
    mock.AddMethod("org.kde.StatusNotifierWatcher", "RegisterStatusNotifierHost", "s", "", "")
    return watcher, mock


def registered_item(mock):
    """The bus name the app last registered its item under with the watcher."""
    calls = [args for _, method, args in mock.GetCalls()
             if method == "RegisterStatusNotifierItem"]
    return str(calls[-1][0]) if calls else None


class KeyGrabber:
    """Another X client that tries to grab a key combination on the root, as another program
    taking that shortcut would: the server refuses (BadAccess) while the app holds the grab."""

    SHIFT, ALT, SUPER = 0x1, 0x8, 0x40

    def __init__(self):
        xcb = self.xcb = ctypes.CDLL("libxcb.so.1")
        xcb.xcb_connect.restype = ctypes.c_void_p
        xcb.xcb_get_setup.argtypes = [ctypes.c_void_p]
        xcb.xcb_get_setup.restype = ctypes.c_void_p

        class ScreenIterator(ctypes.Structure):
            _fields_ = [("data", ctypes.POINTER(ctypes.c_uint32)), ("rem", ctypes.c_int),
                        ("index", ctypes.c_int)]
        xcb.xcb_setup_roots_iterator.argtypes = [ctypes.c_void_p]
        xcb.xcb_setup_roots_iterator.restype = ScreenIterator
        xcb.xcb_grab_key_checked.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32,
                                             ctypes.c_uint16, ctypes.c_uint8, ctypes.c_uint8,
                                             ctypes.c_uint8]
        xcb.xcb_grab_key_checked.restype = ctypes.c_uint
        xcb.xcb_ungrab_key.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32,
                                       ctypes.c_uint16]
        xcb.xcb_request_check.argtypes = [ctypes.c_void_p, ctypes.c_uint]
        xcb.xcb_request_check.restype = ctypes.POINTER(ctypes.c_uint8)
        for name in ("xcb_flush", "xcb_disconnect", "xcb_connection_has_error"):
            getattr(xcb, name).argtypes = [ctypes.c_void_p]
        self.connection = xcb.xcb_connect(None, None)
        if xcb.xcb_connection_has_error(self.connection):
            raise AssertionError("no X connection")
        # The root window is the first field of the first screen.
        self.root = xcb.xcb_setup_roots_iterator(xcb.xcb_get_setup(self.connection)).data[0]
        self.free_ = ctypes.CDLL(None).free

    def held_by_another(self, keycode, modifiers):
        """Whether another client holds that grab; a grab this one got is let go at once."""
        cookie = self.xcb.xcb_grab_key_checked(self.connection, 0, self.root, modifiers, keycode,
                                               1, 1)
        error = self.xcb.xcb_request_check(self.connection, cookie)
        if not error:
            self.xcb.xcb_ungrab_key(self.connection, keycode, self.root, modifiers)
            self.xcb.xcb_flush(self.connection)
            return False
        code = error[1]
        self.free_(error)
        if code != 10:  # BadAccess
            raise AssertionError("the grab failed with X error %d" % code)
        return True

    def close(self):
        self.xcb.xcb_disconnect(self.connection)


def keycode_of(keysym):
    match = re.search(r"^keycode\s+(\d+) = %s\b" % keysym, kit.run("xmodmap", "-pke").stdout,
                      re.M)
    return int(match.group(1))


def end(process):
    process.send_signal(signal.SIGTERM)
    status = process.wait(timeout=15)
    return status, process.stdout.read()


class ShellTest(unittest.TestCase):
    def setUp(self):
        self.sandbox = kit.AppSandbox()
        self.app = self.sandbox.start()
        self.assertTrue(kit.wait_for(tray_icon_windows, timeout=15), "no tray icon")
        self.assertTrue(kit.wait_for(widget_windows, timeout=20), "no widget window")

    def tearDown(self):
        self.sandbox.close()

    def test_tray_clicks(self):
        # A dock with a strut along the tray's edge, as desktop panels have: the side panel
        # stands above it and leaves the tray icon free.
        probe = Probe()
        self.addCleanup(probe.close)
        probe.ask("dock 0 1040 1600 40 40 0 1599")
        click_tray_icon(1)
        self.assertTrue(kit.wait_for(side_panel_open), "no side panel")
        click_tray_icon(1)
        self.assertTrue(kit.wait_for(lambda: not visible_windows("Side Panel")))

        click_tray_icon(3)
        menus = kit.wait_for(popup_menus)
        self.assertTrue(menus, "the context click showed no menu")
        # The menu's second row is the hide/show row.
        kit.run("xdotool", "key", "Down", "Down", "Return")
        self.assertTrue(kit.wait_for(lambda: not widget_windows()), "the widgets stayed")
        click_tray_icon(3)
        self.assertTrue(kit.wait_for(popup_menus))
        kit.run("xdotool", "key", "Down", "Down", "Return")
        self.assertTrue(kit.wait_for(widget_windows), "the widgets did not come back")

        click_tray_icon(3)
        self.assertTrue(kit.wait_for(popup_menus))
        kit.run("xdotool", "key", "Down", "Down", "Down", "Return")
        self.assertTrue(kit.wait_for(lambda: visible_windows("General")), "no settings window")

    def test_control_q_in_the_tray_menu_quits(self):
        # The menu shows Ctrl+Q beside "Quit": with the menu open that key ends the app, which
        # writes its widgets as at any quit. The welcome window of a first start is up and has
        # the focus before the menu opens, as when a user comes to the tray.
        self.assertTrue(kit.wait_for(lambda: visible_windows("Welcome"), timeout=15),
                        "no welcome window")
        click_tray_icon(3)
        self.assertTrue(kit.wait_for(popup_menus), "the context click showed no menu")
        # The menu is mapped a moment before it grabs the keyboard; a key sent in between goes
        # elsewhere, so send it until the app has ended (or the menu has closed without that).
        def control_q():
            if self.app.poll() is None and popup_menus():
                kit.run("xdotool", "key", "ctrl+q")
            return self.app.poll() is not None or not popup_menus()
        self.assertTrue(kit.wait_for(control_q, timeout=15), "the menu stayed open")
        try:
            status = self.app.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.fail("Ctrl+Q in the open tray menu closed it without quitting")
        self.assertEqual(status, 0, self.app.stdout.read())
        self.assertIn("stopwatch", [widget["type"] for widget in stored_list(self.sandbox)])

    def test_tray_icon_tool_tip(self):
        icon = tray_icon_windows()[0]
        kit.run("xdotool", "mousemove", "--window", icon, "6", "6")
        tips = kit.wait_for(lambda: override_redirect_windows(tool_tips=True))
        self.assertTrue(tips, "resting on the tray icon showed no tool tip")
        # The tray sits at the bottom: the tip stands above the pointer, on the screen.
        tip, place = kit.window_geometry(tips[0]), kit.window_geometry(icon)
        self.assertTrue(tip and place, "the tool tip or the icon went away")
        self.assertLessEqual(tip[1] + tip[3], place[1] + 6)
        kit.run("xdotool", "mousemove", "0", "0")
        self.assertTrue(kit.wait_for(lambda: not override_redirect_windows(tool_tips=True)),
                        "the tool tip stayed after the pointer left")

    def test_global_shortcuts(self):
        kit.run("xdotool", "key", "alt+super+t")
        # The first start may still be drawing on a loaded machine.
        self.assertTrue(kit.wait_for(lambda: not widget_windows(), timeout=30),
                        "alt+super+t hid nothing")
        kit.run("xdotool", "key", "alt+super+t")
        self.assertTrue(kit.wait_for(widget_windows), "alt+super+t showed nothing")

        kit.run("xdotool", "key", "F4")
        self.assertTrue(kit.wait_for(lambda: visible_windows("Dashboard")), "F4: no dashboard")
        kit.run("xdotool", "key", "F4")
        self.assertTrue(kit.wait_for(lambda: not visible_windows("Dashboard")))

        kit.run("xdotool", "key", "shift+alt+super+w")
        self.assertTrue(kit.wait_for(side_panel_open), "no side panel")
        kit.run("xdotool", "key", "shift+alt+super+w")
        self.assertTrue(kit.wait_for(lambda: not visible_windows("Side Panel")))

        # Held down, the key repeats; the widgets change once, on its release.
        kit.run("xdotool", "keydown", "alt+super+t")
        time.sleep(1.0)
        self.assertTrue(widget_windows(), "the widgets went before the key was released")
        kit.run("xdotool", "keyup", "t")
        kit.run("xdotool", "keyup", "alt+super")
        self.assertTrue(kit.wait_for(lambda: not widget_windows()))
        time.sleep(0.5)
        self.assertFalse(widget_windows(), "a held key toggled more than once")

        # A new note comes, and the hidden widgets come back with it.
        kit.run("xdotool", "key", "alt+super+n")
        self.assertTrue(kit.wait_for(lambda: [line for line in kit.walk("wmctrl", "-l")
                                              .splitlines()
                                              if line.endswith("Sticky Notes — Tirvelle")]),
                        "no notes widget")
        self.assertTrue(kit.wait_for(widget_windows), "the widgets stayed hidden")
        status, output = end(self.app)
        self.assertEqual(status, 0)
        self.assertNotIn("Cannot add a notes widget", output)

    def test_shortcuts_stay_grabbed_while_the_keyboard_mapping_changes(self):
        # The server tells every client of a changed mapping, and of a new keyboard on the first
        # key typed on another keyboard, which may be the shortcut's own first modifier: the
        # app grabs its keys again then, and a key pressed while they were let go would reach
        # the window in front instead.
        grabber = KeyGrabber()
        self.addCleanup(grabber.close)
        side_panel = (keycode_of("w"), KeyGrabber.SHIFT | KeyGrabber.ALT | KeyGrabber.SUPER)
        self.assertTrue(grabber.held_by_another(*side_panel), "the app holds no grab")
        spare = next(int(line.split()[1]) for line in kit.run("xmodmap", "-pke").stdout
                     .splitlines() if line.rstrip().endswith("="))
        self.addCleanup(kit.run, "xmodmap", "-e", f"keycode {spare} =")
        changes = []

        def change_the_mapping():
            for keysym in ("F33", "F34") * 10:
                kit.run("xmodmap", "-e", f"keycode {spare} = {keysym}")
                changes.append(keysym)
        changer = threading.Thread(target=change_the_mapping)
        changer.start()
        freed = 0
        while changer.is_alive():
            freed += not grabber.held_by_another(*side_panel)
        changer.join()
        self.assertEqual(len(changes), 20)
        self.assertEqual(freed, 0, "the shortcut was let go while the mapping changed")
        # The app reads the whole keymap again at each change before it gets to the key, which
        # takes seconds on a busy machine; a lost key never opens the panel.
        kit.run("xdotool", "key", "shift+alt+super+w")
        self.assertTrue(kit.wait_for(side_panel_open, timeout=60), "no side panel")

    def test_second_launch_toggles_the_side_panel(self):
        second = self.sandbox.start()
        self.assertEqual(second.wait(timeout=15), 0)
        self.assertTrue(kit.wait_for(side_panel_open), "no side panel")
        third = self.sandbox.start()
        self.assertEqual(third.wait(timeout=15), 0)
        self.assertTrue(kit.wait_for(lambda: not visible_windows("Side Panel")))
        self.assertIsNone(self.app.poll())

    def test_a_launch_without_the_bus_is_no_second_instance(self):
        # Both would write one settings file: the last to quit would undo the other's changes.
        env = dict(self.sandbox.env, DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/bus")
        second = self.sandbox.start(env=env)
        self.assertEqual(second.wait(timeout=15), 0)
        self.assertIn("already runs", second.stdout.read())
        self.assertIsNone(self.app.poll())


class BusNameTakenTest(unittest.TestCase):
    """Another program owns the application's name on the session bus."""

    def setUp(self):
        self.sandbox = kit.AppSandbox()
        self.squatter = subprocess.Popen(
            ["/usr/bin/python3", "-m", "dbusmock", APP_ID, "/squat", "org.example.Squat"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.squatter.wait, 10)
        self.addCleanup(self.squatter.terminate)
        owned = lambda: "boolean true" in kit.run(
            "dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
            "org.freedesktop.DBus.NameHasOwner", f"string:{APP_ID}", check=False).stdout
        self.assertTrue(kit.wait_for(owned, timeout=15), "the name was not taken")

    def tearDown(self):
        self.sandbox.close()

    def test_the_launch_says_why_it_does_not_start(self):
        app = self.sandbox.start()
        status = app.wait(timeout=15)
        output = app.stdout.read()
        self.assertNotEqual(status, 0, output)
        self.assertIn(f"{APP_ID} on the session bus is held by another program", output)
        self.assertFalse(tray_icon_windows())


class StatusNotifierMenuTest(unittest.TestCase):
    """With a StatusNotifierItem host, the tray menu is exported over D-Bus (dbusmenu): its rows
    are read and clicked from outside, as a panel would."""

    def setUp(self):
        import dbus
        self.bus = dbus.SessionBus()
        self.watcher, self.mock = start_watcher(self, self.bus)
        self.sandbox = kit.AppSandbox()
        self.app = self.sandbox.start()

    def tearDown(self):
        self.sandbox.close()
        self.watcher.terminate()
        self.watcher.wait(timeout=10)

    def item_service(self):
        return registered_item(self.mock)

    def menu_rows(self, service):
        """(id, label or "-") of the exported menu's rows, in order."""
        menu = self.bus.get_object(service, "/MenuBar")
        _, (_, _, children) = menu.GetLayout(0, -1, [], dbus_interface="com.canonical.dbusmenu")
        rows = []
        for child in children:
            identifier, properties, _ = child
            if properties.get("type") == "separator":
                rows.append((int(identifier), "-"))
            elif properties.get("visible", True):
                rows.append((int(identifier), str(properties.get("label", ""))))
        return rows

    def click(self, service, label):
        import dbus
        identifier = next(i for i, text in self.menu_rows(service) if text == label)
        self.bus.get_object(service, "/MenuBar").Event(
            identifier, "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0),
            dbus_interface="com.canonical.dbusmenu")

    def test_menu_rows_and_their_actions(self):
        service = kit.wait_for(self.item_service, timeout=15)
        self.assertTrue(service, "no StatusNotifierItem")
        self.assertTrue(kit.wait_for(widget_windows, timeout=20), "no widget window")
        labels = lambda: [text for _, text in self.menu_rows(service)]
        self.assertEqual(labels(), ["Add Widgets", "Hide Widgets", "-", "Settings", "Contact Us",
                                    "FAQ", "-", "Quit"])

        self.click(service, "Hide Widgets")
        self.assertTrue(kit.wait_for(lambda: not widget_windows()), "the widgets stayed")
        self.assertTrue(kit.wait_for(lambda: "Show Widgets" in labels()), labels())
        self.click(service, "Show Widgets")
        self.assertTrue(kit.wait_for(widget_windows), "the widgets did not come back")

        self.click(service, "Add Widgets")
        self.assertTrue(kit.wait_for(side_panel_open), "no side panel")
        self.click(service, "Settings")
        self.assertTrue(kit.wait_for(lambda: visible_windows("General")), "no settings window")

        # A plain activation of the item is the left click.
        self.bus.get_object(service, "/StatusNotifierItem").Activate(
            0, 0, dbus_interface="org.kde.StatusNotifierItem")
        self.assertTrue(kit.wait_for(lambda: not visible_windows("Side Panel")))

        self.click(service, "Contact Us")
        self.click(service, "Quit")
        self.assertEqual(self.app.wait(timeout=15), 0)
        self.assertIn("Support contact requested", self.app.stdout.read())


class WatcherLaterTest(unittest.TestCase):
    """A panel with a StatusNotifierWatcher that starts after the app takes the icon from the
    XEmbed tray; when the watcher goes, the icon docks in the tray again."""

    def setUp(self):
        self.sandbox = kit.AppSandbox()
        self.app = self.sandbox.start()

    def tearDown(self):
        self.sandbox.close()

    def test_icon_moves_to_the_watcher_and_back(self):
        import dbus
        bus = dbus.SessionBus()
        self.assertTrue(kit.wait_for(tray_icon_windows, timeout=15), "no tray icon")
        watcher, mock = start_watcher(self, bus)
        self.addCleanup(watcher.wait, timeout=10)
        self.addCleanup(watcher.terminate)
        # The mock owns its name before it has its methods; a panel that registers as the host
        # tells the items again.
        mock.EmitSignal("org.kde.StatusNotifierWatcher", "StatusNotifierHostRegistered", "", [])
        self.assertTrue(kit.wait_for(lambda: registered_item(mock), timeout=15),
                        "the item was not registered with the later watcher")
        self.assertTrue(kit.wait_for(lambda: not tray_icon_windows()),
                        "the XEmbed icon stayed beside the item")
        watcher.terminate()
        watcher.wait(timeout=10)
        self.assertTrue(kit.wait_for(tray_icon_windows, timeout=15),
                        "the icon did not come back to the tray")
        click_tray_icon(3)
        self.assertTrue(kit.wait_for(popup_menus), "the tray icon lost its menu")
        # The menu is mapped a moment before it grabs the keyboard; an Escape sent in between
        # goes elsewhere, so send it until the menu has it.
        def escape_closes():
            kit.run("xdotool", "key", "Escape")
            return not popup_menus()
        self.assertTrue(kit.wait_for(escape_closes), "Escape left the menu open")


class DeferredStartTest(unittest.TestCase):
    """A boot shortly before the 120 s limit, told by a time namespace whose boot clock stands
    at 108 s: ten seconds of margin for a slow start on a loaded machine."""

    def setUp(self):
        self.sandbox = kit.AppSandbox()

    def tearDown(self):
        self.sandbox.close()

    def fresh_boot(self):
        uptime = float(Path("/proc/uptime").read_text().split()[0])
        offset = int(uptime) - 108
        probe = kit.run("unshare", "--user", "--map-current-user", "--time",
                        "--boottime", str(-offset), "cat", "/proc/uptime", check=False)
        if probe.returncode != 0:
            self.skipTest("no time namespaces here: " + probe.stderr.strip())
        # The namespace holds the children of unshare: it forks, and the app is its child.
        return ["unshare", "--user", "--map-current-user", "--time", "--boottime", str(-offset),
                "--fork", "--kill-child=SIGTERM"]

    def test_sigterm_while_waiting_keeps_the_stored_list(self):
        first = self.sandbox.start()
        self.assertTrue(kit.wait_for(widget_windows, timeout=20))
        self.assertEqual(end(first)[0], 0)
        before = store_file(self.sandbox).read_bytes()
        self.assertEqual([w["type"] for w in stored_list(self.sandbox)],
                         ["clock", "clock", "clock", "apps", "calculator", "stopwatch", "photos", "photos"])

        wrapper = self.fresh_boot()
        app = subprocess.Popen([*wrapper, str(kit.APP)], env=self.sandbox.env,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.sandbox.processes.append(app)
        child = kit.wait_for(lambda: kit.run("pgrep", "-P", str(app.pid), check=False).stdout.split())
        self.assertTrue(child, "the app did not start")
        self.assertTrue(kit.wait_for(lambda: Path(f"/proc/{child[0]}/task").is_dir()))
        time.sleep(4)
        self.assertFalse(tray_icon_windows(), "the tray icon came before the wait was over")
        self.assertFalse(widget_windows())
        os.kill(int(child[0]), signal.SIGTERM)
        status = app.wait(timeout=15)
        self.assertEqual(status, 0, app.stdout.read())
        self.assertEqual(store_file(self.sandbox).read_bytes(), before)


class ArgumentsTest(unittest.TestCase):
    """The app takes addresses of its scheme and nothing else: anything else is refused on the
    command line before anything is stored or handed to a running copy."""

    REFUSED = (["--help"], ["-h"], ["--version"], ["notes.txt"], ["https://example.org/"],
               [""], ["tirvelle://contact-us", "--help"])

    def setUp(self):
        self.sandbox = kit.AppSandbox()

    def tearDown(self):
        self.sandbox.close()

    def launch(self, *args):
        return subprocess.run([str(kit.APP), *args], env=self.sandbox.env, capture_output=True,
                              text=True, timeout=30)

    def assert_refused(self, args):
        launch = self.launch(*args)
        self.assertEqual(launch.returncode, 2, (args, launch.stdout, launch.stderr))
        lines = launch.stderr.splitlines()
        self.assertEqual(len(lines), 1, (args, launch.stderr))
        self.assertIn("tirvelle://", lines[0])

    def files(self):
        return sorted(str(path.relative_to(self.sandbox.root))
                      for path in self.sandbox.root.rglob("*") if not path.is_dir())

    def test_anything_but_an_address_is_refused(self):
        for args in self.REFUSED:
            with self.subTest(args=args):
                self.assert_refused(args)
        self.assertEqual(self.files(), [], "a refused launch wrote files")

        # With a copy running, nothing reaches it; an address still does.
        running = self.sandbox.start()
        self.assertTrue(kit.wait_for(tray_icon_windows, timeout=15), "no tray icon")
        for args in self.REFUSED:
            with self.subTest(args=args, running=True):
                self.assert_refused(args)
        self.assertIsNone(running.poll(), "the running copy ended")
        self.assertEqual(self.launch("tirvelle://other").returncode, 0)
        self.assertIsNone(running.poll(), "the running copy ended")


class InstalledTest(unittest.TestCase):
    def setUp(self):
        self.prefix = Path(tempfile.mkdtemp(prefix="tirvelle-prefix-"))
        kit.run("cmake", "--install", str(kit.BUILD_DIR), "--prefix", str(self.prefix))
        self.sandbox = kit.AppSandbox()
        self.sandbox.env["PATH"] = f"{self.prefix / 'bin'}:{os.environ['PATH']}"
        self.sandbox.env["XDG_DATA_DIRS"] = f"{self.prefix / 'share'}:/usr/local/share:/usr/share"
        # The installed programs find their libraries by themselves.
        self.sandbox.env.pop("LD_LIBRARY_PATH", None)

    def tearDown(self):
        self.sandbox.close()
        shutil.rmtree(self.prefix)

    def test_installed_files(self):
        share = self.prefix / "share"
        entry = share / "applications" / f"{APP_ID}.desktop"
        kit.run("desktop-file-validate", str(entry))
        self.assertIn("MimeType=x-scheme-handler/tirvelle;", entry.read_text().splitlines())
        self.assertIn("Exec=tirvelle %u", entry.read_text().splitlines())
        kit.run("appstreamcli", "validate", "--no-net", str(share / "metainfo" / f"{APP_ID}.metainfo.xml"))
        self.assertTrue((share / "icons/hicolor/scalable/apps" / f"{APP_ID}.svg").is_file())
        from PIL import Image
        for size in (16, 24, 32, 48, 64, 128, 256, 512):
            with Image.open(share / f"icons/hicolor/{size}x{size}/apps/{APP_ID}.png") as image:
                self.assertEqual(image.size, (size, size))
                self.assertEqual(image.getpixel((0, 0))[3], 0, "the corner is not transparent")
        self.assertTrue((self.prefix / "bin" / "tirvelle").is_file())

        # The libraries are the app's own: a private folder, found through the run path, with
        # nothing for building against them (no headers, no cmake files, no unversioned links).
        files = sorted(str(path.relative_to(self.prefix)) for path in self.prefix.rglob("*")
                       if not path.is_dir())
        self.assertEqual([f for f in files if not f.startswith("share/")
                          and not re.fullmatch(r"lib/tirvelle/lib(Brannox|TirvelleCore)"
                                               r"\.so\.\d+(\.\d+\.\d+)?", f)],
                         ["bin/tirvelle", "bin/tirvelle-color-panel", "bin/tirvelle-fetch",
                          "lib/tirvelle/libBrannoxMediaPlayer.so",
                          "lib/tirvelle/libBrannoxSoundEffects.so",
                          "lib/tirvelle/libBrannoxWebToken.so"])
        for library in ("libBrannox", "libTirvelleCore"):
            found = [f for f in files if f.startswith(f"lib/tirvelle/{library}.so.")]
            self.assertEqual(len(found), 2, found)
            self.assertTrue((self.prefix / min(found, key=len)).is_symlink())
        env = {k: v for k, v in os.environ.items() if k != "LD_LIBRARY_PATH"}
        for name in files:
            if not name.startswith(("bin/", "lib/")):
                continue
            path = self.prefix / name
            dynamic = kit.run("readelf", "-d", str(path)).stdout
            runpath = "$ORIGIN/../lib/tirvelle" if name.startswith("bin/") else "$ORIGIN"
            self.assertIn(f"Library runpath: [{runpath}]", dynamic, name)
            linked = kit.run("ldd", str(path), env=env).stdout
            self.assertNotIn("not found", linked, name)
            for line in linked.splitlines():
                if "libBrannox" in line or "libTirvelleCore" in line:
                    found = Path(line.split(" => ")[1].split(" (")[0]).resolve()
                    self.assertEqual(found.parent, self.prefix.resolve() / "lib" / "tirvelle",
                                     name)

    def test_installed_app_takes_its_address(self):
        # The app opens its mail with xdg-open, which hands it to the user's mail program: ours
        # records its arguments instead. Only the app's PATH has it.
        mails = self.sandbox.root / "mails"
        fake = self.sandbox.root / "fake-bin"
        fake.mkdir()
        (fake / "xdg-open").write_text(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{mails}"\n')
        (fake / "xdg-open").chmod(0o755)
        app_env = dict(self.sandbox.env, PATH=f"{fake}:{self.sandbox.env['PATH']}")
        app = subprocess.Popen([str(self.prefix / "bin" / "tirvelle")], env=app_env,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.sandbox.processes.append(app)
        self.assertTrue(kit.wait_for(tray_icon_windows, timeout=15), "no tray icon")
        maps = Path(f"/proc/{app.pid}/maps").read_text()
        self.assertIn(str(self.prefix / "lib" / "tirvelle" / "libBrannox.so"), maps)

        # Our entry, and nothing of the machine's, is the scheme's handler.
        applications = Path(self.sandbox.env["XDG_DATA_HOME"]) / "applications"
        applications.mkdir(parents=True)
        shutil.copy(self.prefix / "share" / "applications" / f"{APP_ID}.desktop", applications)
        kit.run("xdg-mime", "default", f"{APP_ID}.desktop", "x-scheme-handler/tirvelle",
                env=self.sandbox.env)
        self.assertEqual(kit.run("xdg-mime", "query", "default", "x-scheme-handler/tirvelle",
                                 env=self.sandbox.env).stdout.strip(), f"{APP_ID}.desktop")
        opener = subprocess.run(["xdg-open", "tirvelle://contact-us"], env=self.sandbox.env,
                                capture_output=True, text=True, timeout=30)
        self.assertEqual(opener.returncode, 0, opener.stderr)
        # The fake makes the file before it writes the line.
        self.assertTrue(kit.wait_for(lambda: mails.is_file() and mails.read_text().endswith("\n"),
                                     timeout=15), "no mail was made")
        arguments = mails.read_text().splitlines()
        self.assertEqual(len(arguments), 1, arguments)
        self.assertTrue(arguments[0].startswith(
            "mailto:support@tirvelle.org?subject=Tirvelle%20Support&body="), arguments)
        self.assertIsNone(app.poll(), "the running app ended")
        status, output = end(app)
        self.assertEqual(status, 0)


if __name__ == "__main__":
    unittest.main()
