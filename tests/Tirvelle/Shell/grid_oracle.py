"""Independent computation of the desktop grid, written from the grid's formulas.

Reads a JSON list of cases ({"frame": [x, y, w, h], "visible": [x, y, w, h], "cell": c,
"spacing": s, "probes": [[x, y], ...]}) on stdin, y growing upwards, and prints for each case
the row and column counts, the positions in band order, each position's cell corner, the
footprint frames and candidate origins of every widget size, and the nearest candidate to each
probe. "fill" holds, per footprint ("2x1"), the origins the free-cell search gives when a
screen is filled one widget at a time, each result occupied before the next search, until the
search falls back to the top-left cell (origins relative to the frame, as windows store them).
With "occupied" ([[x, y, w, h], ...] relative to the frame) in a case, "free" holds per footprint
the first free cell among those rectangles.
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

    def intersects(a, b):
        return (max(a[0], b[0]) < min(a[0] + a[2], b[0] + b[2])
                and max(a[1], b[1]) < min(a[1] + a[3], b[1] + b[3]))

    def free_origin(c, r, occupied):
        lift = vy - fy
        w, h = size(c, r)

        def footprint(row, column):
            x, y = corner(row, column)
            return [x - fx, (y - h) - vy + lift, w, h]

        per_band = rows * BAND_WIDTH
        i = 0
        while per_band > 0:
            column = BAND_WIDTH * (i // per_band) + (i % per_band) % 2
            row = (i % per_band) // 2
            if column >= columns:
                break
            if row + r < rows and column + c < columns:
                candidate = footprint(row, column)
                if not any(intersects(o, candidate) or o == candidate for o in occupied):
                    return candidate
            i += 1
        return footprint(0, 0)

    fill = {}
    for c, r in FOOTPRINTS:
        occupied, origins = [], []
        for _ in range(100):
            found = free_origin(c, r, occupied)
            origins.append(found[:2])
            if found in occupied:
                break
            occupied.append(found)
        fill[f"{c}x{r}"] = origins

    # "sequence": footprints ([c, r]) placed one after another, as a first run does; their
    # origins in desktop coordinates.
    placed, taken = [], []
    for c, r in case.get("sequence", []):
        found = free_origin(c, r, taken)
        taken.append(found)
        placed.append([found[0] + fx, found[1] + fy])

    # With "occupied" given (rectangles relative to the frame): the first free cell of each
    # footprint among them.
    free = {f"{c}x{r}": free_origin(c, r, case["occupied"])[:2]
            for c, r in FOOTPRINTS} if "occupied" in case else {}

    return {"rows": rows, "columns": columns, "positions": positions, "fill": fill, "free": free,
            "placed": placed,
            "corners": [corner(r, c) for r, c in positions], "frames": frames,
            "sizes": [size(c, r) for c, r in FOOTPRINTS],
            "candidates": candidates, "nearest": nearest}


if __name__ == "__main__":
    print(json.dumps([solve(case) for case in json.load(sys.stdin)]))
