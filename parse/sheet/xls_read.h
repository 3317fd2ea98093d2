// A binary workbook (.xls, BIFF in a compound document) read through
// libfreexl: its sheets' names, and a sheet whole into the same dense block
// an .xlsx sheet gives (DenseSheet), so that a caller reads all alike.
// Compiled only where libfreexl is found (TARNSPLIT_WITH_XLS). The library
// opens by path and reads every sheet's cells into its own grids at open.
//
// What the dense block holds, by what the library gives for a cell:
//   INT, DOUBLE      Number: the binary double the file holds, exactly
//   TEXT, SST_TEXT   SharedString: the text, UTF-8 (the library decodes
//                    the workbook's code page); never read as a number, as
//                    an .xlsx's texts are not
//   DATE, DATETIME   Date: the library gives these as "YYYY-MM-DD" and
//                    "YYYY-MM-DD HH:MM:SS" texts only, so the serial is the
//                    one of that text in the workbook's date system
//                    (date1904 as the workbook says): fractions of a
//                    second are lost; a text that is no date here (past
//                    year 9999) stays the library's text, SharedString
//   TIME             Duration: days, from its "HH:MM:SS" (the library gives
//                    the time of day: whole days of a longer time are lost)
//   NULL             Empty; so are formula cells, booleans and error
//                    cells, whose values the library does not give
// The block spans A1 to the last cell with a value, as an .xlsx's does.
#ifndef TARNSPLIT_PARSE_SHEET_XLS_READ_H
#define TARNSPLIT_PARSE_SHEET_XLS_READ_H

#include "sheet_read.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tarnsplit::sheet {

// The sheets' names, in the workbook's order, from the library's quick
// pass (no cell read, so no cap). Corrupt where the library refuses the
// file, Encrypted where the workbook has a password.
Status readXlsSheetNames(const std::string& path, std::vector<std::string>& names);

// The sheet at `index` (0-based); NoSuchSheet past the last. With `names`,
// every sheet's name too (filled whenever the workbook opens). TooLarge,
// before the library reads any cell, when the sheets' declared sizes
// together pass limits.maxCells (the library holds every sheet's grid).
Status readXlsSheet(const std::string& path, std::size_t index, const SheetLimits& limits, DenseSheet& sheet,
                    std::vector<std::string>* names = nullptr);

// The first sheet named `name` (exactly); NoSuchSheet when none is.
Status readXlsSheetNamed(const std::string& path, const std::string& name, const SheetLimits& limits,
                         DenseSheet& sheet, std::vector<std::string>* names = nullptr);

// The serial day number of the library's date or date-time text in the
// given date system; false for a text that is none.
bool xlsDateSerial(const char* text, bool date1904, double& serial);

// Days of the library's "HH:MM:SS"; false for a text that is none.
bool xlsTimeDays(const char* text, double& days);

}  // namespace tarnsplit::sheet

#endif
