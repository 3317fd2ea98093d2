/*
 * Reads one worksheet of a workbook into a DenseSheet. readSheet loads the styles and the shared
 * strings first, because the scan needs both to settle a cell's kind. scanSheetPart then passes
 * the sheet's cells one by one to a DenseBuilder, which keeps them in a list, and finish lays that
 * list out as a column-order block once the extent is known. Each part is streamed from the
 * archive through an XmlReader and then drained to its end. The first status other than Ok ends
 * the read and is handed to the caller.
 */
#include "sheet_read.h"

#include "cell_ref.h"
#include "entry_stream.h"
#include "rich_text.h"
#include "styles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

namespace tarnsplit::sheet {
namespace {

// A reader over one entry, streamed.
Status openPart(const ZipArchive& archive, const std::string& name, std::uint64_t cap, EntryStream& stream) {
    const ZipEntry* entry = archive.find(name);
    if (!entry) return Status::MissingPart;
    return stream.open(archive, *entry, cap);
}

// The callback holds the stream by reference, so the stream must outlive the reader that uses it.
// Callers declare the stream first, and so it is destroyed last.
XmlReader::Fill fillFrom(EntryStream& stream) {
    return [&stream](char* buffer, std::size_t n, std::size_t& got) { return stream.read(buffer, n, got); };
}

// Drains the stream, so that its size and CRC are checked even where the
// XML ended early (trailing bytes after the root).
Status drain(EntryStream& stream) {
    char buffer[4096];
    for (;;) {
        std::size_t got = 0;
        // One return for two endings: a failing read gives its own status, and a read of 0 bytes,
        // the end of the stream, gives Ok.
        if (const Status s = stream.read(buffer, sizeof buffer, got); s != Status::Ok || got == 0) return s;
    }
}

}  // namespace

// The shared table becomes the start of texts_, so a shared string's index is also its text index.
// With 3 shared strings, the first text a cell brings itself gets index 3.
DenseBuilder::DenseBuilder(std::vector<std::string> shared, std::uint64_t maxCells)
    : texts_(std::move(shared)), maxCells_(maxCells) {}

Status DenseBuilder::addBlock(const Cell& cell, std::uint32_t rows, std::uint32_t cols) {
    // A cell without a value widens nothing (styled blanks run to the
    // sheet's edge); a formula without a cached value does: it is a cell the
    // user made, its value missing.
    if ((cell.kind == CellKind::Empty && !cell.formula) || rows == 0 || cols == 0) return Status::Ok;
    // Summed in 64 bits, since row + rows could wrap in 32 and slip under the limit. Both are one
    // past the last place covered.
    const std::uint64_t lastRow = std::uint64_t{cell.row} + rows, lastCol = std::uint64_t{cell.col} + cols;
    if (lastRow > kMaxRows || lastCol > kMaxCols) return Status::BadCell;
    const std::uint64_t count = std::uint64_t{rows} * cols;
    // Compared by subtraction so that the sum cannot overflow. With a cap of 10 and 8 cells held,
    // a block of 3 is refused, as 8 > 10 - 3. Cells given twice count twice here.
    if (count > maxCells_ || cells_.size() > maxCells_ - count) return Status::TooLarge;
    try {
        std::uint32_t text = DenseSheet::kNoText;
        if (cell.kind == CellKind::SharedString) {
            text = static_cast<std::uint32_t>(cell.value);
        } else if (isText(cell.kind) || (cell.kind == CellKind::Number && !cell.text.empty())) {  // a long integer's digits too
            // kNoText marks a cell without text, so it must not become a real index.
            if (texts_.size() >= DenseSheet::kNoText) return Status::TooLarge;
            text = static_cast<std::uint32_t>(texts_.size());
            texts_.push_back(cell.text);
        }
        // A shared string's value is its index in the table, not a number of the sheet, so it is
        // stored as NaN like the other kinds without a number.
        const double value = cell.kind == CellKind::Number || cell.kind == CellKind::Date ||
                                     cell.kind == CellKind::Duration || cell.kind == CellKind::Boolean
                                 ? cell.value
                                 : std::nan("");
        for (std::uint32_t c = 0; c < cols; ++c)
            for (std::uint32_t r = 0; r < rows; ++r)
                cells_.push_back(Placed{cell.row + r, cell.col + c, value, text, cell.kind});
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
    // Widened only after the cells are stored. A failed push_back may leave part of a block in
    // cells_ that this extent does not cover, so finish must not follow a failed add; readSheet
    // returns at once.
    rows_ = std::max(rows_, static_cast<std::uint32_t>(lastRow));
    cols_ = std::max(cols_, static_cast<std::uint32_t>(lastCol));
    return Status::Ok;
}

Status DenseBuilder::finish(DenseSheet& sheet) {
    // The rectangle is capped apart from the cells held, since a few distant cells can span a huge
    // one. Two cells, at the first place and at row 20000, column 20000, make 400,000,000 places,
    // more than the default 2^28 (268,435,456).
    const std::uint64_t n = static_cast<std::uint64_t>(rows_) * cols_;
    if (n > maxCells_) return Status::TooLarge;
    try {
        sheet.rows = rows_;
        sheet.cols = cols_;
        sheet.values.assign(static_cast<std::size_t>(n), std::nan(""));
        sheet.kinds.assign(static_cast<std::size_t>(n), CellKind::Empty);
        sheet.textOf.assign(static_cast<std::size_t>(n), DenseSheet::kNoText);
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
    sheet.duplicates = 0;
    // Taken in the part's order, so that of two cells at one place the later
    // is kept, as a later write would be.
    std::vector<unsigned char> seen(static_cast<std::size_t>(n), 0);
    for (const Placed& p : cells_) {
        // at() multiplies by sheet.rows, which therefore has to be set before this loop. In a
        // sheet of 3 rows and 2 columns, the cell at row 1, column 1 goes to 1 * 3 + 1 = 4.
        const std::size_t k = sheet.at(p.row, p.col);
        if (seen[k]) ++sheet.duplicates;
        seen[k] = 1;
        sheet.values[k] = p.value;
        sheet.kinds[k] = p.kind;
        sheet.textOf[k] = p.text;
    }
    // Handed over whole, including texts whose cells were replaced by later ones. The builder has
    // given up its cells and texts by now, so it serves for one finish.
    sheet.texts.swap(texts_);
    cells_.clear();
    return Status::Ok;
}

Status readSheetParts(const ZipArchive& archive, const Workbook& workbook, const SheetLimits& limits, Styles& styles,
                      std::vector<std::string>& shared) {
    // Set even when the workbook has no styles part, because the scan also uses it to turn ISO
    // dates into serials.
    styles.date1904 = workbook.date1904;
    if (!workbook.stylesPart.empty()) {
        EntryStream stream;
        if (const Status s = openPart(archive, workbook.stylesPart, limits.maxPartBytes, stream); s != Status::Ok)
            return s;
        XmlReader xml(fillFrom(stream), limits.xmlWindow);
        if (const Status s = readStyles(xml, styles); s != Status::Ok) return s;
        if (const Status s = drain(stream); s != Status::Ok) return s;
    }
    if (!workbook.sharedStringsPart.empty()) {
        EntryStream stream;
        if (const Status s = openPart(archive, workbook.sharedStringsPart, limits.maxPartBytes, stream); s != Status::Ok)
            return s;
        XmlReader xml(fillFrom(stream), limits.xmlWindow);
        // Clamped before the cast: where size_t has 32 bits, a cap of 2^33 would otherwise be cut
        // to 0.
        const std::size_t most = static_cast<std::size_t>(std::min<std::uint64_t>(limits.maxCells, SIZE_MAX));
        if (const Status s = readSharedStrings(xml, shared, most); s != Status::Ok) return s;
        if (const Status s = drain(stream); s != Status::Ok) return s;
    }
    return Status::Ok;
}

Status scanSheetPart(const ZipArchive& archive, const SheetEntry& entry, const SheetLimits& limits,
                     const Styles& styles, std::size_t sharedCount, const CellVisitor& visit) {
    // A chart sheet holds no cells; a sheet whose part is gone is refused.
    if (entry.chart) return Status::Ok;
    if (entry.part.empty()) return Status::MissingPart;
    EntryStream stream;
    if (const Status s = openPart(archive, entry.part, limits.maxPartBytes, stream); s != Status::Ok) return s;
    XmlReader xml(fillFrom(stream), limits.xmlWindow);
    if (const Status s = scanSheet(xml, styles, sharedCount, visit); s != Status::Ok) return s;
    // This can still fail after every cell has been visited, so a visitor's results count only
    // once Ok is returned.
    return drain(stream);
}

Status readSheet(const ZipArchive& archive, const Workbook& workbook, std::size_t index, const SheetLimits& limits,
                 DenseSheet& sheet) {
    if (index >= workbook.sheets.size()) return Status::NoSuchSheet;
    const SheetEntry& entry = workbook.sheets[index];
    // Cleared before anything is read, so cells of an earlier read do not linger when this one
    // fails. An index out of range returns sooner and leaves the caller's sheet as it was.
    sheet = DenseSheet();
    sheet.date1904 = workbook.date1904;
    // Checked here as well as in scanSheetPart, to spare reading the styles and shared strings for
    // a sheet that has no cells to give.
    if (entry.chart) return Status::Ok;
    if (entry.part.empty()) return Status::MissingPart;
    Styles styles;
    std::vector<std::string> shared;
    if (const Status s = readSheetParts(archive, workbook, limits, styles, shared); s != Status::Ok) return s;
    // Taken before the move below, which hands the table to the builder. The scan needs the count
    // to check each index.
    const std::size_t sharedCount = shared.size();
    DenseBuilder builder(std::move(shared), limits.maxCells);
    if (const Status s = scanSheetPart(archive, entry, limits, styles, sharedCount,
                                       [&](const Cell& c) { return builder.add(c); });
        s != Status::Ok)
        return s;
    return builder.finish(sheet);
}

}  // namespace tarnsplit::sheet
