#!/usr/bin/env python3
"""Writes xls_dates.xlsx: one sheet of date, date-time and time cells whose
serials test how a binary workbook's dates come back (the days around the
1900 system's phantom 29 February, fractions of a day and of a second,
a time past a day). LibreOffice converts it to xls_dates.xls (see
README.md); the workbook is kept in the tree so that the tests need no
Python nor LibreOffice."""
import os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_cases import ROOT, write_parts  # noqa: E402

# (serial, style): style 1 a date, 2 a date and time, 3 a time of day,
# 4 an elapsed time; each row's B cell holds the serial as a plain number.
CASES = [(1, 1), (59, 1), (60, 1), (61, 1), (44197, 1), (44197.25, 2), (44197.5000057870, 2),
         (0.5, 3), (1 / 86400, 3), (1.5, 4), (45351.75, 2)]

rows = []
for k, (serial, style) in enumerate(CASES, start=1):
    rows.append(f'<row r="{k}"><c r="A{k}" s="{style}"><v>{serial!r}</v></c><c r="B{k}"><v>{serial!r}</v></c></row>')
SHEET = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
         '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
         + "".join(rows) + '</sheetData></worksheet>')

STYLES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="3"><numFmt numFmtId="164" formatCode="yyyy\\-mm\\-dd hh:mm:ss"/><numFmt numFmtId="165" formatCode="hh:mm:ss"/><numFmt numFmtId="166" formatCode="[h]:mm:ss"/></numFmts>
<cellXfs count="5"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="166"/></cellXfs></styleSheet>"""

WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Dates" sheetId="1" r:id="rId1"/></sheets></workbook>"""

RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>"""

TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>
</Types>"""

write_parts(os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), "xls_dates.xlsx"),
            [("[Content_Types].xml", TYPES), ("_rels/.rels", ROOT), ("xl/workbook.xml", WORKBOOK),
             ("xl/_rels/workbook.xml.rels", RELS), ("xl/styles.xml", STYLES), ("xl/worksheets/sheet1.xml", SHEET)])
