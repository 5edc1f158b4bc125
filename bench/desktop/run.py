#!/usr/bin/env python3
"""Start-up and idle cost of N widgets of one kind on a private desktop, beside the bare floor
(bench/floor: N plain Qt Quick windows on the software scene graph) in the same run.

For 1, 8 and 20 widgets, the app is started with a stored list of that many widgets and the
floor with as many windows, taking turns; each is timed from its start to the first frame
drawn and to all N frames drawn (both report frames through TIRVELLE_FRAME_LOG), then left
idle: RSS, PSS, threads, CPU and wake-ups (voluntary context switches) are read, summed over
the process and every process it started (the web engine's page processes). Prints the
medians of the runs, then the app's difference to the floor and their ratio. For the video
kind a second floor runs too (bench/video-floor: as many windows, each playing the sample's
clip in a bare VideoOutput).

    scripts/desktop-session bench/desktop/run.py [--build DIR] [--runs 3] [--idle 35]
                                                 [--counts 1,8,20] [--app PROGRAM]
                                                 [--running] KIND

--app measures another tirvelle (a copy of an earlier build, say) against the same floor.
--side-panel measures the side panel instead: with the widgets drawn and idle, the memory
before the panel opens, while it is open (opened once with its hot key, its gallery drawn) and
after it has closed again, and whether the multimedia stack is mapped at each point.
--running measures the ticking instead: every widget is started by a click on its start
button, once with the kind's seconds-only display and once with its finest one, and the CPU
(share of one core) and wake-ups per second are read over the idle time, beside the ticking floor (`desktop-floor COUNT --tick`: each window's one text
changed once a second by one shared timer) and as a multiple of it.
--web measures the web engine's cost: the app with no widget and with one browser widget beside
the bare web floor (`desktop-web-floor URL`: one window with one WebEngineView) showing the same
loopback page, taking turns; each waits for the page to be asked for before idling.

A kind whose sample shows http://127.0.0.1:47810/ (the browser) gets that page from a server
this script runs for the whole run.
"""
import argparse
import base64
import http.server
import json
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import uuid
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TICK = os.sysconf("SC_CLK_TCK")
# Screen identifiers are name-based UUIDs of the monitor (Tirvelle/Platform/DisplayIdentity).
DISPLAY_NAMESPACE = uuid.UUID("b216827d-39a6-4345-93d2-89ec23856c06")

# The page of the web kinds' samples, served on this address while the benchmark runs: text and
# a picture-free layout that stays still once drawn.
PAGE_ADDRESS = ("127.0.0.1", 47810)
PAGE = ("<!doctype html><html><head><meta charset='utf-8'><title>Loopback</title></head>"
        "<body style='font-family:sans-serif;background:#f4f1ea;margin:16px'>"
        "<h1>Cats</h1>" + "<p>A cat sleeps on a warm windowsill in the afternoon sun.</p>" * 40
        + "</body></html>").encode()


class LoopbackPage:
    """The page on PAGE_ADDRESS for every path; `asked` counts the requests."""

    def __init__(self):
        self.asked = 0
        page = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                page.asked += 1
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(PAGE)))
                self.end_headers()
                self.wfile.write(PAGE)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(PAGE_ADDRESS, Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    @property
    def url(self):
        return "http://%s:%d/" % PAGE_ADDRESS

    def waiter(self, settle=2.0):
        """A `before_idle` that waits for a request made after this call, then `settle` s."""
        before = self.asked

        def wait(pid):
            wait_until(lambda: self.asked > before, "the page was not asked for")
            time.sleep(settle)
        return wait


# One stored widget of each kind at its smallest size, from the kinds' rows (`widget-host
# kinds`: a real widget with its row's sample entries); filled by `load_kinds`.
KINDS = {}


def load_kinds(build):
    """Every kind's stored form by type, as the build's widget-host gives it, and the weather
    widget with still icons ("weather-still": it draws only when a text changes) and the clock
    with its weather line ("clock-weather")."""
    host = build / "bin" / "widget-host"
    if not host.exists():
        raise SystemExit(f"{host} is missing: build the release preset")
    out = subprocess.run([str(host), "kinds"], capture_output=True, text=True, check=True,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
    # The widgets print their own lines on standard output too (the weather's place count): the
    # kinds are the last line.
    kinds = json.loads(out.strip().splitlines()[-1])
    if "weather" in kinds:
        kinds["weather-still"] = dict(kinds["weather"], animateIcons=False)
    if "clock" in kinds:
        # The weather line under the place, its icon looping while it shows: a stored weather,
        # as a clock keeps its last one (the request at start fails without a service set).
        kinds["clock-weather"] = dict(kinds["clock"], showWeather=True,
                                      weather={"condition": "Clear", "icon": "sun.max.fill"})
    return kinds


# Ticking kinds: how a running widget is started (its start button's centre, from the window's
# bottom-right corner, at the smallest size) and its displays, from the coarsest to the finest,
# as stored changes to its row above.
RUNNING = {
    "stopwatch": {"start": (-32, -32),
                  "displays": {"seconds": {"showMilliseconds": False},
                               "hundredths": {"showMilliseconds": True}}},
    # Ten minutes set and paused: its main button resumes the run.
    "timer": {"start": (-32, -32),
              "displays": {"seconds": {"duration": 600, "total": 600}}},
}


def primary_monitor():
    out = subprocess.run(["xrandr", "--listmonitors"], capture_output=True, text=True,
                         check=True).stdout
    monitors = [line.split()[1] for line in out.splitlines()[1:] if line.strip()]
    for name in monitors:
        if name.startswith("+*"):
            return name[2:]
    return monitors[0].lstrip("+*")


def screen_id(monitor):
    return str(uuid.uuid5(DISPLAY_NAMESPACE, "output\n" + monitor)).upper()


def stored_list(kind, count, screen, changes=None):
    widgets = []
    for i in range(count):
        column, row = divmod(i, 5)
        widget = dict(KINDS[kind], **(changes or {}))
        widget["positions"] = [{"screen": screen, "space": "",
                                "origin": {"x": 15 + column * 180.2, "y": 40 + row * 180}}]
        widgets.append(widget)
    return json.dumps(widgets, separators=(",", ":"))


def proc_value(pid, file, key):
    for line in Path(f"/proc/{pid}/{file}").read_text().splitlines():
        if line.startswith(key + ":"):
            return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def process_tree(pid):
    """`pid` and every process below it (a web engine's page processes, say), those alive now."""
    children = {}
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            parent = int((entry / "stat").read_text().rsplit(")", 1)[1].split()[1])
        except (FileNotFoundError, ProcessLookupError, IndexError):
            continue  # ended meanwhile
        children.setdefault(parent, []).append(int(entry.name))
    tree, todo = [], [pid]
    while todo:
        current = todo.pop()
        tree.append(current)
        todo += children.get(current, [])
    return tree


def tree_sum(pid, value):
    """`value(p)` summed over the process tree of `pid`, skipping processes that end meanwhile."""
    total = 0
    for member in process_tree(pid):
        try:
            total += value(member)
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def thread_switches(pid):
    """Voluntary context switches so far by thread of the process tree of `pid`: each is a
    wake-up after a wait of the thread's own (forced switches are the scheduler's preemptions,
    not the program's)."""
    counts = {}
    for member in process_tree(pid):
        try:
            tasks = list(Path(f"/proc/{member}/task").iterdir())
        except FileNotFoundError:
            continue  # ended meanwhile
        for task in tasks:
            try:
                counts[task.name] = proc_value(f"{member}/task/{task.name}", "status",
                                               "voluntary_ctxt_switches")
            except FileNotFoundError:
                pass  # a thread that ended meanwhile
    return counts


def wake_ups_between(before, after):
    """The wake-ups of the threads alive at the end since `before` (one that ended inside the
    window is left out, so a pool's thread that ends cannot make the figure negative)."""
    return sum(count - before.get(tid, 0) for tid, count in after.items())


def visible_windows(pid):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                         capture_output=True, text=True).stdout
    windows = []
    for window in out.split():
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                  capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in geometry.split())
        windows.append(tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT")))
    return windows


def click_all(pid, count, offset):
    """Clicks at `offset` from the bottom-right corner of each of the process's `count` largest
    visible windows (the widgets), then moves the pointer off them."""
    windows = sorted(visible_windows(pid), key=lambda w: w[2] * w[3], reverse=True)[:count]
    if len(windows) < count:
        raise SystemExit(f"{len(windows)} of {count} widget windows found to click")
    for x, y, width, height in windows:
        subprocess.run(["xdotool", "mousemove", str(x + width + offset[0]),
                        str(y + height + offset[1]), "click", "1"], check=True)
    root = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True,
                          check=True).stdout.split()
    subprocess.run(["xdotool", "mousemove", str(int(root[0]) - 1), str(int(root[1]) - 1)],
                   check=True)


def maps_gl_stack(pid):
    maps = Path(f"/proc/{pid}/maps").read_text()
    return any(name in maps for name in ("libLLVM", "swrast_dri", "libGLX_mesa", "libEGL_mesa"))


def maps_multimedia(pid):
    return "libQt6Multimedia" in Path(f"/proc/{pid}/maps").read_text()


def side_panel_width(pid):
    """The width of the process's side panel window while it stands open, else None."""
    out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name",
                          "^Side Panel$"], capture_output=True, text=True).stdout.split()
    for window in out:
        info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
        width = int(info.split("Width:")[1].split()[0])
        if width > 1:
            return width
    return None


def memory(pid):
    return {"RSS MiB": proc_value(pid, "status", "VmRSS") / 1024,
            "PSS MiB": proc_value(pid, "smaps_rollup", "Pss") / 1024,
            "threads": proc_value(pid, "status", "Threads"),
            "multimedia": maps_multimedia(pid)}


def wait_until(predicate, what, timeout=30):
    deadline = time.monotonic() + timeout
    while not predicate():
        if time.monotonic() > deadline:
            raise SystemExit(f"{what} within {timeout} s")
        time.sleep(0.05)


def side_panel_points(pid, points, settle):
    """Memory before, while and after the side panel is open, into `points`."""
    points["before"] = memory(pid)
    subprocess.run(["xdotool", "key", "shift+alt+super+w"], check=True)
    wait_until(lambda: side_panel_width(pid) in (410, 426), "the side panel did not open")
    time.sleep(settle)
    points["open"] = memory(pid)
    subprocess.run(["xdotool", "key", "shift+alt+super+w"], check=True)
    wait_until(lambda: side_panel_width(pid) is None, "the side panel did not close")
    time.sleep(settle)
    points["closed"] = memory(pid)


def frame_times(log, started_ns):
    shown, frames = {}, {}
    if log.exists():
        for line in log.read_text().splitlines():
            what, ns, window = line.split()[:3]
            target = shown if what == "shown" else frames
            target.setdefault(window, (int(ns) - started_ns) / 1e6)
    return shown, frames


def measure(command, env, count, idle, before_idle=None):
    """Starts the command, waits for `count` windows to draw, idles; one row of numbers.
    `before_idle(pid)` runs once all are drawn, before the idle time is measured."""
    with tempfile.TemporaryDirectory(prefix="tirvelle-bench-") as scratch:
        log = Path(scratch, "frames.log")
        env = dict(env, TIRVELLE_FRAME_LOG=str(log))
        started = time.monotonic_ns()
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            while True:
                shown, frames = frame_times(log, started)
                if not count:
                    # No window to wait for: the start's work is over well within this.
                    time.sleep(5)
                    break
                if len(frames) >= count:
                    break
                if process.poll() is not None:
                    raise SystemExit(f"{command[0]} ended with {process.returncode}")
                if time.monotonic_ns() - started > 60e9:
                    raise SystemExit(f"{command[0]}: {len(frames)} of {count} windows drawn "
                                     "within 60 s")
                time.sleep(0.005)
            pid = process.pid
            startup_cpu = tree_sum(pid, cpu_seconds)
            if before_idle:
                before_idle(pid)
            time.sleep(2)
            # Over the whole process tree: the web engine's page processes are the app's cost.
            # A process that starts or ends within the window skews its figures; none does at rest.
            before, switches = tree_sum(pid, cpu_seconds), thread_switches(pid)
            time.sleep(idle)
            idle_cpu = (tree_sum(pid, cpu_seconds) - before) / idle * 100
            idle_wake_ups = wake_ups_between(switches, thread_switches(pid)) / idle
            drawn = sorted(frames.values())
            return {"RSS MiB": tree_sum(pid, lambda p: proc_value(p, "status", "VmRSS")) / 1024,
                    "PSS MiB": tree_sum(pid, lambda p: proc_value(p, "smaps_rollup", "Pss"))
                    / 1024,
                    "threads": tree_sum(pid, lambda p: proc_value(p, "status", "Threads")),
                    "processes": len(process_tree(pid)),
                    "start CPU s": startup_cpu,
                    "idle CPU %": idle_cpu,
                    "wake-ups/s": idle_wake_ups,
                    "first shown ms": min(shown.values()) if shown else float("nan"),
                    "first frame ms": drawn[0] if drawn else float("nan"),
                    "all drawn ms": drawn[count - 1] if count else float("nan"),
                    "GL": maps_gl_stack(pid)}
        finally:
            process.terminate()
            try:
                process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


# One cache folder for all the app's runs, as a returning user has: the first run fills it (the
# emoji tone answers, say), and the medians are the later runs'.
CACHE = tempfile.TemporaryDirectory(prefix="tirvelle-bench-cache-")


def app_run(app, kind, count, screen, idle, changes=None, before_idle=None):
    with tempfile.TemporaryDirectory(prefix="tirvelle-bench-home-") as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/config",
                   XDG_DATA_HOME=f"{home}/data", XDG_CACHE_HOME=CACHE.name,
                   XDG_RUNTIME_DIR=f"{home}/runtime")
        os.makedirs(f"{home}/runtime", mode=0o700)
        config = Path(home, "config", "tirvelle")
        config.mkdir(parents=True)
        # A returning user's store: the welcome and the feature notice were seen before, so
        # their windows (and what they load) stay out of the figures.
        shown = base64.b64encode(json.dumps(["sonoma-grid"]).encode()).decode()
        (config / "org.tirvelle.Tirvelle.json").write_text(json.dumps({"version": 1, "values": {
            "kUserdefaultsWidgets": {"type": "string", "value": stored_list(kind, count, screen,
                                                                        changes)},
            "kUserDefaultsCreateDefault": {"type": "bool", "value": True},
            "kUserDefaultsWelcomePresented": {"type": "bool", "value": True},
            "shownFeatureIDs": {"type": "data", "value": shown}}}))
        return measure([str(app)], env, count, idle, before_idle)


def web_floor_run(build, url, idle, before_idle):
    return measure([str(build / "bin" / "desktop-web-floor"), url], dict(os.environ), 1, idle,
                   before_idle)


def floor_run(build, count, idle, ticking=False):
    return measure([str(build / "bin" / "desktop-floor"), str(count),
                    *(["--tick"] if ticking else [])], dict(os.environ), count, idle)


def video_floor_run(build, count, idle, clip):
    return measure([str(build / "bin" / "desktop-video-floor"), str(count), str(clip)],
                   dict(os.environ), count, idle)


def sample_clip(kind, folder):
    """The clip a kind's sample plays (kept as its data), written to a file in `folder`, for the
    video floor to play the same; None for a kind that plays none."""
    if kind != "video" or "psImage" not in KINDS[kind]:
        return None
    clip = Path(folder, "clip.mp4")
    clip.write_bytes(base64.b64decode(KINDS[kind]["psImage"]))
    return clip


def median_row(runs):
    row = {}
    for key in runs[0]:
        values = [run[key] for run in runs]
        row[key] = any(values) if isinstance(values[0], bool) else statistics.median(values)
    return row


def cell(value):
    if isinstance(value, bool):
        return "yes" if value else "no"
    if isinstance(value, int):
        return str(value)
    if value != value:
        return "-"
    return f"{value:.2f}" if abs(value) < 10 else f"{value:.1f}"


def print_table(header, table):
    widths = [max(len(str(x)) for x in col) for col in zip(header, *table)]
    for row in [header, ["-" * w for w in widths], *table]:
        print(" | ".join(str(v).ljust(w) for v, w in zip(row, widths)))
    sys.stdout.flush()


def startup_table(args, program, screen):
    table = []
    with tempfile.TemporaryDirectory(prefix="tirvelle-bench-clip-") as scratch:
        clip = sample_clip(args.kind, scratch)
        for count in args.counts:
            apps, floors, video_floors = [], [], []
            for _ in range(args.runs):
                floors.append(floor_run(args.build, count, args.idle))
                if clip:
                    video_floors.append(video_floor_run(args.build, count, args.idle, clip))
                apps.append(app_run(program, args.kind, count, screen, args.idle))
            app = median_row(apps)
            bases = [("floor", median_row(floors))]
            if clip:
                # The same clip in a bare VideoOutput: what the widget adds to playing it.
                bases.append(("video floor", median_row(video_floors)))
            table.append([args.kind, count, "app", *map(cell, app.values())])
            for name, floor in bases:
                difference = {k: (app[k] - floor[k]) if not isinstance(app[k], bool) else app[k]
                              for k in app}
                ratio = {k: (app[k] / floor[k] if floor[k] else float("nan"))
                         if not isinstance(app[k], bool) else app[k] for k in app}
                table += [[name, count, name, *map(cell, floor.values())],
                          ["", count, f"app - {name}", *map(cell, difference.values())],
                          ["", count, f"app / {name}", *map(cell, ratio.values())]]
            keys = list(app)
    print(f"medians of {args.runs} runs; idle CPU over {args.idle:g} s")
    print_table(["kind", "widgets", "", *keys], table)


def running_table(args, program, screen):
    ticking = RUNNING[args.kind]
    keys = ("idle CPU %", "wake-ups/s")
    table = []
    for count in args.counts:
        # Taking turns, so that a change in the machine's load falls on both alike.
        rows = {"floor (ticking)": []}
        rows.update({f"{display}, running": [] for display in ticking["displays"]})
        for _ in range(args.runs):
            rows["floor (ticking)"].append(floor_run(args.build, count, args.idle, True))
            for display, changes in ticking["displays"].items():
                start = lambda pid, count=count: click_all(pid, count, ticking["start"])
                rows[f"{display}, running"].append(
                    app_run(program, args.kind, count, screen, args.idle, changes, start))
        floor = median_row(rows["floor (ticking)"])
        for name, runs in rows.items():
            row = median_row(runs)
            is_floor = name == "floor (ticking)"
            table.append([args.kind if not is_floor else "floor", count, name,
                          *(cell(row[k]) for k in keys),
                          *(cell(row[k] / count) for k in keys),
                          *("" if is_floor else cell(row[k] / floor[k] if floor[k]
                                                     else float("nan")) for k in keys)])
    print(f"medians of {args.runs} runs over {args.idle:g} s each; CPU in % of one core")
    print_table(["kind", "widgets", "", "CPU %", "wake-ups/s", "CPU % per widget",
                 "wake-ups/s per widget", "CPU / floor", "wake-ups / floor"], table)


def web_table(args, program, screen, page):
    keys = ("RSS MiB", "PSS MiB", "processes", "threads", "idle CPU %", "wake-ups/s",
            "start CPU s", "first frame ms", "GL")
    rows = {"app, no widget": [], "app, 1 browser": [], "bare web view": []}
    # Taking turns, so that a change in the machine's load falls on all alike.
    for _ in range(args.runs):
        rows["app, no widget"].append(app_run(program, "browser", 0, screen, args.idle))
        rows["app, 1 browser"].append(app_run(program, "browser", 1, screen, args.idle,
                                              before_idle=page.waiter()))
        rows["bare web view"].append(web_floor_run(args.build, page.url, args.idle,
                                                   page.waiter()))
    medians = {name: median_row(runs) for name, runs in rows.items()}
    table = [[name, *(cell(row[k]) for k in keys)] for name, row in medians.items()]
    for name, minus in (("1 browser - no widget", "app, no widget"),
                        ("1 browser - bare web view", "bare web view")):
        one = medians["app, 1 browser"]
        table.append([name, *(cell(one[k] - medians[minus][k]) if not isinstance(one[k], bool)
                              else "" for k in keys)])
    print(f"medians of {args.runs} runs; idle CPU over {args.idle:g} s after the page was asked "
          "for")
    print_table(["", *keys], table)


def side_panel_table(args, program, screen):
    table = []
    for count in args.counts:
        runs = []
        for _ in range(args.runs):
            points = {}
            app_run(program, args.kind, count, screen, 0.1,
                    before_idle=lambda pid: side_panel_points(pid, points, args.idle))
            runs.append(points)
        floor = median_row([floor_run(args.build, count, 0.1) for _ in range(args.runs)])
        rows = {name: median_row([run[name] for run in runs]) for name in runs[0]}
        keys = list(rows["before"])
        table.append(["floor", count, "", *(cell(floor[k]) for k in keys if k in floor), "no"])
        for name, row in rows.items():
            table.append([args.kind, count, f"panel {name}", *map(cell, row.values())])
        for name in ("open", "closed"):
            table.append(["", count, f"{name} - before",
                          *(cell(rows[name][k] - rows["before"][k])
                            if not isinstance(rows[name][k], bool) else cell(rows[name][k])
                            for k in keys)])
    print(f"medians of {args.runs} runs; {args.idle:g} s after each step")
    print_table(["kind", "widgets", "", "RSS MiB", "PSS MiB", "threads", "multimedia"], table)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("kind", help="a stored type (widget-host kinds), weather-still or "
                        "clock-weather")
    parser.add_argument("--build", type=Path, default=ROOT / "build" / "release")
    parser.add_argument("--runs", type=int, default=3)
    # Longer than the weather icons' 30 s replay, so that every window holds one.
    parser.add_argument("--idle", type=float, default=35, help="seconds of idling measured")
    parser.add_argument("--counts", default="1,8,20")
    parser.add_argument("--app", type=Path, help="the tirvelle to measure (default: the build's)")
    parser.add_argument("--running", action="store_true",
                        help="measure the widgets running instead of the start")
    parser.add_argument("--side-panel", action="store_true",
                        help="measure the side panel opened once and closed")
    parser.add_argument("--web", action="store_true",
                        help="measure the app with 0 and 1 browser beside the bare web floor")
    args = parser.parse_args()
    args.counts = [int(c) for c in args.counts.split(",")]
    KINDS.update(load_kinds(args.build))
    if args.kind not in KINDS:
        raise SystemExit(f"{args.kind} is no kind of this build: {', '.join(sorted(KINDS))}")
    program = args.app or args.build / "bin" / "tirvelle"
    if not os.environ.get("DISPLAY"):
        raise SystemExit("run inside scripts/desktop-session")
    if args.running and args.kind not in RUNNING:
        raise SystemExit(f"{args.kind} does not tick")
    if args.web and args.kind != "browser":
        raise SystemExit("--web measures the browser")
    floors = (["desktop-floor"] + (["desktop-video-floor"] if args.kind == "video" else [])
              + (["desktop-web-floor"] if args.web else []))
    for path in (program, *(args.build / "bin" / floor for floor in floors)):
        if not path.exists():
            raise SystemExit(f"{path} is missing: build the release preset")
    page = None
    if args.web or PAGE_ADDRESS[0] + ":" + str(PAGE_ADDRESS[1]) in json.dumps(KINDS[args.kind]):
        page = LoopbackPage()
        # Chromium refuses its sandbox to root and ends the process; the pages are our own.
        if os.geteuid() == 0:
            os.environ["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    screen = screen_id(primary_monitor())
    if args.web:
        web_table(args, program, screen, page)
        return
    table = (side_panel_table if args.side_panel
             else running_table if args.running else startup_table)
    table(args, program, screen)


if __name__ == "__main__":
    main()
