# The timer's display text computed independently: the seconds moved on by 1.0 and back by 0.2,
# cut to whole seconds; "m:ss" below an hour, "h:mm:ss" from it. Times below zero read as zero.
import json
import math
import sys

def text(seconds):
    if seconds is None or math.isnan(seconds):
        seconds = 0.0
    seconds = min(max(seconds, 0.0), 1e9)
    s = math.trunc((seconds + 1.0) + -0.2)
    hours, rest = divmod(s, 3600)
    minutes, secs = divmod(rest, 60)
    if s < 3600:
        return "%d:%02d" % (minutes, secs)
    return "%d:%02d:%02d" % (hours, minutes, secs)

json.dump([text(t) for t in json.load(sys.stdin)], sys.stdout)
