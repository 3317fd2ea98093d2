// A written block merged into an existing sheet part: the part's XML
// spliced, so that all of it but sheetData (and dimension's range) stays as
// it stands, and within sheetData every cell outside the block, its value,
// type, style and formula, stays byte for byte; the block's cells take the
// place of those inside it.
#ifndef TARNSPLIT_PARSE_SHEET_SHEET_MERGE_H
#define TARNSPLIT_PARSE_SHEET_SHEET_MERGE_H

#include "sheet_status.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnsplit::sheet {

// The cells a write covers, zero-based; empty when rows or cols is 0.
struct BlockArea {
    std::uint64_t top = 0, left = 0, rows = 0, cols = 0;
};

// sheet (a worksheet part's XML) with blockRows (sheetData's rows, as
// blockRowsXml makes them) merged in, into out. keepOthers false: the
// sheet's cells are all dropped, the block's alone written. BadXml for a
// part whose sheetData cannot be found or read; Prefixed for one whose
// elements carry a namespace prefix (the block's could not be written
// beside them as they are).
// droppedFormula, when given, is set when a cell holding a formula was
// dropped (the workbook's calculation chain may name it).
Status mergeSheet(std::string_view sheet, std::string_view blockRows, const BlockArea& area, bool keepOthers,
                  std::string& out, bool* droppedFormula = nullptr);

// One past the last row (zero-based) holding a cell with a value or a
// formula: where appended rows go. 0 for a sheet holding none.
Status usedRows(std::string_view sheet, std::uint64_t& rows);

}  // namespace tarnsplit::sheet

#endif
