/*
 * Builds a new one-sheet workbook and streams it out as a zip archive, part after part. The
 * top-left cell and sheet name are checked first, then prepareCells settles the cells and collects
 * the shared texts, all before the ZipWriter is made, so a refusal there leaves the output
 * untouched. The small parts follow, then the shared strings if there are some, and the sheet's
 * XML last. One ZipWriter status runs through these steps and is turned into a WriteStatus at the
 * end.
 */
#include "workbook_writer.h"

#include "cell_ref.h"
#include "sheet_xml.h"
#include "text_escape.h"
#include "workbook_cells.h"
#include "workbook_parts.h"
#include "zip_writer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

namespace tarnsplit::sheet {
namespace {

// Held against the count utf8Units gives, not against name.size(), which counts bytes.
constexpr std::size_t kMostNameUnits = 31;
constexpr std::uint64_t kMost32 = 0xFFFFFFFFu;

// The caller has begun the part and ends it afterwards. Items go out in batches: 10,000 strings
// are appended as 0 to 4095, 4096 to 8191 and 8192 to 9999.
ZipWriter::Status writeSharedStrings(const SharedTable& table, ZipWriter& zip, std::size_t piece) {
    std::string x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" uniqueCount=\"" +
        std::to_string(table.strings().size()) + "\">";
    constexpr std::size_t kItems = 4096;
    for (std::size_t from = 0; from < table.strings().size(); from += kItems) {
        table.appendItems(from, std::min(table.strings().size(), from + kItems), x);
        // Tested only after a whole batch, so `piece` is a threshold and not a cap: the buffer can
        // pass it by up to one batch's XML.
        if (x.size() >= piece) {
            if (const ZipWriter::Status s = zip.write(x); s != ZipWriter::Status::Ok) return s;
            x.clear();
        }
    }
    // What is left below the threshold goes out together with the closing tag.
    x += "</sst>";
    return zip.write(x);
}

}  // namespace

const char* writeStatusText(WriteStatus status) {
    switch (status) {
        case WriteStatus::Ok: return "ok";
        case WriteStatus::WriteError: return "write error";
        case WriteStatus::Interrupted: return "interrupted";
        case WriteStatus::OutOfMemory: return "out of memory";
        case WriteStatus::TooManyRows: return "more rows than a sheet holds (1048576)";
        case WriteStatus::TooManyColumns: return "more columns than a sheet holds (16384)";
        case WriteStatus::TextTooLong: return "a text longer than a cell holds (32767 characters)";
        case WriteStatus::TextNotUtf8: return "a text that is not valid UTF-8";
        case WriteStatus::BadSheetName: return "invalid sheet name";
        case WriteStatus::BadTopLeft: return "invalid top-left cell";
        case WriteStatus::BadInput: return "invalid input";
        case WriteStatus::TooLarge: return "a part larger than the archive can hold";
        case WriteStatus::NotWorkbook: return "it is not a workbook that can be written into (.xlsx or .xlsm)";
        case WriteStatus::Encrypted: return "the workbook is encrypted";
        case WriteStatus::ReadError: return "the workbook could not be read";
        case WriteStatus::NotWorksheet: return "the sheet is a chart sheet, which holds no cells";
    }
    // Reached only by a value outside the enum.
    return "unknown";
}

// The order of the checks matters: front() and back() below need a name that is not empty, and the
// byte search for U+FFFE and U+FFFF needs valid UTF-8.
const char* sheetNameProblem(const std::string& name) {
    if (name.empty()) return "it is empty";
    std::size_t units = 0;
    if (!utf8Units(name, units)) return "it is not valid UTF-8";
    if (units > kMostNameUnits) return "it is longer than 31 characters";
    for (const char c : name) {
        // strchr also finds the string's terminator, so without the second test a NUL would be
        // reported as one of the listed characters, not as a control character.
        if (std::strchr(":\\/?*[]", c) && c != '\0') return "it holds one of : \\ / ? * [ ]";
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
        // character without the cast.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "it holds a control character";
    }
    if (name.find("\xEF\xBF\xBE") != std::string::npos || name.find("\xEF\xBF\xBF") != std::string::npos)
        return "it holds a character XML cannot hold (U+FFFE, U+FFFF)";
    if (name.front() == '\'' || name.back() == '\'') return "it starts or ends with an apostrophe";
    // The name the spreadsheet programs keep for a sheet of their own.
    if (name.size() == 7) {
        // Folds ASCII letters only, whatever the locale: "HISTORY" is refused, "History1" is not.
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (lower == "history") return "it is reserved (History)";
    }
    return nullptr;
}

WriteStatus writeWorkbook(const write::Matrix& matrix, const WorkbookOptions& options, write::Output& output,
                          parallel::Interrupt* interrupt, WritePlace* where) {
    WritePlace ignored;
    if (!where) where = &ignored;
    std::uint32_t top = 0, left = 0;
    if (!parseCellRef(options.topLeft, top, left)) return WriteStatus::BadTopLeft;
    if (sheetNameProblem(options.sheetName)) return WriteStatus::BadSheetName;
    try {
        SheetCells cells;
        SharedTable table;
        if (const WriteStatus s = prepareCells(matrix, options, top, left, !options.header.empty(), table, cells, *where);
            s != WriteStatus::Ok)
            return s;
        const bool header = !options.header.empty();
        const std::uint64_t rows = matrix.rows, cols = matrix.cols;
        ZipWriter zip(output, options.level);
        // The content types, the relationships and the part itself all follow this one flag, so
        // the package never names a shared strings part it lacks.
        const bool shared = !table.strings().empty();
        ZipWriter::Status s = zip.add(kContentTypesPart, contentTypesXml(shared, options.macroEnabled));
        if (s == ZipWriter::Status::Ok) s = zip.add(kRootRelsPart, rootRelsXml());
        if (s == ZipWriter::Status::Ok) s = zip.add(kWorkbookPart, workbookXml(options.sheetName));
        if (s == ZipWriter::Status::Ok) s = zip.add(kWorkbookRelsPart, workbookRelsXml(shared));
        if (s == ZipWriter::Status::Ok) s = zip.add(kStylesPart, stylesXml());
        if (s == ZipWriter::Status::Ok && shared) {
            // The part is streamed and its final size is not yet known, so an upper bound decides
            // the flag.
            s = zip.begin(kSharedStringsPart, table.xmlBound() > kMost32);
            if (s == ZipWriter::Status::Ok) s = writeSharedStrings(table, zip, options.piece);
            if (s == ZipWriter::Status::Ok) s = zip.end();
        }
        if (s == ZipWriter::Status::Ok) s = zip.begin(kSheetPart, sheetXmlBound(rows + (header ? 1 : 0), cols) > kMost32);
        bool interrupted = false;
        SheetXmlSizes sizes;
        sizes.piece = options.piece;
        sizes.threads = options.threads;
        sizes.level = options.level;
        if (s == ZipWriter::Status::Ok) s = writeSheetXml(cells, zip, sizes, interrupt, interrupted);
        // Leaves without end() or finish(), so the output holds an incomplete archive.
        if (s == ZipWriter::Status::Ok && interrupted) return WriteStatus::Interrupted;
        if (s == ZipWriter::Status::Ok) s = zip.end();
        if (s == ZipWriter::Status::Ok) s = zip.finish();
        return writeStatusOf(s);
    } catch (const std::bad_alloc&) {
        // Memory can also run out after some parts were written, so the output may not be empty
        // here.
        return WriteStatus::OutOfMemory;
    }
}

}  // namespace tarnsplit::sheet
