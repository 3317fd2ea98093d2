// An OpenDocument spreadsheet (.ods) read as a workbook is: its sheets'
// names, and a sheet whole into the same dense block an .xlsx sheet gives
// (DenseSheet), so that a caller reads both alike. The zip container, the
// inflater and the XML reader are the workbook's, with their limits: a
// DOCTYPE refused, no entity expanded, each part's inflated bytes capped.
//
// What the dense block holds, by cell (see ods_scan.h for the rules):
//   Number      office:value, by the engine's conversion
//   Date        the 1900 system's serial day number: serialToDatenum(value,
//               false) is the cell's datenum (date1904 is always false)
//   Duration    days
//   Boolean     1 or 0
//   InlineString, FormulaText, Error: the text (texts), the value NaN
//   Empty       NaN, no text
#ifndef TARNSPLIT_PARSE_SHEET_ODS_READ_H
#define TARNSPLIT_PARSE_SHEET_ODS_READ_H

#include "sheet_read.h"
#include "zip_archive.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tarnsplit::sheet {

// The package's own checks, before its content is read: a "mimetype" entry,
// where there is one, must name a spreadsheet (or its template), else
// Unsupported; a manifest that lists encryption data means encrypted parts:
// Encrypted; no content part: MissingPart.
Status checkOdsPackage(const ZipArchive& archive, const SheetLimits& limits = SheetLimits());

// The sheets' names (table:name, decoded), in the document's order.
Status readOdsSheetNames(const ZipArchive& archive, std::vector<std::string>& names,
                         const SheetLimits& limits = SheetLimits());

// The sheet at `index` (0-based, in the document's order); NoSuchSheet past
// the last. With `names`, every sheet's name too, from the same pass (the
// content part is inflated once; it is inflated to its end in any case, for
// its CRC): filled whenever the part reads, NoSuchSheet included.
Status readOdsSheet(const ZipArchive& archive, std::size_t index, const SheetLimits& limits, DenseSheet& sheet,
                    std::vector<std::string>* names = nullptr);

// The first sheet named `name` (exactly, as decoded); NoSuchSheet when none
// is. `names` as for readOdsSheet.
Status readOdsSheetNamed(const ZipArchive& archive, const std::string& name, const SheetLimits& limits,
                         DenseSheet& sheet, std::vector<std::string>* names = nullptr);

}  // namespace tarnsplit::sheet

#endif
