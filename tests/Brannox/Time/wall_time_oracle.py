# The next moment a wall-clock time comes, computed with zoneinfo: for each day from the base's
# local date on, that day's time read with fold=0 - the first of a time the clocks show twice,
# and for a time they skip the offset before the jump (so it comes later by the jump) - and the
# first such moment after the base. A weekday (1 = Sunday ... 7 = Saturday) keeps only its days.
import datetime
import json
import sys
from zoneinfo import ZoneInfo

UTC = datetime.timezone.utc


def next_date(case):
    zone = ZoneInfo(case["zone"])
    base = datetime.datetime.fromtimestamp(case["base"], UTC)
    day = base.astimezone(zone).date()
    wall = datetime.time(case["hour"], case["minute"], case["second"])
    for offset in range(9):
        date = day + datetime.timedelta(days=offset)
        if case.get("weekday") and date.isoweekday() % 7 + 1 != case["weekday"]:
            continue
        moment = datetime.datetime.combine(date, wall, tzinfo=zone).astimezone(UTC)
        if moment > base:
            return int(moment.timestamp())
    return None


json.dump([next_date(case) for case in json.load(sys.stdin)], sys.stdout)
