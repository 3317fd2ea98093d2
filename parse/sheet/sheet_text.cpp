#include "sheet_text.h"

#include "date_text.h"
#include "number_text.h"
#include "workbook.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tarnsplit::sheet {

namespace {

// An error cell is a cell of the table, its value missing.
bool hasValue(CellKind kind) { return kind != CellKind::Empty; }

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

void appendValue(std::string& out, CellKind kind, double value, std::string_view text, bool date1904,
                 SheetDates dates) {
    switch (kind) {
        case CellKind::Empty: return;
        case CellKind::Error: out.append(kErrorText); return;
        case CellKind::Number:
            if (!text.empty()) {  // a long integer's own digits, exact for 64-bit integers
                out.append(text);
                return;
            }
            appendNumber(out, value);
            return;
        case CellKind::Duration:
        case CellKind::Boolean: appendNumber(out, value); return;
        case CellKind::Date: appendDate(out, value, date1904, dates); return;
        case CellKind::InlineString:
            // The writer's infinities; a typed "Inf" is a shared string.
            if (text == "Inf" || text == "-Inf") {
                out.append(text);
                return;
            }
            appendQuoted(out, text);
            return;
        case CellKind::SharedString:
        case CellKind::FormulaText: appendQuoted(out, text); return;
    }
}

// The line ends a cell's text puts in the text: a quoted text's own.
std::uint32_t linesIn(CellKind kind, std::string_view text) {
    if (kind != CellKind::SharedString && kind != CellKind::InlineString && kind != CellKind::FormulaText) return 0;
    return static_cast<std::uint32_t>(std::count(text.begin(), text.end(), '\n'));
}

// The text made as cells stream by in row order. Rows count from the
// range's first (or, for the whole sheet, from the first row with a value);
// columns from the range's first, or from A and the empty leading columns
// of every line cut once the first column with a value is known.
class StreamedText {
public:
    StreamedText(const std::vector<std::string>& shared, bool date1904, const CellRange& range, SheetDates dates,
                 std::string& out, std::vector<TextPlace>* booleans)
        : shared_(shared), date1904_(date1904), range_(range), dates_(dates), whole_(range.whole()), out_(out),
          booleans_(booleans) {}

    Status add(const Cell& cell) {
        if (!hasValue(cell.kind)) return Status::Ok;
        if (cell.row < range_.firstRow || cell.row > range_.lastRow || cell.col < range_.firstCol ||
            cell.col > range_.lastCol)
            return Status::Ok;
        if (started_ && (cell.row < row_ || (cell.row == row_ && cell.col <= col_))) return Status::Unordered;
        try {
            if (!started_) {
                started_ = true;
                firstRow_ = whole_ ? cell.row : range_.firstRow;
                row_ = firstRow_;
                minCol_ = lastCol_ = cell.col;
                lineStart_ = true;
                out_.reserve(std::size_t{1} << 16);
            }
            if (cell.row != row_) {
                out_.append(cell.row - row_, '\n');
                lines_ += cell.row - row_;
                rowLine_ = lines_;
                row_ = cell.row;
                lineStart_ = true;
            }
            if (lineStart_) {
                // The row's first cell: empty fields from the first column.
                out_.append(cell.col - range_.firstCol, ',');
                minCol_ = std::min(minCol_, cell.col);
                lineStart_ = false;
            } else {
                out_.append(cell.col - col_, ',');
            }
            col_ = cell.col;
            lastCol_ = std::max(lastCol_, cell.col);
            const std::string_view text =
                cell.kind == CellKind::SharedString ? std::string_view(shared_[static_cast<std::size_t>(cell.value)])
                                                    : std::string_view(cell.text);
            appendValue(out_, cell.kind, cell.value, text, date1904_, dates_);
            if (booleans_ != nullptr) {
                if (cell.kind == CellKind::Boolean) booleans_->push_back({rowLine_, cell.col - range_.firstCol});
                lines_ += linesIn(cell.kind, text);
            }
        } catch (const std::bad_alloc&) {
            return Status::OutOfMemory;
        }
        return Status::Ok;
    }

    // The text ended; used, the part written.
    void finish(CellRange& used) {
        used = range_;
        if (!started_) {
            out_.clear();
            used.lastRow = used.firstRow;
            used.lastCol = used.firstCol;
            return;
        }
        out_.push_back('\n');
        used.firstRow = firstRow_;
        used.lastRow = row_;
        used.lastCol = lastCol_;
        if (whole_ && minCol_ > 0) {
            // Every line starts with at least minCol_ empty fields: cut them.
            std::size_t to = 0;
            for (std::size_t from = 0; from < out_.size();) {
                if (out_[from] == '\n') {  // an empty line stays one
                    out_[to++] = out_[from++];
                    continue;
                }
                from += minCol_;
                // The quoted texts may hold line ends: copy the line, quote by quote.
                bool quoted = false;
                while (from < out_.size()) {
                    const char c = out_[from++];
                    out_[to++] = c;
                    if (c == '"') quoted = !quoted;
                    else if (c == '\n' && !quoted) break;
                }
            }
            out_.resize(to);
            used.firstCol = minCol_;
            if (booleans_ != nullptr)
                for (TextPlace& place : *booleans_) place.field -= minCol_;
        }
    }

private:
    const std::vector<std::string>& shared_;
    bool date1904_;
    CellRange range_;
    SheetDates dates_;
    bool whole_;
    std::string& out_;
    std::vector<TextPlace>* booleans_;
    bool started_ = false, lineStart_ = false;
    std::uint32_t firstRow_ = 0, row_ = 0, col_ = 0, lastCol_ = 0, minCol_ = 0;
    std::uint32_t lines_ = 0, rowLine_ = 0;  // the line ends written; the line the row starts on
};

}  // namespace

Status readSheetAsText(const ZipArchive& archive, const Workbook& workbook, std::size_t index,
                       const SheetLimits& limits, const CellRange& range, SheetDates dates, std::string& out,
                       CellRange& used, std::vector<TextPlace>* booleans) {
    out.clear();
    if (booleans != nullptr) booleans->clear();
    if (index >= workbook.sheets.size()) return Status::NoSuchSheet;
    Styles styles;
    std::vector<std::string> shared;
    if (const Status s = readSheetParts(archive, workbook, limits, styles, shared); s != Status::Ok) return s;
    StreamedText text(shared, workbook.date1904, range, dates, out, booleans);
    const Status s = scanSheetPart(archive, workbook.sheets[index], limits, styles, shared.size(),
                                   [&](const Cell& c) { return text.add(c); });
    if (s != Status::Unordered) {
        if (s == Status::Ok) text.finish(used);
        return s;
    }
    // Cells out of order, or one given twice: placed first.
    out.clear();
    out.shrink_to_fit();
    DenseSheet sheet;
    if (const Status again = readSheet(archive, workbook, index, limits, sheet); again != Status::Ok) return again;
    return sheetAsText(sheet, range, dates, out, used, booleans) ? Status::Ok : Status::OutOfMemory;
}

bool sheetAsText(const DenseSheet& sheet, const CellRange& range, SheetDates dates, std::string& out,
                 CellRange& used, std::vector<TextPlace>* booleans) {
    out.clear();
    if (booleans != nullptr) booleans->clear();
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
        std::uint32_t lines = 0;  // the line ends written
        for (std::uint32_t r = used.firstRow; r <= used.lastRow; ++r) {
            std::uint32_t end = used.lastCol + 1;  // past the row's last cell with a value
            while (end > used.firstCol && !hasValue(sheet.kinds[sheet.at(r, end - 1)])) --end;
            const std::uint32_t rowLine = lines;
            for (std::uint32_t c = used.firstCol; c < end; ++c) {
                if (c != used.firstCol) out.push_back(',');
                const std::size_t k = sheet.at(r, c);
                const std::string_view text = sheet.text(r, c);
                appendValue(out, sheet.kinds[k], sheet.values[k], text, sheet.date1904, dates);
                if (booleans != nullptr) {
                    if (sheet.kinds[k] == CellKind::Boolean) booleans->push_back({rowLine, c - used.firstCol});
                    lines += linesIn(sheet.kinds[k], text);
                }
            }
            out.push_back('\n');
            ++lines;
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        if (booleans != nullptr) booleans->clear();
        return false;
    }
    return true;
}

}  // namespace tarnsplit::sheet
