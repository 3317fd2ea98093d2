#!/usr/bin/env python3
"""Writes cells.xlsx and cells.ods: the cells read as they were stored
(booleans, texts of blanks or with blanks at their ends, an empty text, a
merged cell's hidden neighbour that kept its value) and defined names that
are no one range. Run it again after changing it; the workbooks are kept in
the tree so that the tests need no Python."""
import os, sys
from make_cases import write_parts, RELS, ROOT, TYPES

# Sheet "Cells": booleans among numbers and texts; texts of blanks, with
# blanks at their ends, empty; A5:B5 merged, B5 keeping its own 7.
# Sheet "Flags": a header, then a column of booleans, one of numbers, one of
# booleans and numbers, one of booleans and texts (one of two lines, which
# the booleans below it are counted past).
XLSX_SHEET1 = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="b"><v>1</v></c><c r="B1" t="b"><v>0</v></c><c r="C1"><v>5</v></c><c r="D1" t="s"><v>0</v></c></row>
<row r="2"><c r="A2"><v>2</v></c><c r="B2" t="s"><v>1</v></c><c r="C2" t="inlineStr"><is><t xml:space="preserve">  pad  </t></is></c><c r="D2" t="b"><v>1</v></c></row>
<row r="3"><c r="A3" t="s"><v>2</v></c><c r="B3" t="s"><v>3</v></c><c r="C3" t="inlineStr"><is><t xml:space="preserve">   </t></is></c></row>
<row r="5"><c r="A5"><v>6</v></c><c r="B5"><v>7</v></c><c r="C5" t="b"><v>0</v></c></row>
</sheetData><mergeCells count="1"><mergeCell ref="A5:B5"/></mergeCells></worksheet>"""

XLSX_SHEET2 = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="s"><v>4</v></c><c r="B1" t="s"><v>5</v></c><c r="C1" t="s"><v>6</v></c><c r="D1" t="s"><v>7</v></c></row>
<row r="2"><c r="A2" t="b"><v>1</v></c><c r="B2"><v>1</v></c><c r="C2" t="b"><v>1</v></c><c r="D2" t="b"><v>0</v></c></row>
<row r="3"><c r="A3" t="b"><v>0</v></c><c r="B3"><v>0</v></c><c r="C3"><v>2</v></c><c r="D3" t="s"><v>8</v></c></row>
<row r="4"><c r="A4" t="b"><v>1</v></c><c r="B4"><v>3</v></c><c r="C4" t="b"><v>0</v></c><c r="D4" t="b"><v>1</v></c></row>
</sheetData></worksheet>"""

XLSX_SHARED = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<si><t xml:space="preserve">   </t></si><si><t xml:space="preserve"> x </t></si><si><t></t></si><si><t>TRUE</t></si>
<si><t>ok</t></si><si><t>n</t></si><si><t>mix</t></si><si><t>word</t></si><si><t>no
more</t></si></sst>"""

XLSX_STYLES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><cellXfs count="1"><xf numFmtId="0"/></cellXfs></styleSheet>"""

XLSX_WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Cells" sheetId="1" r:id="rId1"/><sheet name="Flags" sheetId="2" r:id="rId2"/></sheets>
<definedNames><definedName name="k">42</definedName><definedName name="two">Cells!$A$1:$B$2,Cells!$D$1:$E$2</definedName>
<definedName name="one">Cells!$A$1:$B$2</definedName></definedNames></workbook>"""

# The same cells of sheet "Cells" as an OpenDocument spreadsheet: A5 spans
# two columns, its covered neighbour keeping 7; a text of three blanks is
# <text:s text:c="3"/>.
ODS_CONTENT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"><office:body><office:spreadsheet>
<table:table table:name="Cells">
<table:table-row><table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell><table:table-cell office:value-type="boolean" office:boolean-value="false"><text:p>FALSE</text:p></table:table-cell><table:table-cell office:value-type="float" office:value="5"><text:p>5</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p><text:s text:c="3"/></text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell office:value-type="float" office:value="2"><text:p>2</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p><text:s/>x<text:s/></text:p></table:table-cell><table:table-cell office:value-type="string"><text:p><text:s text:c="2"/>pad<text:s text:c="2"/></text:p></table:table-cell><table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p/></table:table-cell><table:table-cell office:value-type="string"><text:p>TRUE</text:p></table:table-cell><table:table-cell office:value-type="string" office:string-value="   "/></table:table-row>
<table:table-row><table:table-cell/></table:table-row>
<table:table-row><table:table-cell table:number-columns-spanned="2" office:value-type="float" office:value="6"><text:p>6</text:p></table:table-cell><table:covered-table-cell office:value-type="float" office:value="7"><text:p>7</text:p></table:covered-table-cell><table:table-cell office:value-type="boolean" office:boolean-value="false"><text:p>FALSE</text:p></table:table-cell></table:table-row>
</table:table></office:spreadsheet></office:body></office:document-content>"""

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(sys.argv[0]))
    write_parts(os.path.join(here, "cells.xlsx"),
                [("[Content_Types].xml", TYPES), ("_rels/.rels", ROOT), ("xl/workbook.xml", XLSX_WORKBOOK),
                 ("xl/_rels/workbook.xml.rels", RELS), ("xl/sharedStrings.xml", XLSX_SHARED),
                 ("xl/styles.xml", XLSX_STYLES), ("xl/worksheets/sheet1.xml", XLSX_SHEET1),
                 ("xl/worksheets/sheet2.xml", XLSX_SHEET2)])
    write_parts(os.path.join(here, "cells.ods"),
                [("mimetype", "application/vnd.oasis.opendocument.spreadsheet"), ("content.xml", ODS_CONTENT)])
