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


# What the X tools print when a window they asked about no longer exists.
# xwininfo's "Can't get translated coordinates" is a window that went between its geometry and
# its position: it asks nothing else that can fail so.
GONE = ("BadWindow", "Bad Window", "BadDrawable", "Bad Drawable", "No such window",
        "no window with specified ID exists", "Can't get translated coordinates")


class WindowGone(Exception):
    """A window a wait looks at went away: it will never show what the wait waits for."""


def is_gone(result):
    """Whether a tool failed because a window it asked about no longer exists."""
    return result.returncode != 0 and any(sign in (result.stderr or "") for sign in GONE)


class ToolFailed(subprocess.CalledProcessError):
    """A tool that failed: says what it printed on stderr, and how often it was tried."""

    def __init__(self, result, attempts=1, seconds=0.0):
        super().__init__(result.returncode, result.args, result.stdout, result.stderr)
        self.attempts = attempts
        self.seconds = seconds

    def __str__(self):
        return "%s (%d attempt(s) in %.1f s); its last stderr: %s" % (
            super().__str__(), self.attempts, self.seconds,
            (self.stderr or "").strip()[-600:] or "(empty)")


def failure(result, attempts=1, seconds=0.0):
    return ToolFailed(result, attempts, seconds)


def ask(*args):
    """The output of a tool asked about one window (xwininfo -id, xprop -id, xdotool
    getwindow*), or None once that window is gone: windows come and go on a live desktop.
    Any other failure (a missing tool, a wrong argument) raises."""
    result = run(*args, check=False)
    if result.returncode == 0:
        return result.stdout
    if is_gone(result):
        return None
    raise failure(result)


def walk(*args, none_found=None, timeout=60):
    """The output of a tool that walks the windows (xwininfo -root -tree, xdotool search,
    wmctrl -l). A window that goes away during the walk makes the tool fail halfway, with a
    part of the list printed: the walk is taken again until one runs through. `none_found`: the
    exit status that means that nothing matched (xdotool search's 1). Gives up on any other
    failure, or when windows kept going away for `timeout` seconds."""
    start = time.monotonic()
    attempts = 0
    while True:
        attempts += 1
        result = run(*args, check=False)
        if result.returncode == 0 or (result.returncode == none_found
                                      and not result.stderr.strip()):
            return result.stdout
        if not is_gone(result) or time.monotonic() - start >= timeout:
            raise failure(result, attempts, time.monotonic() - start)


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


def geometry_in(xwininfo):
    """(x, y, width, height) on the root from xwininfo's output."""
    value = lambda name: int(re.search(name + r":\s+(-?\d+)", xwininfo).group(1))
    return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
            value("Height"))


def window_geometry(window):
    """(x, y, width, height) of a window on the root, from xwininfo; None once it is gone."""
    out = ask("xwininfo", "-id", window)
    return out and geometry_in(out)


def app_windows(pid):
    """The process's mapped windows (xdotool ids), as a set."""
    return set(walk("xdotool", "search", "--onlyvisible", "--pid", str(pid), none_found=1).split())


def focused(window, timeout=10):
    """Waits until the window has the keyboard (the window manager gives it on a click, after the
    click itself): keys typed before go elsewhere."""
    def has():
        out = (ask("xdotool", "getwindowfocus") or "").strip()
        return out.isdigit() and int(out) == int(window, 0)
    return wait_for(has, timeout=timeout)


def until_gone(wait):
    """Runs a wait whose reads raise WindowGone; None once the window is gone."""
    try:
        return wait()
    except WindowGone:
        return None


def slid_in(window, timeout=20):
    """Waits until a new (unpinned) widget window has slid into its cell: the app keeps it
    above other windows while it slides and puts it below them once it is there. None at once
    when the window is gone."""
    def below():
        state = ask("xprop", "-id", window, "_NET_WM_STATE")
        if state is None:
            raise WindowGone(window)
        return "_NET_WM_STATE_BELOW" in state
    return until_gone(lambda: wait_for(below, timeout=timeout))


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
    """The screen's pixels where the window is; None once it is gone."""
    geometry = window_geometry(window)
    return geometry and screen_pixels(*geometry)


def redrawn(window, before, timeout=60):
    """Waits until the window shows something else than the pixels `before` and stands still
    again; returns its new pixels, or None (also when it is gone)."""
    geometry = window_geometry(window)
    return geometry and settled_pixels(*geometry, before=before, timeout=timeout)


def drawn(window, timeout=20):
    """Waits until a window is on the screen, drawn (more than a few colours) and still (the same
    geometry and pixels at two polls in a row); returns its geometry, or None (at once when the
    window is gone)."""
    def look():
        info = ask("xwininfo", "-id", window)
        if info is None:
            raise WindowGone(window)
        if "IsViewable" not in info:
            return None
        geometry = geometry_in(info)
        data = screen_pixels(*geometry)
        colours = {data[i:i + 3] for i in range(0, len(data) - 2, 3 * 7)}
        return len(colours) > 5 and (geometry, data)
    found = until_gone(lambda: wait_still(look, timeout=timeout))
    return found and found[0]


def window_image(window, *options):
    """What `import -window` writes for the window with those options (the last names the
    format, e.g. "rgb:-"), as bytes; None when the window is gone. For a window it cannot find,
    import asks for a click on another one and waits for it: it is stopped there."""
    with tempfile.TemporaryFile() as out, subprocess.Popen(
            ["import", "-window", window, *options], stdout=out, stderr=subprocess.PIPE,
            text=True) as process:
        errors = []
        for line in process.stderr:
            errors.append(line)
            if any(sign in line for sign in GONE):
                process.kill()
                return None
        if process.wait() != 0:
            raise subprocess.CalledProcessError(process.returncode, process.args,
                                                stderr="".join(errors))
        out.seek(0)
        return out.read()


def save_window_png(window, path):
    """The window's picture written to path as PNG; AssertionError when it went away first."""
    image = window_image(window, "png:-")
    if image is None:
        raise AssertionError("window %s went away before its picture was taken" % window)
    Path(path).write_bytes(image)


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


def window_tree():
    """The whole window tree."""
    return walk("xwininfo", "-root", "-tree")


def windows_of_class(wm_class):
    """Ids of the windows whose WM_CLASS instance or class is wm_class."""
    pattern = re.compile(r'^\s*(0x[0-9a-f]+) .*\("([^"]*)" "([^"]*)"\)', re.M)
    return [m.group(1) for m in pattern.finditer(window_tree()) if wm_class in (m.group(2), m.group(3))]


def parent_chain(window_id, timeout=60):
    """The window ids from window_id's parent up to the root; [] once window_id is gone. A
    parent that goes away on the way up (the window was reparented meanwhile) starts the walk
    again."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        chain = []
        current = window_id
        while True:
            out = ask("xwininfo", "-children", "-id", current)
            if out is None:
                break
            match = re.search(r"Parent window id: (0x[0-9a-f]+)", out)
            if not match or "(the root window)" in out.split("Parent window id:")[1].splitlines()[0]:
                return chain
            current = match.group(1)
            chain.append(current)
        if current == window_id:
            return []
    raise AssertionError("the parents of %s kept going away" % window_id)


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
        def geometries():
            found = {w: window_geometry(w) for w in app_windows(self.process.pid)}
            return {w: geometry for w, geometry in found.items() if geometry}
        return wait_still(geometries, timeout=timeout)

    def button(self, view, button):
        with self._lock:
            return self.buttons.get((view, button))

    def click(self, view, button):
        """Clicks the button once its centre holds still: a row laid out again after its first
        frame (controls fading in, a slider shown) moves the button after it was first reported."""
        centre = wait_still(lambda: self.button(view, button))
        if not centre:
            raise AssertionError("%s %s: no centre that holds still (last %r)"
                                 % (view, button, self.button(view, button)))
        run("xdotool", "mousemove", str(centre[0]), str(centre[1]), "click", "1")

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)
