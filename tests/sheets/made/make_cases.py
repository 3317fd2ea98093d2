#!/usr/bin/env python3
"""Writes cases.xlsx: a workbook of hand-written parts, each cell chosen for
a rule of the reader (exact numbers, texts that look like numbers, booleans,
dates and times, error cells, an empty row, a second sheet, defined names).
Run it again after changing it; the workbook is kept in the tree so that the
tests need no Python."""
import zipfile, sys, os

SHEET1 = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1:XFD1048576"/><sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>3</v></c><c r="E1" t="s"><v>4</v></c></row>
<row r="2"><c r="A2"><v>0.30000000000000004</v></c><c r="B2" t="s"><v>5</v></c><c r="C2" s="1"><v>44197</v></c><c r="D2" t="b"><v>1</v></c><c r="E2"><v>9007199254740993</v></c></row>
<row r="3"><c r="A3"><v>-0</v></c><c r="B3" t="inlineStr"><is><t>1e5</t></is></c><c r="C3" s="2"><v>44197.5</v></c><c r="D3" t="b"><v>0</v></c><c r="E3" t="e"><v>#N/A</v></c></row>
<row r="5"><c r="A5"><v>5e-324</v></c><c r="B5" t="s"><v>6</v></c><c r="C5" s="1"><v>60</v></c><c r="E5" t="inlineStr"><is><t>-Inf</t></is></c></row>
</sheetData></worksheet>"""

SHEET2 = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="3"><c r="C3"><v>1</v></c><c r="D3"><v>2</v></c></row>
<row r="4"><c r="C4"><v>3</v></c><c r="D4"><f>C4+1</f><v>4</v></c></row>
</sheetData></worksheet>"""

SHARED = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="7" uniqueCount="7">
<si><t>x</t></si><si><t>code</t></si><si><t>when</t></si><si><t>ok</t></si><si><t>big</t></si>
<si><t>007</t></si><si><r><t>say "hi", </t></r><r><t>twice</t></r></si></sst>"""

STYLES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy\\-mm\\-dd hh:mm"/></numFmts>
<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/></cellXfs></styleSheet>"""

WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Data" sheetId="1" r:id="rId1"/><sheet name="Q1 2024" sheetId="2" r:id="rId2"/></sheets>
<definedNames><definedName name="Block">'Q1 2024'!$C$3:$D$4</definedName></definedNames></workbook>"""

RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>"""

ROOT = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""

TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>
</Types>"""


def write_parts(out, parts):
    """The workbook's parts, as (name, text), into the zip file out, each
    with the same date so that the file is the same on every run."""
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts:
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text)


if __name__ == "__main__":
    write_parts(os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), "cases.xlsx"),
                [("[Content_Types].xml", TYPES), ("_rels/.rels", ROOT), ("xl/workbook.xml", WORKBOOK),
                 ("xl/_rels/workbook.xml.rels", RELS), ("xl/sharedStrings.xml", SHARED),
                 ("xl/styles.xml", STYLES), ("xl/worksheets/sheet1.xml", SHEET1),
                 ("xl/worksheets/sheet2.xml", SHEET2)])
