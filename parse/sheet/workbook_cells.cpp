/*
 * Checks a matrix and its options before a sheet is written, and turns its texts into shared
 * string indices. prepareCells refuses shapes that do not fit, passes the texts through checkText
 * and SharedTable::add, and last picks the date columns' styles. The table and the cells keep
 * views and pointers into the matrix and options, so those must outlive both. A failed call may
 * leave the table and the cells partly filled.
 */
#include "workbook_cells.h"

#include "cell_ref.h"
#include "text_escape.h"

#include <cmath>

namespace tarnsplit::sheet {
namespace {

constexpr std::size_t kMostTextUnits = 32767;
constexpr std::uint64_t kMost32 = 0xFFFFFFFFu;

WriteStatus checkText(std::string_view text) {
    std::size_t units = 0;
    if (!utf8Units(text, units)) return WriteStatus::TextNotUtf8;
    return units > kMostTextUnits ? WriteStatus::TextTooLong : WriteStatus::Ok;
}

bool isComplex(write::ElementType t) {
    return t == write::ElementType::ComplexDouble || t == write::ElementType::ComplexSingle;
}

// Element k of a real matrix as a double (a logical as 0 or 1).
double elementAt(const write::Matrix& m, std::uint64_t k) {
    using write::ElementType;
    switch (m.type) {
        case ElementType::Double: return static_cast<const double*>(m.data)[k];
        case ElementType::Single: return static_cast<const float*>(m.data)[k];
        case ElementType::Int8: return static_cast<const std::int8_t*>(m.data)[k];
        case ElementType::UInt8: return static_cast<const std::uint8_t*>(m.data)[k];
        case ElementType::Int16: return static_cast<const std::int16_t*>(m.data)[k];
        case ElementType::UInt16: return static_cast<const std::uint16_t*>(m.data)[k];
        case ElementType::Int32: return static_cast<const std::int32_t*>(m.data)[k];
        case ElementType::UInt32: return static_cast<const std::uint32_t*>(m.data)[k];
        // Above 2^53 the conversion may round, but the result is still a whole number, so the date
        // check in prepareCells still sees a whole day.
        case ElementType::Int64: return static_cast<double>(static_cast<const std::int64_t*>(m.data)[k]);
        case ElementType::UInt64: return static_cast<double>(static_cast<const std::uint64_t*>(m.data)[k]);
        case ElementType::Logical: return static_cast<const unsigned char*>(m.data)[k] != 0;
        default: return 0;
    }
}

}  // namespace

WriteStatus writeStatusOf(ZipWriter::Status s) {
    switch (s) {
        case ZipWriter::Status::Ok: return WriteStatus::Ok;
        case ZipWriter::Status::WriteError: return WriteStatus::WriteError;
        case ZipWriter::Status::TooLarge: return WriteStatus::TooLarge;
        case ZipWriter::Status::OutOfMemory: return WriteStatus::OutOfMemory;
        case ZipWriter::Status::ReadError: return WriteStatus::ReadError;
        // Misuse, like a value outside the list, leaves the switch and is reported as BadInput.
        case ZipWriter::Status::Misuse: break;
    }
    return WriteStatus::BadInput;
}

// A text seen before gives its earlier index and adds nothing to strings_ or bytes_. With base 5,
// adding "a", "b", "a" gives 5, 6, 5.
bool SharedTable::add(std::string_view text, std::uint32_t& index) {
    const auto found = index_.find(text);
    if (found != index_.end()) {
        index = found->second;
        return true;
    }
    // base_ must be below kMost32 or the subtraction wraps; updateWorkbook turns away a workbook
    // with that many items first. The highest index handed out is 0xFFFFFFFD.
    if (strings_.size() >= kMost32 - 1 - base_) return false;
    index = static_cast<std::uint32_t>(base_ + strings_.size());
    index_.emplace(text, index);
    strings_.push_back(text);
    bytes_ += text.size();
    return true;
}

void SharedTable::appendItems(std::size_t from, std::size_t to, std::string& x) const {
    for (std::size_t i = from; i < to; ++i) {
        const std::string_view text = strings_[i];
        // The xml:space attribute keeps a reader from trimming the blanks. The longer tags take 28
        // + 9 = 37 characters, within the 48 that xmlBound allows an item.
        x += blankAtEnd(text) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
        appendElementText(text, x);
        x += "</t></si>";
    }
}

WriteStatus prepareCells(const write::Matrix& matrix, const WorkbookOptions& options, std::uint32_t top,
                         std::uint32_t left, bool header, SharedTable& table, SheetCells& cells, WritePlace& where) {
    if (isComplex(matrix.type)) return WriteStatus::BadInput;
    if (!options.header.empty() && options.header.size() != matrix.cols) return WriteStatus::BadInput;
    // With top 10 and a header, at most kMaxRows - 11 matrix rows fit. top is taken to lie inside
    // the sheet already.
    if (matrix.rows + (header ? 1 : 0) > kMaxRows - top) return WriteStatus::TooManyRows;
    if (matrix.cols > kMaxCols - left) return WriteStatus::TooManyColumns;
    if (matrix.rows > 0 && matrix.cols > 0 && !matrix.data) return WriteStatus::BadInput;
    const std::uint64_t rows = matrix.rows, cols = matrix.cols;
    if (matrix.texts) {
        // Fewer text columns than matrix columns are allowed, and so is an empty one; such columns
        // simply have no texts.
        if (matrix.texts->size() > cols) return WriteStatus::BadInput;
        for (const std::vector<write::Text>& column : *matrix.texts)
            if (!column.empty() && column.size() != rows) return WriteStatus::BadInput;
    }
    if (!options.booleans.empty()) {
        // Marks on doubles only: an integer's or single's element is its own.
        if (matrix.type != write::ElementType::Double || options.booleans.size() > cols) return WriteStatus::BadInput;
        for (const std::vector<bool>& column : options.booleans)
            if (!column.empty() && column.size() != rows) return WriteStatus::BadInput;
    }
    cells.matrix = &matrix;
    cells.top = top;
    cells.left = left;
    cells.booleans = &options.booleans;
    // The texts: checked, and each element's shared string found; the
    // header's first, as the first row.
    for (std::uint64_t c = 0; header && c < options.header.size(); ++c) {
        const std::string& name = options.header[c];
        if (const WriteStatus s = checkText(name); s != WriteStatus::Ok) {
            where = WritePlace{0, c, true};
            return s;
        }
        cells.header.push_back(0);
        if (!table.add(name, cells.header.back())) return WriteStatus::TooLarge;
    }
    if (matrix.texts) {
        // Sized to cols, not to the text columns given, so the date check below can index it by
        // any matrix column.
        cells.shared.resize(static_cast<std::size_t>(cols));
        for (std::uint64_t c = 0; c < matrix.texts->size(); ++c) {
            const std::vector<write::Text>& column = (*matrix.texts)[c];
            if (column.empty()) continue;
            std::vector<std::uint32_t>& shared = cells.shared[c];
            shared.assign(static_cast<std::size_t>(rows), SheetCells::kNone);
            for (std::uint64_t r = 0; r < rows; ++r) {
                // Null data means no text, and the entry stays kNone; a non-null text of size 0
                // still gets a shared string.
                if (!column[r].data) continue;
                const std::string_view text(column[r].data, column[r].size);
                if (const WriteStatus s = checkText(text); s != WriteStatus::Ok) {
                    where = WritePlace{r, c};
                    return s;
                }
                if (!table.add(text, shared[r])) return WriteStatus::TooLarge;
            }
        }
    }
    if (options.missingAsText) {
        if (const WriteStatus s = checkText(options.missing); s != WriteStatus::Ok) return s;
        if (!table.add(options.missing, cells.missing)) return WriteStatus::TooLarge;
    }
    // The date columns' styles: whole days, or days and times.
    if (matrix.type != write::ElementType::Logical) {
        for (std::uint64_t c = 0; c < cols && c < options.dateColumns.size(); ++c) {
            if (!options.dateColumns[c]) continue;
            if (cells.styles.empty()) cells.styles.assign(static_cast<std::size_t>(cols), CellStyle::Plain);
            const std::vector<std::uint32_t>* shared = cells.shared.empty() || cells.shared[c].empty() ? nullptr : &cells.shared[c];
            // A column counts as whole days until a finite number with a fraction turns up: 45000
            // and 45001 give Day, while 45000.5 gives DateTime and ends the scan. Elements with a
            // text or a boolean mark are skipped, so a column without numbers is Day.
            bool days = true;
            for (std::uint64_t r = 0; r < rows && days; ++r) {
                if (shared && (*shared)[r] != SheetCells::kNone) continue;
                if (c < options.booleans.size() && !options.booleans[c].empty() && options.booleans[c][r]) continue;
                // The matrix is stored column by column: with 3 rows, column 2, row 1 is element 2
                // * 3 + 1 = 7.
                const double v = elementAt(matrix, c * rows + r);
                if (std::isfinite(v) && v != std::floor(v)) days = false;
            }
            cells.styles[c] = days ? CellStyle::Day : CellStyle::DateTime;
        }
    }
    return WriteStatus::Ok;
}

}  // namespace tarnsplit::sheet
