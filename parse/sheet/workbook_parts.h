// The fixed parts of a new one-sheet workbook: the package's content types
// and relationships, the workbook, its styles. Their XML is small and made
// whole; the sheet and its shared strings stream (sheet_xml.h).
#ifndef TARNSPLIT_PARSE_SHEET_WORKBOOK_PARTS_H
#define TARNSPLIT_PARSE_SHEET_WORKBOOK_PARTS_H

#include <string>
#include <string_view>

namespace tarnsplit::sheet {

// The parts' names in the archive.
constexpr std::string_view kContentTypesPart = "[Content_Types].xml";
constexpr std::string_view kRootRelsPart = "_rels/.rels";
constexpr std::string_view kWorkbookPart = "xl/workbook.xml";
constexpr std::string_view kWorkbookRelsPart = "xl/_rels/workbook.xml.rels";
constexpr std::string_view kStylesPart = "xl/styles.xml";
constexpr std::string_view kSharedStringsPart = "xl/sharedStrings.xml";
constexpr std::string_view kSheetPart = "xl/worksheets/sheet1.xml";

// The cell styles styles.xml defines, by a cell's `s`: the default, a date
// with its time ("yyyy-mm-dd hh:mm:ss") and a whole day ("yyyy-mm-dd").
enum class CellStyle : unsigned char { Plain = 0, DateTime = 1, Day = 2 };

// A macro-enabled workbook (.xlsm) has a workbook part of its own type,
// which the spreadsheet programs check against the file's name.
std::string contentTypesXml(bool sharedStrings, bool macroEnabled = false);
std::string rootRelsXml();
// sheetName: valid (the caller checked it), not yet escaped.
std::string workbookXml(std::string_view sheetName);
std::string workbookRelsXml(bool sharedStrings);
std::string stylesXml();

}  // namespace tarnsplit::sheet

#endif
