#!/usr/bin/python3
"""Makes two_sheets.xlsx, the workbook the writer writes into in its tests
(sheet_update_test.cpp, check_sheet_update.py): two sheets with styles, a
formula, a merged range, column widths and shared strings.
    make_two_sheets.py OUT.xlsx
"""
import sys

import openpyxl
from openpyxl.styles import Font, PatternFill

book = openpyxl.Workbook()
data = book.active
data.title = "Data"
data["A1"] = "name"
data["A1"].font = Font(bold=True)
data["B1"] = "value"
data["A2"], data["B2"] = "alpha", 1.5
data["A3"], data["B3"] = "beta", 2.5
data["B4"] = "=SUM(B2:B3)"
data["D1"] = "merged"
data.merge_cells("D1:E2")
data["C6"] = 42
data["C6"].fill = PatternFill("solid", fgColor="FFFF00")
data["C6"].number_format = "0.00"
data.column_dimensions["A"].width = 20
notes = book.create_sheet("Notes")
notes["A1"] = "kept text"
notes["B2"] = 7
book.save(sys.argv[1])
