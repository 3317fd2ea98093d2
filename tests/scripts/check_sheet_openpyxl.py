#!/usr/bin/python3
"""A workbook from the writer, opened by openpyxl: every cell holds what the
writer says it wrote (tarnsplit-sheet-write cases), compared exactly.

    check_sheet_openpyxl.py TARNSPLIT_SHEET_WRITE WORK_FOLDER

Exits 77 (skipped) where openpyxl is not installed.

openpyxl gives dates as datetimes rounded to the millisecond: a date cell is
compared with openpyxl's own conversion of the expected serial, and its
number format checked. It leaves the format's "_xHHHH_" escapes in shared
strings as they are (it only undoes the "_x005F_" one), so a text's expected
value is its escaped form.
"""
import math
import os
import re
import subprocess
import sys

try:
    import openpyxl
    from openpyxl.utils.datetime import from_excel
except ImportError:
    print("openpyxl is not installed (Debian: python3-openpyxl): skipped")
    sys.exit(77)


def escaped(text):
    # The characters XML 1.0 cannot hold, and CR, as the writer escapes them.
    return re.sub("[\x00-\x08\x0b-\x1f\ufffe\uffff]", lambda m: "_x%04X_" % ord(m.group(0)), text)


def main():
    writer, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    book_path = os.path.join(work, "cases.xlsx")
    expected_path = os.path.join(work, "cases.txt")
    subprocess.run([writer, "cases", book_path, expected_path], check=True)
    expected = {}
    sheet_name = None
    with open(expected_path, encoding="ascii") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "sheet":
                sheet_name = bytes.fromhex(fields[1]).decode("utf-8")
            else:
                expected[fields[0]] = (fields[1], fields[2])

    book = openpyxl.load_workbook(book_path)
    failures = []
    if book.sheetnames != [sheet_name]:
        failures.append("sheet names %r, expected [%r]" % (book.sheetnames, sheet_name))
    sheet = book.worksheets[0]
    seen = set()
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            ref = cell.coordinate
            seen.add(ref)
            if ref not in expected:
                failures.append("%s: %r where no cell was written" % (ref, cell.value))
                continue
            kind, value = expected[ref]
            got = cell.value
            if kind == "n":
                want = float.fromhex(value)
                # An integer's text reads as an int: "-0" as 0, its sign
                # kept only by a float.
                ok = isinstance(got, (int, float)) and not isinstance(got, bool) and float(got) == want and (
                    isinstance(got, int) or math.copysign(1, got) == math.copysign(1, want))
            elif kind == "d":
                want = from_excel(float.fromhex(value))
                ok = got == want and cell.is_date and cell.number_format in ("yyyy-mm-dd hh:mm:ss", "yyyy-mm-dd")
            else:
                want = escaped(bytes.fromhex(value).decode("utf-8"))
                # openpyxl gives an empty shared string as no value.
                ok = got == want
            if not ok:
                failures.append("%s: %r (%s), expected %r" % (ref, got, cell.number_format, want))
    for ref, (kind, value) in expected.items():
        if ref not in seen and not (kind == "s" and value == ""):
            failures.append("%s: missing, expected %s %s" % (ref, kind, value))
    if failures:
        print("\n".join(failures))
        sys.exit(1)
    print("openpyxl %s read %d cells as written" % (openpyxl.__version__, len(seen)))


main()
