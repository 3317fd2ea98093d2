#include "sheet_text.h"

#include "date_text.h"
#include "number_text.h"
#include "workbook.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tarnsplit::sheet {

namespace {

bool hasValue(CellKind kind) { return kind != CellKind::Empty && kind != CellKind::Error; }

void appendNumber(std::string& out, double value) {
    char buffer[write::kRoom];
    const char* const end = write::writeDouble(buffer, value, write::NumberStyle());
    out.append(buffer, static_cast<std::size_t>(end - buffer));
}

void appendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    for (const char c : text) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

void appendDate(std::string& out, double serial, bool date1904, SheetDates dates) {
    const double datenum = serialToDatenum(serial, date1904);
    bool whole = false;
    std::size_t bad = 0;
    // A serial no calendar date has (a negative one, past year 9999) stays
    // the number the cell holds.
    if (!date::datesWritable(&datenum, 1, date::DateValue::Datenum, date::DateLayout(), whole, bad)) {
        appendNumber(out, serial);
        return;
    }
    switch (dates) {
        case SheetDates::Text: {
            char buffer[date::kIsoDateMost];
            const char* const end = date::isoDateText(buffer, datenum, date::DateValue::Datenum, whole);
            appendQuoted(out, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
            return;
        }
        case SheetDates::Datenum: appendNumber(out, datenum); return;
        case SheetDates::Posix: appendNumber(out, (datenum - 719529) * 86400); return;
        case SheetDates::Serial: appendNumber(out, date1904 ? date::datenumToSerial(datenum) : serial); return;
    }
}

void appendCell(std::string& out, const DenseSheet& sheet, std::uint32_t r, std::uint32_t c, SheetDates dates) {
    const std::size_t k = sheet.at(r, c);
    switch (sheet.kinds[k]) {
        case CellKind::Empty:
        case CellKind::Error: return;
        case CellKind::Number:
        case CellKind::Duration:
        case CellKind::Boolean: appendNumber(out, sheet.values[k]); return;
        case CellKind::Date: appendDate(out, sheet.values[k], sheet.date1904, dates); return;
        case CellKind::SharedString:
        case CellKind::InlineString:
        case CellKind::FormulaText: {
            const std::string_view text = sheet.text(r, c);
            if (text == "Inf" || text == "-Inf") out.append(text);
            else appendQuoted(out, text);
            return;
        }
    }
}

}  // namespace

bool sheetAsText(const DenseSheet& sheet, const CellRange& range, SheetDates dates, std::string& out,
                 CellRange& used) {
    out.clear();
    used = range;
    if (range.whole()) {
        // The used area: from the first row and column with a value.
        used.firstRow = sheet.rows;
        used.firstCol = sheet.cols;
        for (std::uint32_t c = 0; c < sheet.cols; ++c)
            for (std::uint32_t r = 0; r < sheet.rows; ++r)
                if (hasValue(sheet.kinds[sheet.at(r, c)])) {
                    used.firstRow = std::min(used.firstRow, r);
                    used.firstCol = std::min(used.firstCol, c);
                    break;
                }
    }
    used.lastRow = sheet.rows == 0 ? 0 : std::min(range.lastRow, sheet.rows - 1);
    used.lastCol = sheet.cols == 0 ? 0 : std::min(range.lastCol, sheet.cols - 1);
    if (used.firstRow >= sheet.rows || used.firstCol >= sheet.cols || used.lastRow < used.firstRow ||
        used.lastCol < used.firstCol) {
        used.lastRow = used.firstRow;
        used.lastCol = used.firstCol;
        return true;  // nothing in it
    }
    try {
        out.reserve(static_cast<std::size_t>(used.lastRow - used.firstRow + 1) * (used.lastCol - used.firstCol + 1) *
                    4);
        for (std::uint32_t r = used.firstRow; r <= used.lastRow; ++r) {
            std::uint32_t end = used.lastCol + 1;  // past the row's last cell with a value
            while (end > used.firstCol && !hasValue(sheet.kinds[sheet.at(r, end - 1)])) --end;
            for (std::uint32_t c = used.firstCol; c < end; ++c) {
                if (c != used.firstCol) out.push_back(',');
                appendCell(out, sheet, r, c, dates);
            }
            out.push_back('\n');
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace tarnsplit::sheet
