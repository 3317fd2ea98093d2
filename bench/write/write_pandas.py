"""Times pandas' to_csv and numpy's savetxt writing one matrix, read from
little-endian doubles (column after column); writes OUT-PREFIX.<writer>.csv
and prints one line per writer: its name and its time in seconds.

    python3 write_pandas.py MATRIX.bin ROWS COLS OUT-PREFIX
"""
import sys
import time

import numpy
import pandas


def main():
    path, rows, cols, prefix = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    matrix = numpy.fromfile(path, dtype="<f8").reshape((cols, rows)).T
    frame = pandas.DataFrame(matrix)
    writers = {
        # pandas writes the shortest texts (Python's repr) by default.
        "pandas-to_csv": lambda f: frame.to_csv(f, header=False, index=False),
        # savetxt's default, %.18e: exact, 19 significant digits always.
        "numpy-savetxt": lambda f: numpy.savetxt(f, matrix, delimiter=","),
    }
    for name, write in writers.items():
        out = f"{prefix}.{name}.csv"
        start = time.perf_counter()
        write(out)
        print(f"{name} {time.perf_counter() - start:.6f}")


if __name__ == "__main__":
    main()
