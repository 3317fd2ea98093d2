// A workbook's table of contents: its sheets' names and parts in order, the
// date system, and where its shared strings and styles are, found through
// the package relationships as the format defines them rather than by
// assumed part names (writers differ: absolute targets, other folders).
#ifndef TARNSPLIT_PARSE_SHEET_WORKBOOK_H
#define TARNSPLIT_PARSE_SHEET_WORKBOOK_H

#include "serial_day.h"
#include "zip_archive.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnsplit::sheet {

struct SheetEntry {
    std::string name;   // UTF-8, entities decoded
    std::string part;   // the archive entry, e.g. "xl/worksheets/sheet1.xml"; empty when none
    bool chart = false; // a chart sheet: no cells
    bool hidden = false;
};

struct DefinedName {
    std::string name;
    std::string formula;  // e.g. "Sheet1!$A$1:$C$3"
    long localSheet = -1; // the sheet (by position) it belongs to, -1 for the workbook
};

struct Workbook {
    std::vector<SheetEntry> sheets;
    std::vector<DefinedName> names;
    bool date1904 = false;
    std::string sharedStringsPart;  // empty when the workbook has none
    std::string stylesPart;
    std::string workbookPart;  // the main part, e.g. "xl/workbook.xml"
};

// The cap on each small part read whole (relationships, workbook), and on
// the sheets and names it may list: far above a real workbook's, and low
// enough that a part of tiny elements cannot fill memory with them.
constexpr std::uint64_t kSmallPartCap = std::uint64_t{16} << 20;
constexpr std::size_t kMaxSheets = 65536;
constexpr std::size_t kMaxNames = std::size_t{1} << 20;

Status readWorkbook(const ZipArchive& archive, Workbook& workbook);

// A relationship's target resolved against the folder of the part that
// holds it ("xl/" for "xl/workbook.xml"): ".." and "." steps taken, a
// leading '/' meaning the package root.
std::string resolveTarget(std::string_view folder, std::string_view target);

// Serial day numbers and datenums, both ways: the date rule's
// (serial_day.h). A date before 1900-01-01 gives a serial below 1
// (negative before 1899-12-31); the phantom serial 60 is never given.
using date::datenumToSerial;
using date::serialToDatenum;

}  // namespace tarnsplit::sheet

#endif
