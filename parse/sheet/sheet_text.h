// A sheet's cells as delimited text, for the table rule to read: what the
// text reader does once a file's fields are known (the header, text
// columns, missing marks, the chosen columns and rows, the output types)
// it then does for a sheet by the very same rules.
//
// The text is the table rule's plainest dialect: ',' between fields, '\n'
// after each row, '.' as the decimal mark, no thousands mark. Each cell
// becomes one field:
//   - a number, or a duration (days), in its shortest exact digits, so it
//     reads back as the very double the sheet stored;
//   - a boolean as 1 or 0 (its place given apart: TextPlace);
//   - a date as the Dates asked: its text (quoted: "2024-01-05" or
//     "2024-01-05 12:30:00.25"), datenum, POSIX seconds or serial day (the
//     1900 system, whatever the workbook's);
//   - a text quoted, with its quotes doubled: read with
//     Options::quotesAlwaysText, a text cell "007" stays a text. The
//     inline texts "Inf" and "-Inf" are left unquoted: the form in which
//     the writer keeps an infinity in a sheet, which has none (a text typed
//     in a spreadsheet program is a shared string, and stays a text);
//   - an error cell ("#DIV/0!") as kErrorText unquoted, which the reader
//     is to take as a missing text (a cell of the table, its value
//     missing), and an empty cell as an empty field.
// A row with no cell is an empty line (EmptyLineRule rules it); a row ends
// after its last cell that is not empty.
#ifndef TARNSPLIT_PARSE_SHEET_SHEET_TEXT_H
#define TARNSPLIT_PARSE_SHEET_SHEET_TEXT_H

#include "cell_range.h"
#include "sheet_read.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarnsplit::sheet {

enum class SheetDates { Text, Datenum, Posix, Serial };

// Where a boolean cell's field is in the text: the line its row starts on
// and the field in that record, both from 0 (a quoted text may hold line
// ends, so a row's line is counted, not taken from its number). The text
// has its booleans as 1 and 0, as readers of numbers want them; a caller
// that gives logical values finds them by these.
struct TextPlace {
    std::uint32_t line = 0, field = 0;
};

constexpr const char* kErrorText = "#N/A";

// The sheet at index (from 0) of the workbook, its cells in range, as text
// into out: what readSheet then sheetAsText give, made as the cells stream
// by where they come in row order (as writers write them), so that no cell
// is held; placed first where they do not.
// booleans: where given, the boolean cells' places, in row order.
Status readSheetAsText(const ZipArchive& archive, const Workbook& workbook, std::size_t index,
                       const SheetLimits& limits, const CellRange& range, SheetDates dates, std::string& out,
                       CellRange& used, std::vector<TextPlace>* booleans = nullptr);

// The cells of range (clipped to the cells the sheet has) as text into out;
// used: the part written. A whole range starts at the first row and the
// first column that hold a cell with a value, as the sheet's used area
// does. False where out cannot grow (memory).
bool sheetAsText(const DenseSheet& sheet, const CellRange& range, SheetDates dates, std::string& out,
                 CellRange& used, std::vector<TextPlace>* booleans = nullptr);

}  // namespace tarnsplit::sheet

#endif
