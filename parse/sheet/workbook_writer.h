// A new workbook (.xlsx) holding one sheet: a host's matrix, column by
// column as write::Matrix holds it, placed from a top-left cell, with texts
// in some elements' places and date columns.
//
// What each element is written as:
// - a text in its place (write::TextColumns): a shared string, the same
//   text stored once;
// - a number: its shortest text that reads back exactly (number_text.h;
//   a single's digits are a single's, integers whole);
// - a logical, or an element marked as one: a boolean cell;
// - NaN: no cell, or the missing text when one is given;
// - +Inf and -Inf: the texts "Inf" and "-Inf" (inline strings), which
//   no number cell holds;
// - in a date column, a datenum: its serial day in the 1900 date system,
//   shown as "yyyy-mm-dd hh:mm:ss", or "yyyy-mm-dd" where every value of
//   the column is a whole day.
//
// A header's names are a first row of shared strings, the matrix below.
//
// What no spreadsheet holds is refused before a byte is written: more than
// 1,048,576 rows (the header's counted) or 16,384 columns from the top-left cell on, a text over
// 32,767 characters (UTF-16 units) or not UTF-8, an empty sheet name or one
// over 31 characters, holding : \ / ? * [ ], a control or a character
// XML cannot hold, starting or ending with an apostrophe, or "History"
// (which the spreadsheet programs keep for themselves).
//
// The sheet's XML is made and deflated in pieces on several threads and
// streamed out: memory holds a few pieces, never the sheet's XML.
#ifndef TARNSPLIT_PARSE_SHEET_WORKBOOK_WRITER_H
#define TARNSPLIT_PARSE_SHEET_WORKBOOK_WRITER_H

#include "threads.h"
#include "write_table.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnsplit::sheet {

enum class WriteStatus {
    Ok,
    WriteError,      // the output failed (its reason is the output's)
    Interrupted,     // the interrupt asked
    OutOfMemory,
    TooManyRows,     // past row 1,048,576, the top-left row counted
    TooManyColumns,  // past column 16,384 (XFD), the top-left column counted
    TextTooLong,     // a text over 32,767 characters: at `where`
    TextNotUtf8,     // a text that is not well-formed UTF-8: at `where`
    BadSheetName,
    BadTopLeft,      // not a cell reference such as "B3"
    BadInput,        // a complex matrix, no data for the elements, texts not one per row
    TooLarge,        // a part past what the zip form written can hold
    // Writing into an existing workbook (workbook_update.h):
    NotWorkbook,     // the file is not a workbook this writer writes into (.xlsx, .xlsm)
    Encrypted,       // the workbook is encrypted
    ReadError,       // the workbook could not be read (errno set)
    NotWorksheet,    // the sheet named is a chart sheet, which holds no cells
};

const char* writeStatusText(WriteStatus status);

struct WorkbookOptions {
    std::string sheetName = "Sheet1";
    std::string topLeft = "A1";
    // Per column (shorter: the rest are not): its values are datenums (a
    // logical matrix has none).
    std::vector<bool> dateColumns;
    // Names written as a first row of texts at the top-left cell, the
    // matrix below them: none when empty, else one per column.
    std::vector<std::string> header;
    // Per column (shorter: the rest have none): empty, or per row whether
    // the element, 0 or not, is a boolean cell (a host's cell array holds
    // logicals among numbers in one matrix of doubles).
    std::vector<std::vector<bool>> booleans;
    // Whether a NaN is written as `missing` (a text), else as no cell.
    bool missingAsText = false;
    std::string missing;
    // A macro-enabled workbook (.xlsm, with no macros): the workbook part's
    // type is that form's, as the name promises.
    bool macroEnabled = false;
    // zlib's level: 1 is fastest, and the sheet's XML packs well at it.
    int level = 1;
    // The sheet's XML is made and deflated in pieces of about this many
    // bytes, on up to `threads` threads (parallel::threadsFor); the bytes
    // written depend on the piece size, never on the threads. Tests make
    // pieces tiny, so that they end anywhere.
    std::size_t piece = std::size_t{1} << 20;
    unsigned threads = parallel::kThreadsFromEnvironment;
};

// Where a refused text is (zero-based, in the matrix; in the header's
// names when header is set).
struct WritePlace {
    std::uint64_t row = 0, col = 0;
    bool header = false;
};

// The workbook into output, front to back (an output is never sought back
// into). On anything but Ok the output holds part of an archive or nothing:
// the caller discards it (the file target's abandon()).
WriteStatus writeWorkbook(const write::Matrix& matrix, const WorkbookOptions& options, write::Output& output,
                          parallel::Interrupt* interrupt = nullptr, WritePlace* where = nullptr);

// Why a sheet name is refused, or nullptr when it is good.
const char* sheetNameProblem(const std::string& name);

}  // namespace tarnsplit::sheet

#endif
