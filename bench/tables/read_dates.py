"""Times pandas' read_csv with parse_dates on a table whose first column
holds "yyyy-mm-dd HH:MM:SS" date-times; prints its best time in seconds and
the first value, as seconds since 1970 UTC.

    python3 read_dates.py FILE
"""
import sys
import time

import pandas

best = float("inf")
for _ in range(3):
    start = time.perf_counter()
    frame = pandas.read_csv(sys.argv[1], parse_dates=[0])
    best = min(best, time.perf_counter() - start)
first = frame.iloc[0, 0]
print("read_csv(parse_dates) %.6f %s %.17g" % (best, frame.dtypes.iloc[0], first.value / 1e9))
