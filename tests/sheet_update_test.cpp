// Writing into an existing workbook (workbook_update.h): in each mode, into
// workbooks two spreadsheet programs made, the written sheet read back by
// the reader, the sheet's other XML and cells kept as they were, every part
// the write may not change copied byte for byte (its compressed bytes, CRC
// and method); and what is refused, with nothing written.
#include "entry_stream.h"
#include "sheet_merge.h"
#include "sheet_read.h"
#include "sheet_render.h"
#include "sheet_status_print.h"
#include "sheet_write_support.h"
#include "table_of.h"
#include "workbook.h"
#include "workbook_update.h"
#include "zip_archive.h"
#include "zip_maker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace tarnsplit::sheet;
using tarnsplit::write::ElementType;
using tarnsplit::write::Matrix;
using tarnsplit::write::Text;
using tarnsplit::write::TextColumns;

namespace {

std::string fixture(const char* name) {
    std::ifstream in(std::string(TARNSPLIT_SHEET_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Written {
    WriteStatus status;
    std::string bytes;
};

Written update(const std::string& book, const Matrix& m, const WorkbookOptions& options, const UpdateOptions& u) {
    MemorySource source(book, 997);  // short reads: the copies read on through them
    MemoryOutput out;
    const WriteStatus s = updateWorkbook(source, m, options, u, out);
    return {s, out.bytes_};
}

// A 2 x 2 block: 10 and NaN over "new" and 20 (the NaN writes no cell,
// which clears the one there).
struct Block {
    double values[4] = {10, std::numeric_limits<double>::quiet_NaN(), 0, 20};
    std::string text = "new";
    TextColumns texts{{}, {Text{}, Text{}}};
    Matrix m;
    Block() {
        texts[1][0] = Text{text.data(), text.size()};
        m.type = ElementType::Double;
        m.rows = 2;
        m.cols = 2;
        m.data = values;
        m.texts = &texts;
    }
};

struct Opened {
    MemorySource source;
    ZipArchive zip;
    Workbook book;
    explicit Opened(const std::string& bytes) : source(bytes) {
        EXPECT_EQ(zip.open(source), Status::Ok);
        EXPECT_EQ(readWorkbook(zip, book), Status::Ok);
    }
    std::string sheetNames() const {
        std::string names;
        for (const SheetEntry& s : book.sheets) names += (names.empty() ? "" : ",") + s.name;
        return names;
    }
    std::string render(std::size_t index) const {
        DenseSheet sheet;
        EXPECT_EQ(readSheet(zip, book, index, SheetLimits(), sheet), Status::Ok);
        return ::render(sheet);
    }
    std::string part(const std::string& name) const {
        std::string text;
        const ZipEntry* e = zip.find(name);
        if (e) {
            EXPECT_EQ(readEntry(zip, *e, 1 << 24, text), Status::Ok);
        }
        return text;
    }
    std::string raw(const ZipEntry& e) {
        std::uint64_t at = 0;
        EXPECT_EQ(zip.dataOffset(e, at), Status::Ok);
        std::string bytes(static_cast<std::size_t>(e.compressedSize), '\0');
        tarnsplit::table::readFully(source, at, &bytes[0], bytes.size());
        return bytes;
    }
};

struct UpdateCase {
    const char* name;
    const char* fixture;
    UpdateMode mode;
    const char* sheet;   // null: not given
    const char* topLeft;
    const char* sheets;  // the workbook's sheets after
    std::size_t index;   // the written sheet's
    const char* cells;   // as render() gives them
    std::vector<std::string> changed;   // the parts that may differ
    std::vector<std::string> sheetHas;  // raw XML the written sheet still holds
};

const std::vector<std::string> kKept = {
    "<c r=\"B4\" s=\"0\" t=\"n\"><f aca=\"false\">SUM(B2:B3)</f><v>4</v></c>", "<c r=\"C6\" s=\"3\" t=\"n\"><v>42</v></c>",
    "<mergeCells count=\"1\"><mergeCell ref=\"D1:E2\"/></mergeCells>",
    "<cols><col collapsed=\"false\" customWidth=\"true\" hidden=\"false\" outlineLevel=\"0\" max=\"1\" min=\"1\" style=\"0\" width=\"20\"/></cols>"};

const UpdateCase kCases[] = {
    {"in place, the first sheet by default", "two_sheets.xlsx", UpdateMode::InPlace, nullptr, "B2", "Data,Notes", 0,
     "6x4\n"
     "s:\"name\" s:\"value\" - s:\"merged\"\n"
     "s:\"alpha\" n:10 s:\"new\" -\n"
     "s:\"beta\" - n:20 -\n"
     "- n:4 - -\n"
     "- - - -\n"
     "- - n:42 -",
     {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"},
     kKept},
    {"in place, the sheet named, its name's case aside", "two_sheets.xlsx", UpdateMode::InPlace, "notes", "A1",
     "Data,Notes", 1, "2x2\nn:10 s:\"new\"\n- n:20", {"xl/worksheets/sheet2.xml", "xl/sharedStrings.xml"}, {}},
    {"overwrite the sheet", "two_sheets.xlsx", UpdateMode::OverwriteSheet, "Data", "C3", "Data,Notes", 0,
     "4x4\n- - - -\n- - - -\n- - n:10 s:\"new\"\n- - - n:20", {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"},
     {"<mergeCells count=\"1\"><mergeCell ref=\"D1:E2\"/></mergeCells>", "<dimension ref=\"C3:D4\"/>"}},
    {"append below the last row holding data, from the range's column", "two_sheets.xlsx", UpdateMode::Append, "Data",
     "B1", "Data,Notes", 0,
     "8x4\n"
     "s:\"name\" s:\"value\" - s:\"merged\"\n"
     "s:\"alpha\" n:1.5 - -\n"
     "s:\"beta\" n:2.5 - -\n"
     "- n:4 - -\n"
     "- - - -\n"
     "- - n:42 -\n"
     "- n:10 s:\"new\" -\n"
     "- - n:20 -",
     {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"},
     kKept},
    {"a new sheet at the end", "two_sheets.xlsx", UpdateMode::InPlace, "Fresh", "A1", "Data,Notes,Fresh", 2,
     "2x2\nn:10 s:\"new\"\n- n:20",
     {"xl/sharedStrings.xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "[Content_Types].xml"},
     {}},
    {"append to a new sheet", "two_sheets.xlsx", UpdateMode::Append, "Fresh", "A1", "Data,Notes,Fresh", 2,
     "2x2\nn:10 s:\"new\"\n- n:20",
     {"xl/sharedStrings.xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "[Content_Types].xml"},
     {}},
    // openpyxl's: inline strings and no shared-strings part, a namespace
    // bound on each sheet element.
    {"in place, shared strings added", "two_sheets_openpyxl.xlsx", UpdateMode::InPlace, nullptr, "A5", "Data,Notes", 0,
     "6x4\n"
     "is:\"name\" is:\"value\" - is:\"merged\"\n"
     "is:\"alpha\" n:1.5 - -\n"
     "is:\"beta\" n:2.5 - -\n"
     "- - - -\n"
     "n:10 s:\"new\" - -\n"
     "- n:20 n:42 -",
     {"xl/worksheets/sheet1.xml", "xl/_rels/workbook.xml.rels", "[Content_Types].xml"},
     {"<c r=\"B4\"><f>SUM(B2:B3)</f><v></v></c>", "<c r=\"C6\" s=\"2\" t=\"n\"><v>42</v></c>"}},
    {"a new sheet and shared strings added", "two_sheets_openpyxl.xlsx", UpdateMode::InPlace, "Fresh", "A1",
     "Data,Notes,Fresh", 2, "2x2\nn:10 s:\"new\"\n- n:20",
     {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "[Content_Types].xml"},
     {}},
};

TEST(SheetUpdate, EachModeKeepsWhatItDoesNotWrite) {
    for (const UpdateCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string before = fixture(c.fixture);
        ASSERT_FALSE(before.empty());
        Block block;
        WorkbookOptions options;
        if (c.sheet) options.sheetName = c.sheet;
        options.topLeft = c.topLeft;
        UpdateOptions u;
        u.mode = c.mode;
        u.sheetGiven = c.sheet != nullptr;
        const Written w = update(before, block.m, options, u);
        ASSERT_EQ(w.status, WriteStatus::Ok);
        Opened old(before), now(w.bytes);
        EXPECT_EQ(now.sheetNames(), c.sheets);
        EXPECT_EQ(now.render(c.index), c.cells);
        // The sheets not written read as they did.
        for (std::size_t i = 0; i < old.book.sheets.size(); ++i)
            if (i != c.index) {
                EXPECT_EQ(now.render(i), old.render(i)) << "sheet " << i;
            }
        const std::string sheetPart = now.part(now.book.sheets[c.index].part);
        for (const std::string& has : c.sheetHas) EXPECT_NE(sheetPart.find(has), std::string::npos) << has;
        // Every old entry is still there; those the write may not change
        // hold their very bytes.
        const std::set<std::string> changed(c.changed.begin(), c.changed.end());
        for (const ZipEntry& e : old.zip.entries()) {
            const ZipEntry* n = now.zip.find(e.name);
            ASSERT_NE(n, nullptr) << e.name;
            if (changed.count(e.name)) continue;
            EXPECT_EQ(n->crc, e.crc) << e.name;
            EXPECT_EQ(n->method, e.method) << e.name;
            EXPECT_EQ(n->size, e.size) << e.name;
            EXPECT_EQ(now.raw(*n), old.raw(e)) << e.name;
        }
        EXPECT_LE(now.zip.entries().size(), old.zip.entries().size() + 2);
        // The shared strings there keep their indices: the old items lead.
        const std::string oldStrings = old.part("xl/sharedStrings.xml"), newStrings = now.part("xl/sharedStrings.xml");
        const std::size_t firstItem = oldStrings.find("<si>"), lastItem = oldStrings.rfind("</si>");
        if (firstItem != std::string::npos) {
            EXPECT_NE(newStrings.find(oldStrings.substr(firstItem, lastItem - firstItem)), std::string::npos);
        }
    }
}

TEST(SheetUpdate, WritingTwiceKeepsTheFirstWrite) {
    const std::string before = fixture("two_sheets.xlsx");
    Block block;
    WorkbookOptions options;
    options.topLeft = "G1";
    const Written first = update(before, block.m, options, UpdateOptions());
    ASSERT_EQ(first.status, WriteStatus::Ok);
    options.topLeft = "G3";
    block.text = "again";
    block.texts[1][0] = Text{block.text.data(), block.text.size()};
    const Written second = update(first.bytes, block.m, options, UpdateOptions());
    ASSERT_EQ(second.status, WriteStatus::Ok);
    Opened now(second.bytes);
    const std::string cells = now.render(0);
    EXPECT_NE(cells.find("n:10 s:\"new\""), std::string::npos) << cells;
    EXPECT_NE(cells.find("n:10 s:\"again\""), std::string::npos) << cells;
    EXPECT_EQ(now.sheetNames(), "Data,Notes");
}

TEST(SheetUpdate, DatesTakeStylesAddedToTheWorkbooks) {
    // LibreOffice's styles hold number formats; openpyxl's an empty
    // numFmts, which the new ones go into.
    for (const char* name : {"two_sheets.xlsx", "two_sheets_openpyxl.xlsx"}) {
        SCOPED_TRACE(name);
        const std::string before = fixture(name);
        double days[2] = {738000, 738000.5};  // a whole day; a day and a time
        Matrix m;
        m.type = ElementType::Double;
        m.rows = 1;
        m.cols = 2;
        m.data = days;
        WorkbookOptions options;
        options.topLeft = "A8";
        options.dateColumns = {true, true};
        const Written w = update(before, m, options, UpdateOptions());
        ASSERT_EQ(w.status, WriteStatus::Ok);
        Opened now(w.bytes);
        const std::string styles = now.part("xl/styles.xml");
        EXPECT_NE(styles.find("formatCode=\"yyyy-mm-dd\""), std::string::npos);
        EXPECT_EQ(styles.find("<numFmts"), styles.rfind("<numFmts")) << styles;
        // The cells take the new formats (serial days: datenum 738000 is
        // serial 44040); the old cells keep theirs.
        const std::string cells = now.render(0);
        EXPECT_NE(cells.find("date:44040 date:44040.5"), std::string::npos) << cells;
        EXPECT_NE(cells.find("n:42"), std::string::npos) << cells;
    }
}

// Dates written into a workbook of the 1904 system count in it: its reader
// (and every spreadsheet program) adds 1904-01-01, not 1899-12-31.
TEST(SheetUpdate, DatesCountInTheWorkbooksOwnSystem) {
    double day = 738000;  // 2020-07-27: 1904 serial 42578, 1900 serial 44040
    Matrix m;
    m.type = ElementType::Double;
    m.rows = m.cols = 1;
    m.data = &day;
    WorkbookOptions options;
    options.topLeft = "D1";
    options.dateColumns = {true};
    const Written w = update(fixture("date_1904.xlsx"), m, options, UpdateOptions());
    ASSERT_EQ(w.status, WriteStatus::Ok);
    const std::string sheet = Opened(w.bytes).part("xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<v>42578</v>"), std::string::npos) << sheet;
}

std::string withRowAtTheEnd() {
    double one = 1;
    Matrix m;
    m.type = ElementType::Double;
    m.rows = m.cols = 1;
    m.data = &one;
    WorkbookOptions options;
    options.topLeft = "A1048576";
    return update(fixture("two_sheets.xlsx"), m, options, UpdateOptions()).bytes;
}

std::string chartFirst() {
    // The openpyxl workbook, its first sheet made a chart sheet in the
    // relationships.
    using zip_maker::Entry;
    return zip_maker::makeZip(
        {Entry{"[Content_Types].xml", "<Types/>"},
         Entry{"_rels/.rels",
               "<Relationships><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
               "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
         Entry{"xl/workbook.xml",
               "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
               "<sheet name=\"Chart\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
         Entry{"xl/_rels/workbook.xml.rels",
               "<Relationships><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
               "relationships/chartsheet\" Target=\"chartsheets/sheet1.xml\"/></Relationships>"},
         Entry{"xl/chartsheets/sheet1.xml", "<chartsheet/>"}});
}

std::string compound() {
    std::string doc(1536, '\0');
    const unsigned char magic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    doc.replace(0, 8, reinterpret_cast<const char*>(magic), 8);
    const char16_t name[] = u"EncryptedPackage";
    for (std::size_t i = 0; i < 16; ++i) {
        doc[512 + 128 + 2 * i] = static_cast<char>(name[i] & 0xFF);
        doc[512 + 128 + 2 * i + 1] = static_cast<char>(name[i] >> 8);
    }
    return doc;
}

TEST(SheetUpdate, RefusalsWriteNothing) {
    const std::string good = fixture("two_sheets.xlsx");
    struct Refusal {
        const char* name;
        std::string book;
        const char* sheet;
        UpdateMode mode;
        WriteStatus expected;
    };
    const Refusal refusals[] = {
        {"not a zip", std::string(4000, 'x'), nullptr, UpdateMode::InPlace, WriteStatus::NotWorkbook},
        {"cut in half", good.substr(0, good.size() / 2), nullptr, UpdateMode::InPlace, WriteStatus::NotWorkbook},
        {"an OpenDocument workbook", fixture("libreoffice_from_csv.ods"), nullptr, UpdateMode::InPlace,
         WriteStatus::NotWorkbook},
        {"encrypted", compound(), nullptr, UpdateMode::InPlace, WriteStatus::Encrypted},
        {"a chart sheet", chartFirst(), nullptr, UpdateMode::InPlace, WriteStatus::NotWorksheet},
        {"append past the last row", withRowAtTheEnd(), "Data", UpdateMode::Append, WriteStatus::TooManyRows},
        {"a new sheet's bad name", good, "a/b", UpdateMode::InPlace, WriteStatus::BadSheetName},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        ASSERT_FALSE(r.book.empty());
        Block block;
        WorkbookOptions options;
        UpdateOptions u;
        u.mode = r.mode;
        if (r.sheet) {
            options.sheetName = r.sheet;
            u.sheetGiven = true;
        }
        const Written w = update(r.book, block.m, options, u);
        EXPECT_EQ(w.status, r.expected);
        EXPECT_TRUE(w.bytes.empty());
    }
}

}  // namespace

namespace {

// A workbook whose sheet holds a formula at B1, and the calculation chain
// that names it.
std::string withCalcChain() {
    using zip_maker::Entry;
    const std::string types = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    return zip_maker::makeZip(
        {Entry{"[Content_Types].xml",
               "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
               "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
               "spreadsheetml.calcChain+xml\"/></Types>"},
         Entry{"_rels/.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"" + types +
                                  "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
         Entry{"xl/workbook.xml", "<workbook xmlns:r=\"" + types +
                                      "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
         Entry{"xl/_rels/workbook.xml.rels",
               "<Relationships><Relationship Id=\"rId1\" Type=\"" + types +
                   "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + types +
                   "/calcChain\" Target=\"calcChain.xml\"/></Relationships>"},
         Entry{"xl/worksheets/sheet1.xml",
               "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>2</v></c><c r=\"B1\"><f>A1*2</f><v>4</v></c></row>"
               "</sheetData></worksheet>"},
         Entry{"xl/calcChain.xml", "<calcChain><c r=\"B1\" i=\"1\"/></calcChain>"}});
}

TEST(SheetUpdate, ReplacedFormulaDropsTheCalculationChain) {
    const std::string before = withCalcChain();
    struct {
        const char* topLeft;
        bool chainKept;
    } const cases[] = {{"A3", true}, {"B1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topLeft);
        Block block;
        WorkbookOptions options;
        options.topLeft = c.topLeft;
        const Written w = update(before, block.m, options, UpdateOptions());
        ASSERT_EQ(w.status, WriteStatus::Ok);
        Opened now(w.bytes);
        EXPECT_EQ(now.zip.find("xl/calcChain.xml") != nullptr, c.chainKept);
        EXPECT_EQ(now.part("xl/_rels/workbook.xml.rels").find("calcChain") != std::string::npos, c.chainKept);
        EXPECT_EQ(now.part("[Content_Types].xml").find("calcChain") != std::string::npos, c.chainKept);
        EXPECT_EQ(now.part("xl/worksheets/sheet1.xml").find("<f>A1*2</f>") != std::string::npos, c.chainKept);
    }
}

}  // namespace

namespace {

// A sheet part cut anywhere, or with a byte of its markup changed, is
// merged or refused: never read past its end (the sanitizer builds see).
TEST(SheetUpdate, DamagedSheetXmlIsMergedOrRefused) {
    const std::string sheet =
        "<worksheet><dimension ref=\"A1:C2\"/><sheetData><row r=\"1\" spans=\"1:3\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
        "<c><f>A1</f><v>1</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>x</t></is></c></row><row><c s=\"2\"/></row>"
        "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells></worksheet>";
    const std::string rows = "<row r=\"2\"><c r=\"B2\"><v>5</v></c></row>";
    BlockArea area;
    area.top = 1;
    area.left = 1;
    area.rows = area.cols = 1;
    std::string out;
    ASSERT_EQ(mergeSheet(sheet, rows, area, true, out), Status::Ok);
    EXPECT_NE(out.find("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><f>A1</f><v>1</v></c>"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("<row r=\"2\"><c r=\"A2\" s=\"2\"/><c r=\"B2\"><v>5</v></c></row>"), std::string::npos) << out;
    EXPECT_NE(out.find("<dimension ref=\"A1:C2\"/>"), std::string::npos) << out;
    for (std::size_t cut = 0; cut < sheet.size(); ++cut) {
        std::string damaged = sheet.substr(0, cut);
        (void)mergeSheet(damaged, rows, area, true, out);
        damaged = sheet;
        for (const char c : {'<', '>', '"', '/', 'r'}) {
            damaged[cut] = c;
            (void)mergeSheet(damaged, rows, area, cut % 2 == 0, out);
            std::uint64_t used = 0;
            (void)usedRows(damaged, used);
        }
    }
}

// A shared formula's first cell holds the formula its other cells use:
// replacing it where they stay would leave them naming a formula that is
// gone, so such a write is refused; one that covers them all, or replaces
// every cell, is merged.
TEST(SheetUpdate, SharedFormulaFirstCellReplacedOnlyWithItsCells) {
    const std::string sheet =
        "<worksheet><sheetData>"
        "<row r=\"1\"><c r=\"A1\"><f t=\"shared\" ref=\"A1:A3\" si=\"0\">B1*2</f><v>2</v></c></row>"
        "<row r=\"2\"><c r=\"A2\"><f t=\"shared\" si=\"0\"/><v>4</v></c></row>"
        "<row r=\"3\"><c r=\"A3\"><f t=\"shared\" si=\"0\"/><v>6</v></c></row>"
        "</sheetData></worksheet>";
    struct Case {
        std::uint64_t top, rows;
        bool keepOthers;
        Status expected;
    } cases[] = {
        {0, 1, true, Status::SharedFormula},  // the first cell alone
        {0, 2, true, Status::SharedFormula},
        {0, 3, true, Status::Ok},             // every cell that shares it
        {1, 2, true, Status::Ok},             // cells that use it, not its own
        {0, 1, false, Status::Ok},            // the sheet's cells all replaced
    };
    for (const Case& c : cases) {
        std::string rows;
        for (std::uint64_t r = c.top; r < c.top + c.rows; ++r)
            rows += "<row r=\"" + std::to_string(r + 1) + "\"><c r=\"A" + std::to_string(r + 1) + "\"><v>9</v></c></row>";
        BlockArea area;
        area.top = c.top;
        area.rows = c.rows;
        area.cols = 1;
        std::string out;
        EXPECT_EQ(mergeSheet(sheet, rows, area, c.keepOthers, out), c.expected) << c.top << " " << c.rows;
    }
    // Names written with a prefix are not merged into: said so, not taken
    // for a damaged archive.
    const std::string prefixed = "<x:worksheet><x:sheetData><x:row r=\"1\"><x:c r=\"A1\"><x:v>1</x:v></x:c></x:row>"
                                 "</x:sheetData></x:worksheet>";
    std::string out;
    BlockArea area;
    area.rows = area.cols = 1;
    EXPECT_EQ(mergeSheet(prefixed, "<row r=\"1\"><c r=\"A1\"><v>9</v></c></row>", area, true, out), Status::Prefixed);
}

}  // namespace
