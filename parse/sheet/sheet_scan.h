// The cells of a worksheet part, in the order the part holds them, from a
// streaming pass over its XML: each cell's position, kind and value, the
// numbers converted by the engine's own conversion (the table rule's), so
// that "0.30000000000000004" is exactly that double.
//
// Defined for what writers leave or get wrong: a cell without `r` follows
// the one before it in its row, a row without `r` follows the row before;
// cells may come in any order; the `dimension` is never read (a sheet says
// "A1:XFD1048576" with three cells); a shared-string index beyond the table
// refuses the sheet.
#ifndef TARNSPLIT_PARSE_SHEET_SHEET_SCAN_H
#define TARNSPLIT_PARSE_SHEET_SHEET_SCAN_H

#include "styles.h"
#include "xml_reader.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarnsplit::sheet {

enum class CellKind : std::uint8_t {
    Empty,         // no value: a styled empty cell, or a formula without a cached value
    Number,
    Date,          // a number in a date or time format: the serial day number
    Duration,      // a number in an elapsed-time format: days
    Boolean,       // 1 or 0
    Error,         // "#N/A", "#DIV/0!", ...: its text, the value NaN
    SharedString,  // text: the table's item `value`
    InlineString,  // text of the cell itself
    FormulaText,   // a formula's cached text
};

inline bool isText(CellKind k) {
    return k == CellKind::SharedString || k == CellKind::InlineString || k == CellKind::FormulaText ||
           k == CellKind::Error;
}

struct Cell {
    std::uint32_t row = 0, col = 0;
    CellKind kind = CellKind::Empty;
    bool formula = false;  // the value is a formula's cached result
    double value = 0;      // numbers, dates, durations, booleans; the shared string's index
    std::string text;      // inline, formula and error texts, decoded; a long integer's digits (longIntegerDigits)
};

// Called for each cell as it is read; the cell is reused after it returns.
using CellVisitor = std::function<Status(const Cell&)>;

// The worksheet's cells, every one visited, empty ones included.
// sharedCount: the shared-string table's size, for the index check.
Status scanSheet(XmlReader& xml, const Styles& styles, std::size_t sharedCount, const CellVisitor& visit);

}  // namespace tarnsplit::sheet

#endif
