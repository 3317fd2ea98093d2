#!/bin/sh
# A workbook from the writer, opened by LibreOffice (its headless
# conversion to CSV, cells as shown): the texts, the infinities' texts and
# the dates in their formats where the writer put them. Exact values are
# openpyxl's check: LibreOffice shows 15 digits. Its days before March 1900
# show one day early (its serial 1 is 1899-12-31, where the format's is
# 1900-01-01 and the writer's, which the reader takes back), as it shows
# any such workbook's.
#   check_sheet_libreoffice.sh TARNSPLIT_SHEET_WRITE WORK_FOLDER
# Exits 77 (skipped) where LibreOffice is not installed.
set -eu
writer=$1
work=$2
office=$(command -v libreoffice || command -v soffice || true)
if [ -z "$office" ]; then
    echo "LibreOffice is not installed (Debian: libreoffice-calc): skipped"
    exit 77
fi
rm -rf "$work"
mkdir -p "$work"
"$writer" cases "$work/cases.xlsx" "$work/cases.txt"
# A profile of its own, so that a running LibreOffice is neither used nor
# disturbed; 44,34,76: comma, double quote, UTF-8.
timeout 120 "$office" -env:UserInstallation="file://$work/profile" --headless \
    --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' --outdir "$work" "$work/cases.xlsx" > "$work/log" 2>&1 || true
if [ ! -s "$work/cases.csv" ]; then
    echo "FAIL LibreOffice made no CSV of the workbook:"
    cat "$work/log"
    exit 1
fi
status=0
# The rows (the block starts at B3), as LibreOffice shows them.
while IFS= read -r line; do
    if ! grep -qxF -- "$line" "$work/cases.csv"; then
        echo "FAIL no row: $line"
        status=1
    fi
done <<'ROWS'
,,,,
,0.1,"<b>&amp;""'</b>",2020-07-28 02:57:46,2020-07-28
,0,tab	here,2020-07-28 12:00:00,1900-02-27
,1E+308,_x0041_ literal,1900-03-01 00:00:00,1899-12-31
,-2.2250738585072E-308, both ends ,1899-12-31 00:00:00,2099-12-31
,9.00719925474099E+015,é€𝄞中文,2099-12-31 23:59:59,
,,Inf,2039-09-27 00:00:08,1971-04-17
,Inf,same,1998-09-02 18:00:00,1998-09-02
,-Inf,same,2020-07-28 00:00:00,2026-01-18
,4.35,0042,1916-07-14 12:00:00,2053-06-05
,1E+021,]]>,1971-04-17 02:23:59,2020-07-29
ROWS
if [ "$status" -ne 0 ]; then
    echo "LibreOffice's CSV:"
    cat "$work/cases.csv"
fi
exit $status
