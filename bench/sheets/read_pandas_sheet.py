"""pandas' read_excel (openpyxl) of one workbook's first sheet into a matrix
of doubles, kept running so that make bench-sheets can alternate it with
the other readers. Reads commands from standard input, one a line:

    read        read the sheet once; prints the seconds it took
    save PATH   writes the last matrix, column after column, as
                little-endian doubles; prints its rows and columns

    python3 read_pandas_sheet.py FILE
"""
import sys
import time

import numpy
import pandas


def read(path):
    frame = pandas.read_excel(path, header=None, engine="openpyxl")
    # A column that holds text gives NaN there.
    return frame.apply(pandas.to_numeric, errors="coerce").to_numpy(dtype=float)


def main():
    path = sys.argv[1]
    matrix = None
    for line in sys.stdin:
        command, _, argument = line.strip().partition(" ")
        if command == "read":
            start = time.perf_counter()
            matrix = read(path)
            print(f"{time.perf_counter() - start:.6f}", flush=True)
        elif command == "save":
            numpy.asarray(matrix, dtype="<f8").T.tofile(argument)
            print(f"{matrix.shape[0]} {matrix.shape[1]}", flush=True)
        elif command == "quit":
            break


if __name__ == "__main__":
    main()
