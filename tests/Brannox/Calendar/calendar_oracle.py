# The calendar widget's grids and day ranges as python's calendar and zoneinfo make them.
# Input (JSON on standard input): {"months": [[year, month, firstWeekday 1=Sunday..7], ...],
# "ranges": [{"zone", "start", "end"} (wall times, ISO)]}. Output: {"months": [[first date,
# count], ...], "ranges": [[["lower", "upper"], ...], ...]} (UTC, ISO, to the second).
import calendar
import datetime
import json
import sys
from zoneinfo import ZoneInfo

question = json.load(sys.stdin)
months = []
for year, month, first in question["months"]:
    # python counts weekdays from Monday = 0; ours from Sunday = 1.
    weeks = calendar.Calendar((first + 5) % 7).monthdatescalendar(year, month)
    count = min(42, len(weeks) * 7 + 1)
    months.append([weeks[0][0].isoformat(), count])

ranges = []
utc = datetime.timezone.utc
for event in question["ranges"]:
    zone = ZoneInfo(event["zone"])
    start = datetime.datetime.fromisoformat(event["start"]).replace(tzinfo=zone)
    end = datetime.datetime.fromisoformat(event["end"]).replace(tzinfo=zone)
    parts = []
    day = start.date()
    while datetime.datetime.combine(day, datetime.time(), zone) < end:
        midnight = datetime.datetime.combine(day, datetime.time(), zone)
        following = datetime.datetime.combine(day + datetime.timedelta(days=1), datetime.time(), zone)
        lower = max(start, midnight)
        upper = min(end, following)
        parts.append([lower.astimezone(utc).strftime("%Y-%m-%dT%H:%M:%SZ"),
                      upper.astimezone(utc).strftime("%Y-%m-%dT%H:%M:%SZ")])
        day += datetime.timedelta(days=1)
    ranges.append(parts)
print(json.dumps({"months": months, "ranges": ranges}))
