// libFuzzer target for the spreadsheet rule: the first byte picks the path
// and the sizes, the rest is the input.
//   even: a workbook; the zip walk, the workbook's parts and each of its
//         first sheets read whole, through short reads of 1-16 bytes and
//         (high bit) an XML window of 3 bytes; each also as text, streamed,
//         which must equal the text of its cells placed;
//   odd:  a worksheet part alone, its cells scanned through a tiny window,
//         with a fixed styles part and two shared strings.
// Any sanitizer report, a hang or a blow-up past the limits is a finding;
// every status is a defined answer.
#include "sheet_read.h"
#include "sheet_text.h"
#include "table_of.h"

#include <cstdint>
#include <string>

namespace {

using namespace tarnsplit::sheet;

const char kStyles[] =
    "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"[h]:mm\"/></numFmts>"
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/></cellXfs></styleSheet>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const unsigned pick = data[0];
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    SheetLimits limits;
    limits.maxPartBytes = std::uint64_t{1} << 22;
    limits.maxCells = std::uint64_t{1} << 16;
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
            for (const std::uint32_t t : sheet.textOf)
                if (t != DenseSheet::kNoText && t >= sheet.texts.size()) __builtin_trap();
            std::string placed, streamed;
            CellRange placedUsed, streamedUsed;
            if (!sheetAsText(sheet, CellRange(), SheetDates::Text, placed, placedUsed)) continue;
            if (readSheetAsText(zip, book, i, limits, CellRange(), SheetDates::Text, streamed, streamedUsed) !=
                Status::Ok)
                __builtin_trap();
            // Rows of error cells alone end the placed text with empty lines.
            while (placed.size() > 1 && placed.back() == '\n' && placed[placed.size() - 2] == '\n') placed.pop_back();
            if (streamed != placed) __builtin_trap();
        }
    }
    return 0;
}
