# The stopwatch's display text computed independently: whole seconds and hundredths truncated
# toward zero, the time first held within 0...3599.99 (NaN as 0).
import json
import math
import sys

def text(seconds, hundredths):
    if seconds is None or math.isnan(seconds):
        seconds = 0.0
    seconds = min(max(seconds, 0.0), 3599.99)
    whole = math.trunc(seconds)
    base = "%02d:%02d" % (whole // 60, whole % 60)
    if not hundredths:
        return base
    return base + ".%02d" % (math.trunc(seconds * 100) % 100)

cases = json.load(sys.stdin)
json.dump([text(c["t"], c["h"]) for c in cases], sys.stdout)
