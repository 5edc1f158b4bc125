# Draws the reference picture of a ring gauge with PIL, independently of the gauge's own code:
# a full background ring and, over it, the value arc from twelve o'clock clockwise with round
# ends. Drawn eight times larger and scaled down, so that its edges are smoothed as well.
#   gauge-reference.py OUT SIZE LEFT TOP SIDE LINE VALUE
import math
import sys

from PIL import Image, ImageDraw

out, size, left, top, side, line, value = sys.argv[1], *map(float, sys.argv[2:])
scale = 8
picture = Image.new("RGB", (int(size) * scale, int(size) * scale), "white")
draw = ImageDraw.Draw(picture)
cx = (left + side / 2) * scale
cy = (top + side / 2) * scale
outer = side / 2 * scale
width = round(line * scale)
draw.ellipse([cx - outer, cy - outer, cx + outer, cy + outer], outline=(0, 0, 255), width=width)
fraction = min(max(value, 0.0), 1.0)
if fraction > 0:
    start, end = -90.0, -90.0 + 360.0 * fraction
    draw.arc([cx - outer, cy - outer, cx + outer, cy + outer], start, end, fill=(255, 0, 0),
             width=width)
    middle = outer - width / 2
    for angle in (start, end):
        x = cx + middle * math.cos(math.radians(angle))
        y = cy + middle * math.sin(math.radians(angle))
        r = width / 2
        draw.ellipse([x - r, y - r, x + r, y + r], fill=(255, 0, 0))
picture.resize((int(size), int(size)), Image.BOX).save(out)
