"""Times pandas' read_csv (default and float_precision="round_trip") and
numpy's loadtxt on one table file; writes each reader's matrix, column after
column, as little-endian doubles to OUT-PREFIX.<reader>.bin, and prints one
line per reader: its name and its best time in seconds.

    python3 read_pandas.py FILE HEADER-LINES OUT-PREFIX [SEPARATOR DECIMAL]

SEPARATOR " " stands for runs of blanks.
"""
import sys
import time

import numpy
import pandas


def numeric(frame):
    """The frame as doubles: a column that holds text gives NaN there."""
    return frame.apply(pandas.to_numeric, errors="coerce").to_numpy(dtype=float)


def best_of(runs, read):
    best, result = float("inf"), None
    for _ in range(runs):
        start = time.perf_counter()
        result = read()
        best = min(best, time.perf_counter() - start)
    return best, result


def main():
    path, header, prefix = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    sep = sys.argv[4] if len(sys.argv) > 4 else ","
    decimal = sys.argv[5] if len(sys.argv) > 5 else "."
    pandas_sep = r"\s+" if sep == " " else sep
    readers = {
        "pandas": lambda: numeric(pandas.read_csv(path, header=None, skiprows=header, sep=pandas_sep, decimal=decimal)),
        "pandas-round-trip": lambda: numeric(
            pandas.read_csv(path, header=None, skiprows=header, sep=pandas_sep, decimal=decimal,
                            float_precision="round_trip")),
    }
    if decimal == ".":  # loadtxt knows no decimal comma
        readers["numpy-loadtxt"] = lambda: numpy.loadtxt(
            path, delimiter=None if sep == " " else sep, skiprows=header, ndmin=2)
    for name, read in readers.items():
        try:
            seconds, matrix = best_of(3, read)
        except Exception as error:  # a reader that cannot read the table says so
            print(f"{name} failed {type(error).__name__}")
            continue
        numpy.asarray(matrix, dtype="<f8").T.tofile(f"{prefix}.{name}.bin")
        print(f"{name} {seconds:.6f} {matrix.shape[0]} {matrix.shape[1]}")


if __name__ == "__main__":
    main()
