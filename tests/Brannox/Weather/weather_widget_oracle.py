#!/usr/bin/env python3
"""What the weather widget shows, worked out with zoneinfo: reads a JSON question on stdin and
prints the answer as JSON.

  {"machineZone", "placeZone", "now", "hours": [seconds], "days": [seconds], "show24"}
  -> {"hours": [seconds], "days": [seconds], "hourLabels": [...], "weekdays": [...]}

Hours are kept from the start of now's hour, days from the start of now's day, both on the
machine's wall clock (a repeated hour read as its first pass), at most 6 and 4; labels are
written on the place's wall clock ("HH", or the hour and AM/PM)."""

import json
import sys
from datetime import datetime, timezone
from zoneinfo import ZoneInfo


def main():
    question = json.load(sys.stdin)
    machine = ZoneInfo(question["machineZone"])
    place = ZoneInfo(question["placeZone"])
    local = datetime.fromtimestamp(question["now"], machine)
    # fold=0: the first pass of a repeated wall-clock time.
    hour_start = datetime(local.year, local.month, local.day, local.hour, tzinfo=machine)
    day_start = datetime(local.year, local.month, local.day, tzinfo=machine)
    hours = [t for t in question["hours"] if t >= hour_start.timestamp()][:6]
    days = [t for t in question["days"] if t >= day_start.timestamp()][:4]

    def label(t):
        wall = datetime.fromtimestamp(t, timezone.utc).astimezone(place)
        if question["show24"]:
            return f"{wall.hour:02d}"
        return f"{wall.hour % 12 or 12}{'AM' if wall.hour < 12 else 'PM'}"

    weekdays = [datetime.fromtimestamp(t, place).strftime("%A") for t in days]
    json.dump({"hours": hours, "days": days, "hourLabels": [label(t) for t in hours],
               "weekdays": weekdays}, sys.stdout)


if __name__ == "__main__":
    main()
