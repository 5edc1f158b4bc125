#!/usr/bin/env python3
"""Peak resident memory of one photos-widget turn on a 12-megapixel JPEG (4000x3000, made here
by ffmpeg), shown in a large widget (345x345 device pixels): the floor (Qt and the decoder
loaded, nothing decoded), decoded whole and then scaled, and decoded at the shown size. Each
run is a process of its own; medians of 5. Usage: run.py BUILD_DIR (a release build with
benchmarks: cmake --preset bench)."""

import statistics
import subprocess
import sys
import tempfile
from pathlib import Path


def main():
    program = Path(sys.argv[1]) / "bench" / "bench_picture_decode"
    with tempfile.TemporaryDirectory() as folder:
        picture = Path(folder) / "photo.jpg"
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                        "testsrc2=size=4000x3000", "-frames:v", "1", "-q:v", "3", str(picture)],
                       check=True)
        print(f"{picture.stat().st_size / 2**20:.1f} MiB JPEG, 4000x3000, shown at 345x345")
        print(f"{'way':<8}{'peak MiB':>10}{'over floor MiB':>16}")
        for mode in ("floor", "whole", "shown"):
            peaks, over = [], []
            for _ in range(5):
                out = subprocess.run([str(program), mode, str(picture), "345", "345"],
                                     check=True, capture_output=True, text=True).stdout.split()
                floor, peak = int(out[out.index("before") + 1]), int(out[out.index("peak") + 1])
                peaks.append(peak / 1024)
                over.append((peak - floor) / 1024)
            print(f"{mode:<8}{statistics.median(peaks):>10.1f}{statistics.median(over):>16.1f}")


if __name__ == "__main__":
    main()
