"""Independent computation of the desktop grid, written from the grid's formulas.

Reads a JSON list of cases ({"frame": [x, y, w, h], "visible": [x, y, w, h], "cell": c,
"spacing": s, "probes": [[x, y], ...]}) on stdin, y growing upwards, and prints for each case
the row and column counts, the positions in band order, each position's cell corner, the
footprint frames and candidate origins of every widget size, and the nearest candidate to each
probe.
"""
import json
import math
import sys

BAND_WIDTH = 2
# columns x rows of small, medium, large, xLarge, xLandscapeLarge
FOOTPRINTS = [(1, 1), (2, 1), (2, 2), (2, 4), (4, 2)]


def count_rows(visible_height, cell, spacing):
    n = 0
    while not visible_height <= n * (cell + spacing):
        n += 1
    return n


def count_columns(width, cell, spacing):
    n = 0
    while not width <= n * cell + (n - 1) * spacing:
        n += 1
    return n


def solve(case):
    fx, fy, fw, fh = case["frame"]
    vx, vy, vw, vh = case["visible"]
    cell, spacing = case["cell"], case["spacing"]
    visible_max_y = vy + vh
    rows = count_rows(vh, cell, spacing)
    columns = count_columns(fw, cell, spacing)

    positions = []
    for i in range(rows * columns):
        per_band = rows * BAND_WIDTH
        band, k = divmod(i, per_band)
        row, column = k // BAND_WIDTH, band * BAND_WIDTH + k % BAND_WIDTH
        if column < columns:
            positions.append([row, column])

    def corner(row, column):
        return [fx + column * cell + (column + 1) * spacing,
                visible_max_y + 2 - (row * cell + (row + 1) * spacing * 1.01)]

    def size(c, r):
        return [c * cell + (c - 1) * spacing, r * cell + (r - 1) * spacing]

    frames = []
    for row, column in positions:
        x, y = corner(row, column)
        per_size = []
        for c, r in FOOTPRINTS:
            w, h = size(c, r)
            per_size.append([x - fx, (y - h) - vy, w, h])
        frames.append(per_size)

    candidates = {}
    nearest = {}
    for r in sorted({r for _, r in FOOTPRINTS}):
        origins = []
        for row, column in positions:
            origins.append([fx + column * cell + (column + 1) * spacing,
                            visible_max_y + 2 - ((row + 1) * spacing * 1.01 + row * cell)
                            - (r * cell + (r - 1) * spacing)])
        candidates[str(r)] = origins
        found = []
        for px, py in case["probes"]:
            ranked = sorted(origins, key=lambda o: math.sqrt((o[1] - py) ** 2 + (o[0] - px) ** 2))
            found.append(ranked[0] if ranked else None)
        nearest[str(r)] = found

    return {"rows": rows, "columns": columns, "positions": positions,
            "corners": [corner(r, c) for r, c in positions], "frames": frames,
            "sizes": [size(c, r) for c, r in FOOTPRINTS],
            "candidates": candidates, "nearest": nearest}


if __name__ == "__main__":
    print(json.dumps([solve(case) for case in json.load(sys.stdin)]))
