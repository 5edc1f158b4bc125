#!/usr/bin/env python3
"""Compares stats-dump with the machine's own tools: memory with `free -b`, the start volume
with `df -B1 /`, the processor load with `vmstat` over the same moment (a busy python3 loop
runs meanwhile). Where it may mount a loop device (as root), also a file system with half its
blocks reserved, against df. The application list needs a desktop: tests/desktop covers it.

    stats_dump_check.py STATS_DUMP
"""

import math
import os
import subprocess
import sys
import tempfile
import time

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def rounded_up(count, base):
    units = ["bytes", "KB", "MB", "GB", "TB", "PB", "EB"]
    unit, number = 0, float(count)
    while unit + 1 < len(units) and number >= base:
        number /= base
        unit += 1
    decimals = 0 if unit <= 1 else 1 if unit == 2 else 2
    return math.ceil(round(number * 10**decimals) / 10**decimals), units[unit]


def split_amount(text):
    digits = "".join(c for c in text if c.isdigit())
    return int(digits), text[len(digits):]


def compare_usage(name, line, used, total, base, percent, tolerance, used_after=None):
    """used_after: a second reading taken after the tool's, for an amount that moves while it
    runs; the tool's value may lie anywhere between the two readings."""
    low_used, high_used = sorted((used, used if used_after is None else used_after))
    low_percent = percent(low_used) if callable(percent) else percent
    high_percent = percent(high_used) if callable(percent) else percent
    value, description = int(line[1]), line[2]
    check(low_percent - tolerance <= value <= high_percent + tolerance,
          f"{name}: {value}% against {low_percent}..{high_percent}% from the tool")
    used_text, total_text = description.split("/")
    check(split_amount(total_text) == rounded_up(total, base),
          f"{name}: total {total_text} against {rounded_up(total, base)}")
    # The amount is held to the same share of the total as the percentage: memory moves by tens
    # of megabytes between two readings a second apart (the tool's own process counts in its).
    number, unit = split_amount(used_text)
    low, high = rounded_up(max(0, low_used - total * tolerance // 100), base), rounded_up(
        high_used + total * tolerance // 100, base)
    units = ["bytes", "KB", "MB", "GB", "TB", "PB", "EB"]
    check(units.index(low[1]) <= units.index(unit) <= units.index(high[1]) and
          (low[1] != unit or number >= low[0] - 1) and (high[1] != unit or number <= high[0] + 1),
          f"{name}: used {used_text} against {rounded_up(low_used, base)}..{rounded_up(high_used, base)}")


def memory_used():
    """free's used (total less available) and total memory, in bytes."""
    out = subprocess.run(["free", "-b"], capture_output=True, text=True,
                         check=True).stdout.splitlines()
    mem = dict(zip(["total", "used", "free", "shared", "buff/cache", "available"],
                   map(int, out[1].split()[1:])))
    return mem["total"] - mem["available"], mem["total"]


def disk_free(path):
    """df's size, used, available (bytes) and use percentage of the file system of path."""
    out = subprocess.run(["df", "-B1", "--output=size,used,avail,pcent", path],
                         capture_output=True, text=True, check=True).stdout.splitlines()
    size, used, avail, percent = out[1].split()
    return int(size), int(used), int(avail), int(percent.rstrip("%"))


def check_reserved_volume(stats_dump):
    """An ext4 image with half its blocks reserved and a 10 MB file on it, loop-mounted: the
    reserve is neither used nor available, and df leaves it out of the percentage."""
    if os.geteuid() != 0 or not os.path.exists("/dev/loop-control"):
        print("reserved volume: skipped (needs root and loop devices)")
        return
    with tempfile.TemporaryDirectory(prefix="stats-volume-") as folder:
        image, mount = os.path.join(folder, "volume.img"), os.path.join(folder, "mount")
        os.mkdir(mount)
        with open(image, "wb") as f:
            f.truncate(64 << 20)
        subprocess.run(["mkfs.ext4", "-q", "-F", "-m", "50", image], check=True)
        if subprocess.run(["mount", "-o", "loop", image, mount],
                          capture_output=True).returncode != 0:
            print("reserved volume: skipped (the loop mount was refused)")
            return
        try:
            with open(os.path.join(mount, "data"), "wb") as f:
                f.write(os.urandom(10 << 20))
            os.sync()
            dump = subprocess.run([stats_dump, "--volume", mount], capture_output=True,
                                  text=True, timeout=30)
            size, used, _, percent = disk_free(mount)
        finally:
            subprocess.run(["umount", mount], check=True)
        hd = next(line.split(" ") for line in dump.stdout.splitlines() if line.startswith("hd "))
        compare_usage("reserved volume", hd, used, size, 1000, percent, 0)


def main():
    stats_dump = sys.argv[1]
    busy = subprocess.Popen([sys.executable, "-c", "while True: pass"])
    try:
        time.sleep(1.0)
        vmstat = subprocess.Popen(["vmstat", "1", "2"], stdout=subprocess.PIPE, text=True)
        # Memory moves by gigabytes a second on a machine that builds: the dump's reading must
        # lie between one taken just before it and one just after.
        free_before = memory_used()
        dump = subprocess.run([stats_dump], capture_output=True, text=True, timeout=30)
        free_after = memory_used()
        vm_lines = vmstat.communicate(timeout=30)[0].splitlines()
        df = disk_free("/")
    finally:
        busy.kill()
    if dump.returncode != 0:
        print(f"stats-dump ended with {dump.returncode}: {dump.stderr}")
        return 1
    lines = {}
    for line in dump.stdout.splitlines():
        fields = line.split(" ", 4)
        if fields[0] != "app":
            lines[fields[0]] = fields

    heading = vm_lines[1].split()
    sample = dict(zip(heading, map(int, vm_lines[-1].split())))
    vm_load = 100 - sample["id"] - sample.get("wa", 0)
    # Two moments of a busy machine: near, not equal.
    check(abs(int(lines["cpu"][1]) - vm_load) <= 25,
          f"cpu: {lines['cpu'][1]}% against vmstat's {vm_load}%")

    total = free_before[1]
    compare_usage("ram", lines["ram"], free_before[0], total, 1024,
                  lambda used: math.ceil(100 * used / total), 1, free_after[0])

    size, used, _, percent = df
    compare_usage("hd", lines["hd"], used, size, 1000, percent, 1)
    check_reserved_volume(stats_dump)

    for failure in failures:
        print(failure)
    print(dump.stdout)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
