// A matrix written into an existing workbook (.xlsx, .xlsm): into one of
// its sheets, or a sheet added at its end, every other part kept.
//
// What a write changes: the written sheet's part; the shared strings (new
// texts appended, those there keep their indices); the styles, only when a
// date style must be added; the workbook's sheet list, its relationships
// and the content types, only when a sheet (or the shared strings) is
// added, or when the calculation chain is dropped (a write that replaces a
// formula's cell drops it, as it would name a cell holding none). Every
// other part is copied as it stands, its compressed bytes never inflated
// nor deflated again.
//
// Within the written sheet only sheetData and the dimension's range change
// (sheet_merge.h): the columns' widths, views, merged ranges and all else
// stay as they are, and so does every cell outside the written block.
//
// The existing workbook is read whole into memory part by part (the written
// sheet's XML is held with the new); the output is written front to back
// as a new workbook's is, the caller replacing the old file with it.
#ifndef TARNSPLIT_PARSE_SHEET_WORKBOOK_UPDATE_H
#define TARNSPLIT_PARSE_SHEET_WORKBOOK_UPDATE_H

#include "sheet_status.h"
#include "table.h"
#include "workbook_writer.h"

namespace tarnsplit::sheet {

enum class UpdateMode {
    InPlace,         // the block at the top-left cell, the sheet's other cells kept
    OverwriteSheet,  // the sheet's cells all replaced by the block's
    Append,          // the block below the sheet's last row holding data, from the top-left's column
};

struct UpdateOptions {
    UpdateMode mode = UpdateMode::InPlace;
    // Whether the workbook options' sheetName was given: when not, the
    // workbook's first sheet is written.
    bool sheetGiven = false;
};

// The workbook in `existing` with the matrix written into it, into output.
// Besides the new workbook's refusals: NotWorkbook (with `why` the reader's
// status: not a zip, an OpenDocument or binary workbook, a corrupt one),
// Encrypted, ReadError, NotWorksheet. In append mode the header's names are
// written only into a sheet holding no data. Nothing is written to output
// before the existing workbook has been read and the write settled.
WriteStatus updateWorkbook(table::Source& existing, const write::Matrix& matrix, const WorkbookOptions& options,
                           const UpdateOptions& update, write::Output& output, parallel::Interrupt* interrupt = nullptr,
                           WritePlace* where = nullptr, Status* why = nullptr);

}  // namespace tarnsplit::sheet

#endif
