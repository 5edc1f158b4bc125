"""Helpers for desktop tests: start the real app in a sandbox and look at it from outside."""

import os
import queue
import re
import subprocess
import tempfile
import threading
import time
from pathlib import Path

BUILD_DIR = Path(os.environ.get("TIRVELLE_BUILD_DIR", Path(__file__).resolve().parents[2] / "build/dev"))
APP = BUILD_DIR / "bin" / "tirvelle"


def wait_for(predicate, timeout=10.0, interval=0.1):
    """Polls predicate until it returns something truthy; returns that, or None on timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval)


def run(*args, check=True, **kwargs):
    return subprocess.run(list(args), check=check, capture_output=True, text=True, **kwargs)


def settle(read, accept, what, timeout=10):
    """Waits until read() gives a value accept() takes (or equal to accept, when it is not
    callable) and returns it. For a change another client asked of the window manager or the
    X server: the command returns once the request is sent, the change comes in its own time.
    Raises AssertionError with the last value read on timeout."""
    ok = accept if callable(accept) else lambda value: value == accept
    seen = []

    def look():
        seen[:] = [read()]
        return ok(seen[0]) and seen
    found = wait_for(look, timeout=timeout)
    if not found:
        raise AssertionError("%s is %r" % (what, seen[0] if seen else None)
                             + ("" if callable(accept) else ", not %r" % (accept,)))
    return found[0]


def current_desktop():
    """The window manager's current desktop (_NET_CURRENT_DESKTOP on the root), or None."""
    match = re.search(r"= (\d+)", run("xprop", "-root", "_NET_CURRENT_DESKTOP", check=False).stdout)
    return int(match.group(1)) if match else None


def switch_desktop(index):
    """Switches desktops as a pager does and waits until the window manager has switched."""
    run("wmctrl", "-s", str(index))
    settle(current_desktop, index, "the current desktop")


def window_geometry(window):
    """(x, y, width, height) of a window on the root, from xwininfo."""
    out = run("xwininfo", "-id", window).stdout
    value = lambda name: int(re.search(name + r":\s+(-?\d+)", out).group(1))
    return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
            value("Height"))


def app_windows(pid):
    """The process's mapped windows (xdotool ids), as a set."""
    out = run("xdotool", "search", "--onlyvisible", "--pid", str(pid), check=False).stdout
    return set(out.split())


def focused(window, timeout=10):
    """Waits until the window has the keyboard (the window manager gives it on a click, after the
    click itself): keys typed before go elsewhere."""
    def has():
        out = run("xdotool", "getwindowfocus", check=False).stdout.strip()
        return out.isdigit() and int(out) == int(window, 0)
    return wait_for(has, timeout=timeout)


def slid_in(window, timeout=20):
    """Waits until a new (unpinned) widget window has slid into its cell: the app keeps it
    above other windows while it slides and puts it below them once it is there."""
    return wait_for(lambda: "_NET_WM_STATE_BELOW" in run("xprop", "-id", window, "_NET_WM_STATE",
                                                         check=False).stdout, timeout=timeout)


def screen_pixels(x, y, w, h):
    """The screen's pixels in that rectangle, as raw RGB bytes."""
    return subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                           "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout


def wait_still(read, timeout=10, interval=0.2):
    """Polls read until it gives the same truthy value at two polls in a row; returns that value,
    or None on timeout."""
    last = [None]

    def same():
        value = read()
        seen, last[0] = last[0], value
        return value == seen and value
    return wait_for(same, timeout=timeout, interval=interval)


def settled_pixels(x, y, w, h, before=None, timeout=60, polls=2, interval=0.2):
    """Waits until that rectangle of the screen differs from `before` (when given) and then shows
    the same pixels at `polls` polls in a row; returns those pixels, or None on timeout. For what
    is drawn in steps (a page sliding in, pictures loading) after an input."""
    seen = []

    def look():
        data = screen_pixels(x, y, w, h)
        if before is not None and data == before:
            seen.clear()
            return None
        seen.append(data)
        del seen[:-polls]
        return len(seen) == polls and all(each == data for each in seen) and data
    return wait_for(look, timeout=timeout, interval=interval)


def window_pixels(window):
    """The screen's pixels where the window is."""
    return screen_pixels(*window_geometry(window))


def redrawn(window, before, timeout=60):
    """Waits until the window shows something else than the pixels `before` and stands still
    again; returns its new pixels, or None."""
    return settled_pixels(*window_geometry(window), before=before, timeout=timeout)


def drawn(window, timeout=20):
    """Waits until a window is on the screen, drawn (more than a few colours) and still (the same
    geometry and pixels at two polls in a row); returns its geometry, or None."""
    def look():
        try:
            geometry = window_geometry(window)
            if "IsViewable" not in run("xwininfo", "-id", window).stdout:
                return None
            data = screen_pixels(*geometry)
        except subprocess.CalledProcessError:
            return None
        colours = {data[i:i + 3] for i in range(0, len(data) - 2, 3 * 7)}
        return len(colours) > 5 and (geometry, data)
    found = wait_still(look, timeout=timeout)
    return found and found[0]


class AppSandbox:
    """A private HOME and XDG folders for one test's launches of the app."""

    def __init__(self):
        self._dir = tempfile.TemporaryDirectory(prefix="tirvelle-test-")
        root = Path(self._dir.name)
        self.env = dict(os.environ)
        for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"),
                          ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache")):
            (root / sub).mkdir()
            self.env[name] = str(root / sub)
        runtime = root / "runtime"
        runtime.mkdir(mode=0o700)
        self.env["XDG_RUNTIME_DIR"] = str(runtime)
        self.root = root
        self.processes = []

    def start(self, *args, env=None):
        process = subprocess.Popen([str(APP), *args], env=env or self.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.processes.append(process)
        return process

    def close(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
            process.wait(timeout=10)
        self._dir.cleanup()


def window_tree(attempts=5):
    """The whole window tree. xwininfo fails when a window goes away while it walks the tree,
    so a failure is retried before it counts."""
    for attempt in range(attempts):
        result = run("xwininfo", "-root", "-tree", check=attempt == attempts - 1)
        if result.returncode == 0:
            return result.stdout
        time.sleep(0.05)


def windows_of_class(wm_class):
    """Ids of the windows whose WM_CLASS instance or class is wm_class."""
    pattern = re.compile(r'^\s*(0x[0-9a-f]+) .*\("([^"]*)" "([^"]*)"\)', re.M)
    return [m.group(1) for m in pattern.finditer(window_tree()) if wm_class in (m.group(2), m.group(3))]


def parent_chain(window_id):
    """The window ids from window_id's parent up to the root."""
    chain = []
    current = window_id
    while True:
        out = run("xwininfo", "-children", "-id", current).stdout
        match = re.search(r"Parent window id: (0x[0-9a-f]+)", out)
        if not match or "(the root window)" in out.split("Parent window id:")[1].splitlines()[0]:
            return chain
        current = match.group(1)
        chain.append(current)


class KindHost:
    """widget-host's kind mode for one widget kind, with the latest text of each reported item,
    each reported button's centre on the screen, and every other line it printed."""

    def __init__(self, sandbox, kind, *args, mode="kind", debug_log=False):
        """`debug_log`: the log's lines, debug lines included, join the printed ones."""
        env = dict(sandbox.env)
        if debug_log:
            env["QT_LOGGING_RULES"] = "brannox.debug=true"
        self.process = subprocess.Popen([str(BUILD_DIR / "bin" / "widget-host"), mode, kind, *args],
                                        env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT if debug_log else subprocess.DEVNULL,
                                        text=True)
        self.shown = {}
        self.buttons = {}
        self.lines = queue.Queue()
        self.log = []
        self._lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            line = line.rstrip("\n")
            parts = line.split(" ", 2)
            with self._lock:
                self.log.append(line)
                if len(parts) >= 2 and parts[1] == "button":
                    name, _, button, x, y = line.split(" ")
                    self.buttons[(name, button)] = (int(x), int(y))
                elif len(parts) >= 2:
                    self.shown[(parts[0], parts[1])] = parts[2] if len(parts) > 2 else ""
            self.lines.put(line)

    def text(self, view, item):
        with self._lock:
            return self.shown.get((view, item))

    def printed(self, line):
        with self._lock:
            return line in self.log

    def wait_text(self, view, item, expected, timeout=10):
        ok = wait_for(lambda: self.text(view, item) == expected, timeout=timeout, interval=0.02)
        if not ok:
            raise AssertionError("%s %s shows %r, not %r" % (view, item, self.text(view, item), expected))

    def placed(self, timeout=20):
        """Waits until the host's windows stand still on the screen (the window manager may move
        a window after its first frame, the frame the buttons' centres come from)."""
        return wait_still(lambda: {w: window_geometry(w) for w in app_windows(self.process.pid)},
                          timeout=timeout)

    def click(self, view, button):
        x, y = self.buttons[(view, button)]
        run("xdotool", "mousemove", str(x), str(y), "click", "1")

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)
