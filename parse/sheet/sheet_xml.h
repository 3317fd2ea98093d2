// The worksheet part of a new workbook, streamed: its XML is made in
// pieces of rows, each deflated as soon as it is made, on as many threads
// as are given, and handed to the zip writer in order; a sheet of any size
// holds a few pieces at a time.
#ifndef TARNSPLIT_PARSE_SHEET_SHEET_XML_H
#define TARNSPLIT_PARSE_SHEET_SHEET_XML_H

#include "workbook_parts.h"
#include "write_table.h"
#include "zip_writer.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace tarnsplit::sheet {

// What the workbook writer settled before the sheet is written.
struct SheetCells {
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    const write::Matrix* matrix = nullptr;  // real types only
    std::uint32_t top = 0, left = 0;        // the top-left cell, zero-based
    // Per column: Plain, or the date style its datenums are written in.
    std::vector<CellStyle> styles;
    // Per column: empty, or per row the shared string in the element's
    // place (kNone: the element itself).
    std::vector<std::vector<std::uint32_t>> shared;
    // The shared string a NaN is written as; kNone: an empty cell.
    std::uint32_t missing = kNone;
    // Empty, or per column the shared string of its name, written as a row
    // at `top`, the matrix from the row below.
    std::vector<std::uint32_t> header;
    // Per column: empty, or per row whether the double element is a
    // boolean cell.
    const std::vector<std::vector<bool>>* booleans = nullptr;

    // The cell formats (styles.xml's cellXfs) the date styles are: a new
    // workbook's own, or those added to an existing one's.
    std::uint32_t dateTimeStyle = static_cast<std::uint32_t>(CellStyle::DateTime);
    std::uint32_t dayStyle = static_cast<std::uint32_t>(CellStyle::Day);
    // Dates counted in the 1904 system, as the workbook written into does.
    bool date1904 = false;

    // The sheet's row (zero-based) of the matrix's first row.
    std::uint64_t firstRow() const { return top + (header.empty() ? 0 : 1); }
};

// The most bytes the sheet's XML may take for rows x cols cells: for
// choosing the zip64 form before writing.
std::uint64_t sheetXmlBound(std::uint64_t rows, std::uint64_t cols);

struct SheetXmlSizes {
    // How much XML a piece aims at: the rows of one are made and deflated
    // by one thread.
    std::size_t piece = std::size_t{1} << 20;
    unsigned threads = parallel::kThreadsFromEnvironment;
    int level = 1;  // zlib's
};

// The part's XML into zip (the entry begun). Interrupted (returned as
// ZipWriter::Status::Ok with interrupted set) when interrupt asks, checked
// between pieces. Whatever it returns, every thread it started has ended.
ZipWriter::Status writeSheetXml(const SheetCells& cells, ZipWriter& zip, const SheetXmlSizes& sizes,
                                parallel::Interrupt* interrupt, bool& interrupted);

// The block's rows alone (the header's, then the matrix's), as the sheet
// part holds them in sheetData, appended to out whole: for writing into an
// existing sheet, whose own rows the block's are merged among. False for a
// matrix of a type no sheet holds (complex).
bool blockRowsXml(const SheetCells& cells, std::string& out);

// "A" for column 0, "XFD" for 16383.
std::size_t columnLetters(std::uint32_t col, char* out);

}  // namespace tarnsplit::sheet

#endif
