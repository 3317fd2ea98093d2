// The tables of an .ods document's content part, from one streaming pass
// over its XML: every table's name, and the cells of the one asked for,
// each visited once with the block of rows x columns it fills, as the
// format repeats a cell (table:number-columns-repeated) and a row
// (table:number-rows-repeated). A block of empty cells is never visited, so
// that the empty rows and columns a writer repeats to the sheet's edge cost
// nothing.
//
// Cells, by office:value-type: float, percentage and currency a Number
// (office:value, by the engine's conversion); date a Date (office:date-value)
// as the 1900 system's serial day number; time a Duration in days
// (office:time-value); boolean a Boolean, 1 or 0; string an InlineString
// (office:string-value, else the paragraphs), or a FormulaText when a
// formula made it; a result the other value-type attribute marks "error" an
// Error with its shown text. A cell without a type, or whose value does not
// read, is its shown text (an InlineString), or Empty when it shows none. A
// covered cell (under a merged one) is read the same way: its own value
// where the merge kept one, else Empty.
#ifndef TARNSPLIT_PARSE_SHEET_ODS_SCAN_H
#define TARNSPLIT_PARSE_SHEET_ODS_SCAN_H

#include "sheet_scan.h"
#include "xml_reader.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarnsplit::sheet {

// Called for each cell with a value (or a formula without one): the cell at
// its top-left place, and the rows x cols it repeats over.
using CellBlockVisitor = std::function<Status(const Cell& cell, std::uint32_t rows, std::uint32_t cols)>;

struct OdsScan {
    // The table (0-based, in the document's order) whose cells are visited;
    // past the last, only the names are read.
    std::size_t table = static_cast<std::size_t>(-1);
    // When set, the first table of this name instead.
    const std::string* tableName = nullptr;
    // Whether to go on past that table, naming the rest (its cells are
    // still the only ones visited).
    bool allNames = false;
    // Spaces that text:c counts may add to the texts, all cells together.
    std::uint64_t spaceBudget = std::uint64_t{1} << 32;
    // Filled by the scan: the tables' names, and whether the one asked for
    // was there. Without allNames, the scan stops at the end of that table.
    std::vector<std::string> names;
    bool found = false;
};

// BadCell for a cell with a value beyond the largest sheet (XFD1048576);
// TooLarge past kMaxSheets tables.
Status scanOdsContent(XmlReader& xml, OdsScan& scan, const CellBlockVisitor& visit);

}  // namespace tarnsplit::sheet

#endif
