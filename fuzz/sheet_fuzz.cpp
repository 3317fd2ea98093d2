// libFuzzer target for the spreadsheet rule: the first byte picks the path
// and the sizes, the rest is the input.
//   even: a workbook; the zip walk, the workbook's parts and each of its
//         first sheets read whole, through short reads of 1-16 bytes and
//         (high bit) an XML window of 3 bytes; each also as text, streamed,
//         which must equal the text of its cells placed;
//   odd:  a worksheet part alone, its cells scanned through a tiny window,
//         with a fixed styles part and two shared strings.
// With 0x40 set, the same for an .ods: the document's sheet names and its
// first sheets read whole (even), or a content part alone scanned through
// a tiny window for its first table, every repeated block placed (odd).
// Any sanitizer report, a hang or a blow-up past the limits is a finding;
// every status is a defined answer.
#include "ods_read.h"
#include "ods_scan.h"
#include "sheet_read.h"
#include "sheet_text.h"
#include "table_of.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace tarnsplit::sheet;

const char kStyles[] =
    "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"[h]:mm\"/></numFmts>"
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/></cellXfs></styleSheet>";

void checkSheet(const DenseSheet& sheet) {
    if (sheet.values.size() != static_cast<std::size_t>(sheet.rows) * sheet.cols) __builtin_trap();
    if (sheet.kinds.size() != sheet.values.size() || sheet.textOf.size() != sheet.values.size()) __builtin_trap();
    for (const std::uint32_t t : sheet.textOf)
        if (t != DenseSheet::kNoText && t >= sheet.texts.size()) __builtin_trap();
}

int odsInput(unsigned pick, const std::string& input, SheetLimits& limits) {
    if (pick & 1) {
        XmlReader xml(fillFrom(input), 1 + (pick >> 1) % 32, std::size_t{1} << 16);
        DenseBuilder builder({}, limits.maxCells);
        OdsScan scan;
        scan.table = 0;
        scan.spaceBudget = std::uint64_t{1} << 20;
        DenseSheet sheet;
        if (scanOdsContent(xml, scan, [&](const Cell& c, std::uint32_t rows, std::uint32_t cols) {
                return builder.addBlock(c, rows, cols);
            }) == Status::Ok &&
            builder.finish(sheet) == Status::Ok)
            checkSheet(sheet);
        return 0;
    }
    limits.xmlWindow = (pick & 0x80) ? 3 : std::size_t{1} << 16;
    MemorySource source(input, 1 + (pick >> 1) % 16);
    ZipArchive zip;
    if (zip.open(source) != Status::Ok) return 0;
    std::vector<std::string> names;
    if (readOdsSheetNames(zip, names, limits) != Status::Ok) return 0;
    for (std::size_t i = 0; i < names.size() && i < 4; ++i) {
        DenseSheet sheet;
        if (readOdsSheet(zip, i, limits, sheet) == Status::Ok) checkSheet(sheet);
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const unsigned pick = data[0];
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    SheetLimits limits;
    limits.maxPartBytes = std::uint64_t{1} << 22;
    limits.maxCells = std::uint64_t{1} << 16;
    if (pick & 0x40) return odsInput(pick, input, limits);
    if (pick & 1) {
        Styles styles;
        XmlReader stylesXml(fillFrom(kStyles));
        if (readStyles(stylesXml, styles) != Status::Ok) __builtin_trap();
        XmlReader xml(fillFrom(input), 1 + (pick >> 1) % 32, std::size_t{1} << 16);
        DenseBuilder builder({"a", "b"}, limits.maxCells);
        DenseSheet sheet;
        if (scanSheet(xml, styles, 2, [&](const Cell& c) { return builder.add(c); }) == Status::Ok &&
            builder.finish(sheet) == Status::Ok) {
            if (sheet.values.size() != static_cast<std::size_t>(sheet.rows) * sheet.cols) __builtin_trap();
        }
        return 0;
    }
    limits.xmlWindow = (pick & 0x80) ? 3 : std::size_t{1} << 16;
    MemorySource source(input, 1 + (pick >> 1) % 16);
    ZipArchive zip;
    if (zip.open(source) != Status::Ok) return 0;
    Workbook book;
    if (readWorkbook(zip, book) != Status::Ok) return 0;
    for (std::size_t i = 0; i < book.sheets.size() && i < 4; ++i) {
        DenseSheet sheet;
        if (readSheet(zip, book, i, limits, sheet) == Status::Ok) {
            checkSheet(sheet);
            std::string placed, streamed;
            CellRange placedUsed, streamedUsed;
            if (!sheetAsText(sheet, CellRange(), SheetDates::Text, placed, placedUsed)) continue;
            if (readSheetAsText(zip, book, i, limits, CellRange(), SheetDates::Text, streamed, streamedUsed) !=
                Status::Ok)
                __builtin_trap();
            // Formulas without a cached value, alone in the last rows, end
            // the placed text with empty lines.
            while (placed.size() > 1 && placed.back() == '\n' && placed[placed.size() - 2] == '\n') placed.pop_back();
            if (streamed != placed) __builtin_trap();
        }
    }
    return 0;
}
