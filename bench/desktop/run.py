#!/usr/bin/env python3
"""Idle cost of stopwatch widgets on a private desktop: for 1, 8 and 20 stopped stopwatches,
under the software scene graph and under OpenGL, starts tirvelle with a stored list, waits for
the first widget window, then measures 30 s of idling. Prints one table.

    scripts/desktop-session bench/desktop/run.py [BUILD_DIR]
"""
import json
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

BUILD = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "build/bench")
APP = BUILD / "bin" / "tirvelle"
IDLE_SECONDS = 30
TICK = os.sysconf("SC_CLK_TCK")


def stored_list(count):
    widgets = []
    for i in range(count):
        column, row = divmod(i, 5)
        widgets.append({"type": "stopwatch", "size": "small", "duration": 0, "laps": [],
                        "showMilliseconds": True, "photoBlur": False, "photoOverlay": False,
                        "pinToTop": False,
                        "positions": [{"origin": {"x": 15 + column * 180.2, "y": 40 + row * 180}}]})
    return json.dumps(widgets, separators=(",", ":"))


def screen_id():
    probe = subprocess.run([str(BUILD / "tests" / "desktop-probe")], input="screens\nquit\n",
                           capture_output=True, text=True, timeout=30)
    for line in probe.stdout.splitlines():
        message = json.loads(line)
        if "screens" in message:
            return message["screens"][0]["id"]
    raise SystemExit("no screen identifier")


def widget_window_mapped():
    out = subprocess.run(["wmctrl", "-l"], capture_output=True, text=True).stdout
    return "Stopwatch" in out


def cpu_ticks(pid):
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def status_value(pid, key):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith(key + ":"):
            return int(line.split()[1])
    return 0


def pss_kib(pid):
    for line in Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines():
        if line.startswith("Pss:"):
            return int(line.split()[1])
    return 0


def measure(count, backend, screen):
    with tempfile.TemporaryDirectory(prefix="tirvelle-bench-") as root:
        env = dict(os.environ, HOME=root, XDG_CONFIG_HOME=f"{root}/config",
                   XDG_DATA_HOME=f"{root}/data", XDG_CACHE_HOME=f"{root}/cache",
                   XDG_RUNTIME_DIR=f"{root}/runtime")
        os.makedirs(f"{root}/runtime", mode=0o700)
        config = Path(root, "config", "tirvelle")
        config.mkdir(parents=True)
        widgets = stored_list(count).replace('"origin"', f'"screen":"{screen}","space":"","origin"')
        (config / "org.tirvelle.Tirvelle.json").write_text(json.dumps({"version": 1, "values": {
            "kUserdefaultsWidgets": {"type": "string", "value": widgets},
            "kUserDefaultsCreateDefault": {"type": "bool", "value": True}}}))
        if backend == "opengl":
            env["QT_QUICK_BACKEND"] = "opengl"
            env["QSG_RENDER_LOOP"] = "basic"
        started = time.monotonic()
        process = subprocess.Popen([str(APP)], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        while not widget_window_mapped():
            if time.monotonic() - started > 60:
                process.kill()
                raise SystemExit("no widget window within 60 s")
            time.sleep(0.01)
        first_window = time.monotonic() - started
        time.sleep(3)
        ticks, switches = cpu_ticks(process.pid), status_value(process.pid, "voluntary_ctxt_switches")
        time.sleep(IDLE_SECONDS)
        cpu = (cpu_ticks(process.pid) - ticks) / TICK
        rate = (status_value(process.pid, "voluntary_ctxt_switches") - switches) / IDLE_SECONDS
        rss, pss = status_value(process.pid, "VmRSS"), pss_kib(process.pid)
        process.terminate()
        process.wait(timeout=20)
        return [backend, count, rss // 1024, pss // 1024, f"{cpu:.2f}", f"{rate:.1f}",
                f"{first_window * 1000:.0f}"]


def main():
    screen = screen_id()
    rows = [measure(count, backend, screen) for backend in ("software", "opengl")
            for count in (1, 8, 20)]
    header = ["backend", "widgets", "RSS MiB", "PSS MiB", f"CPU s / {IDLE_SECONDS} s",
              "vol. ctx sw / s", "first window ms"]
    widths = [max(len(str(x)) for x in col) for col in zip(header, *rows)]
    for row in [header, ["-" * w for w in widths], *rows]:
        print(" | ".join(str(v).ljust(w) for v, w in zip(row, widths)))


if __name__ == "__main__":
    main()
