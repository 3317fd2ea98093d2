"""Writes the workbooks make bench-sheets reads, with the exact doubles each
holds: a sheet of random doubles, and the same with one column of texts
(shared strings), each whole and as a slice of its first rows.

    python3 make_workbooks.py FOLDER ROWS COLS SLICE-ROWS

In FOLDER: numbers-RxC.xlsx and texts-RxC.xlsx for R = ROWS and SLICE-ROWS,
each with RxC.want.bin beside it: rows, columns, then the doubles column
after column (NaN where a text is), little-endian. The sheet XML is written
as spreadsheet programs write it (<row r spans><c r="B2"><v>), each double
as its shortest text that reads back to it (up to 17 digits), the parts
deflated. Made from a fixed seed: the same files every time.
"""
import random
import struct
import sys
import zipfile

TEXT_COLUMN = 4  # column E of the texts sheet
DISTINCT_TEXTS = 5000

CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/xl/workbook.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    '<Override PartName="/xl/worksheets/sheet1.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
    '<Override PartName="/xl/styles.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
    '<Override PartName="/xl/sharedStrings.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
    '</Types>')
PACKAGE_RELS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" '
    'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" '
    'Target="xl/workbook.xml"/></Relationships>')
WORKBOOK = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
    'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
    '<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>')
WORKBOOK_RELS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" '
    'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" '
    'Target="worksheets/sheet1.xml"/>'
    '<Relationship Id="rId2" '
    'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
    '<Relationship Id="rId3" '
    'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" '
    'Target="sharedStrings.xml"/></Relationships>')
STYLES = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
    '<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
    '<fills count="2"><fill><patternFill patternType="none"/></fill>'
    '<fill><patternFill patternType="gray125"/></fill></fills>'
    '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
    '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
    '<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>'
    '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>'
    '</styleSheet>')


def column_name(c):
    name = ""
    c += 1
    while c:
        c, r = divmod(c - 1, 26)
        name = chr(ord("A") + r) + name
    return name


def random_doubles(rows, cols):
    """Full-precision doubles over many magnitudes, row after row."""
    rng = random.Random(7)
    return [[rng.choice((-1.0, 1.0)) * rng.random() * 10.0 ** rng.randint(-6, 8) for _ in range(cols)]
            for _ in range(rows)]


def texts_of(rows):
    rng = random.Random(11)
    return [rng.randrange(DISTINCT_TEXTS) for _ in range(rows)]


def sheet_xml(values, texts):
    rows, cols = len(values), len(values[0])
    names = [column_name(c) for c in range(cols)]
    parts = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
             '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
             'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
             f'<dimension ref="A1:{names[-1]}{rows}"/><sheetData>']
    spans = f"1:{cols}"
    for r in range(rows):
        row = str(r + 1)
        cells = [f'<row r="{row}" spans="{spans}">']
        for c, v in enumerate(values[r]):
            if texts is not None and c == TEXT_COLUMN:
                cells.append(f'<c r="{names[c]}{row}" t="s"><v>{texts[r]}</v></c>')
            else:
                cells.append(f'<c r="{names[c]}{row}"><v>{v!r}</v></c>')
        cells.append("</row>")
        parts.append("".join(cells))
    parts.append("</sheetData></worksheet>")
    return "".join(parts)


def shared_strings(texts):
    items = "".join(f"<si><t>item {k:04d}</t></si>" for k in range(DISTINCT_TEXTS))
    count = len(texts) if texts is not None else 0
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
            f'count="{count}" uniqueCount="{DISTINCT_TEXTS}">{items}</sst>')


def write_workbook(path, values, texts):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as book:
        book.writestr("[Content_Types].xml", CONTENT_TYPES)
        book.writestr("_rels/.rels", PACKAGE_RELS)
        book.writestr("xl/workbook.xml", WORKBOOK)
        book.writestr("xl/_rels/workbook.xml.rels", WORKBOOK_RELS)
        book.writestr("xl/styles.xml", STYLES)
        book.writestr("xl/sharedStrings.xml", shared_strings(texts))
        book.writestr("xl/worksheets/sheet1.xml", sheet_xml(values, texts))


def write_want(path, values, texts):
    rows, cols = len(values), len(values[0])
    nan = float("nan")
    columns = []
    for c in range(cols):
        if texts is not None and c == TEXT_COLUMN:
            columns.extend([nan] * rows)
        else:
            columns.extend(values[r][c] for r in range(rows))
    with open(path, "wb") as out:
        out.write(struct.pack(f"<{2 + len(columns)}d", rows, cols, *columns))


def main():
    folder, rows, cols, slice_rows = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    values = random_doubles(rows, cols)
    texts = texts_of(rows)
    for n in (rows, slice_rows):
        for kind, kind_texts in (("numbers", None), ("texts", texts[:n])):
            stem = f"{folder}/{kind}-{n}x{cols}"
            write_workbook(stem + ".xlsx.part", values[:n], kind_texts)
            write_want(stem + ".want.bin", values[:n], kind_texts)
    # Named last, once all are whole: a run cut short leaves no file that
    # looks made.
    import os
    for n in (rows, slice_rows):
        for kind in ("numbers", "texts"):
            stem = f"{folder}/{kind}-{n}x{cols}"
            os.replace(stem + ".xlsx.part", stem + ".xlsx")


if __name__ == "__main__":
    main()
