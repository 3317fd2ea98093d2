#!/usr/bin/python3
"""Workbooks written into by the writer (tarnsplit-sheet-write update), as
another program sees them: every case's cells, written and kept, through
openpyxl; or each workbook opened by LibreOffice, its written sheet's rows
as LibreOffice shows them. The parts a write may not change are compared
byte for byte (their compressed bytes, CRC and method) in either run.

    check_sheet_update.py openpyxl|libreoffice TARNSPLIT_SHEET_WRITE FIXTURES WORK

Exits 77 (skipped) where openpyxl, or LibreOffice, is not installed.
"""
import datetime
import glob
import os
import shutil
import struct
import subprocess
import sys
import zipfile

DAY = datetime.datetime(2024, 2, 29)
NOON = datetime.datetime(2024, 2, 29, 12)
# The written block: 10, "new", a day over no cell, 20, a day and a time.
def block(col, row):
    cols = [chr(ord(col) + k) for k in range(3)]
    return {cols[0] + str(row): 10, cols[1] + str(row): "new", cols[2] + str(row): DAY,
            cols[0] + str(row + 1): None, cols[1] + str(row + 1): 20, cols[2] + str(row + 1): NOON}

# The written rows as LibreOffice shows them: the date column's values not
# all whole days, both in its day-and-time format; four columns wide in Data.
NARROW = ["10,new,2024-02-29 00:00:00", ",20,2024-02-29 12:00:00"]
WIDE = [row + "," for row in NARROW]
KEPT_DATA = {"A1": "name", "A2": "alpha", "B2": 1.5, "B4": "=SUM(B2:B3)", "C6": 42, "D1": "merged"}
KEPT_NOTES = {"A1": "kept text", "B2": 7}
# fixture, mode, sheet ("-": none given), top-left, written sheet, its
# cells, the workbook's sheets, the LibreOffice rows of the written sheet
CASES = [
    ("two_sheets.xlsx", "inplace", "-", "A3", "Data",
     dict(block("A", 3), A1="name", B2=1.5, C6=42, D1="merged"), ["Data", "Notes"],
     WIDE),
    ("two_sheets.xlsx", "overwritesheet", "Data", "B7", "Data",
     dict(block("B", 7), A1=None, A2=None, B4=None, C6=None, D1=None), ["Data", "Notes"],
     [",10,new,2024-02-29 00:00:00", ",,20,2024-02-29 12:00:00"]),
    ("two_sheets.xlsx", "append", "Data", "A1", "Data",
     dict(block("A", 7), **KEPT_DATA), ["Data", "Notes"],
     WIDE),
    ("two_sheets.xlsx", "inplace", "Fresh", "A1", "Fresh", block("A", 1), ["Data", "Notes", "Fresh"],
     NARROW),
    ("two_sheets_openpyxl.xlsx", "inplace", "-", "A8", "Data",
     dict(block("A", 8), **KEPT_DATA), ["Data", "Notes"],
     WIDE),
    ("two_sheets_openpyxl.xlsx", "append", "Fresh", "A1", "Fresh", block("A", 1), ["Data", "Notes", "Fresh"],
     NARROW),
]
MAY_CHANGE = {"xl/sharedStrings.xml", "xl/styles.xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
              "[Content_Types].xml"}


def raw_entries(path):
    """Each entry's (method, CRC, compressed bytes), by name."""
    out = {}
    with zipfile.ZipFile(path) as z, open(path, "rb") as f:
        for info in z.infolist():
            f.seek(info.header_offset)
            header = f.read(30)
            name_length, extra_length = struct.unpack("<HH", header[26:30])
            f.seek(info.header_offset + 30 + name_length + extra_length)
            out[info.filename] = (info.compress_type, info.CRC, f.read(info.compress_size))
    return out


def sheet_part(path, sheet):
    """The written sheet's part, by the workbook's order of sheets (the
    fixtures' sheets are sheet1.xml, sheet2.xml in that order)."""
    return None if sheet == "Fresh" else {"Data": "xl/worksheets/sheet1.xml", "Notes": "xl/worksheets/sheet2.xml"}[sheet]


def write(writer, fixtures, work, k, case):
    fixture, mode, sheet, top_left = case[:4]
    src = os.path.join(fixtures, fixture)
    out = os.path.join(work, "case%d.xlsx" % k)
    subprocess.run([writer, "update", src, out, mode, sheet, top_left], check=True)
    failures = []
    before, after = raw_entries(src), raw_entries(out)
    for name, entry in before.items():
        if name not in after:
            failures.append("%s lost" % name)
        elif name not in MAY_CHANGE and name != sheet_part(src, case[4]) and after[name] != entry:
            failures.append("%s changed" % name)
    return out, failures


def check_openpyxl(writer, fixtures, work):
    try:
        import openpyxl
    except ImportError:
        print("openpyxl is not installed (Debian: python3-openpyxl): skipped")
        sys.exit(77)
    failures = []
    for k, case in enumerate(CASES):
        out, bad = write(writer, fixtures, work, k, case)
        book = openpyxl.load_workbook(out)
        if book.sheetnames != case[6]:
            bad.append("sheets %r" % book.sheetnames)
        sheet = book[case[4]]
        for ref, want in case[5].items():
            got = sheet[ref].value
            if got != want:
                bad.append("%s: %r, expected %r" % (ref, got, want))
        if case[4] == "Data" and case[1] != "overwritesheet":
            if sheet["C6"].number_format != "0.00" or not sheet["A1"].font.b:
                bad.append("a kept cell lost its style")
        if case[4] == "Data" and "D1:E2" not in [str(r) for r in sheet.merged_cells.ranges]:
            bad.append("the merged range is gone")
        for ref, want in KEPT_NOTES.items():
            if book["Notes"][ref].value != want:
                bad.append("Notes %s: %r" % (ref, book["Notes"][ref].value))
        failures += ["case %d (%s %s %s): %s" % (k, case[0], case[1], case[2], b) for b in bad]
    return failures


def check_libreoffice(writer, fixtures, work):
    office = shutil.which("libreoffice") or shutil.which("soffice")
    if not office:
        print("LibreOffice is not installed (Debian: libreoffice-calc): skipped")
        sys.exit(77)
    failures = []
    outs = []
    for k, case in enumerate(CASES):
        out, bad = write(writer, fixtures, work, k, case)
        outs.append(out)
        failures += ["case %d: %s" % (k, b) for b in bad]
    # Every sheet of each workbook to its own CSV (the filter's 12th
    # token, -1), cells as shown: 44,34,76 comma, double quote, UTF-8.
    subprocess.run(["timeout", "150", office, "-env:UserInstallation=file://" + os.path.join(work, "profile"),
                    "--headless", "--convert-to",
                    "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
                    "--outdir", work] + outs, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for k, case in enumerate(CASES):
        path = os.path.join(work, "case%d-%s.csv" % (k, case[4]))
        if not os.path.exists(path):
            failures.append("case %d: LibreOffice made no CSV of sheet %s (%s)" %
                            (k, case[4], sorted(glob.glob(os.path.join(work, "case%d*" % k)))))
            continue
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        for row in case[7]:
            if row not in lines:
                failures.append("case %d: no row %r in %r" % (k, row, lines))
    return failures


def main():
    which, writer, fixtures, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    failures = (check_openpyxl if which == "openpyxl" else check_libreoffice)(writer, fixtures, work)
    for f in failures:
        print("FAIL", f)
    if not failures:
        print("ok: %d workbooks written into" % len(CASES))
    sys.exit(1 if failures else 0)


main()
