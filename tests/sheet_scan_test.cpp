// The spreadsheet rule's cell scan and dense result: hand-written sheet
// parts for each rule, hostile ones, and workbooks made by spreadsheet
// programs.
#include "sheet_read.h"
#include "sheet_render.h"
#include "sheet_status_print.h"
#include "table_of.h"
#include "zip_maker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace tarnsplit::sheet;

namespace {

// Cell styles: 0 plain, 1 built-in date (14), 2 elapsed hours, 3 a custom
// plain format, 4 a custom date-time.
const char kStyles[] =
    "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"[h]:mm\"/><numFmt numFmtId=\"165\" formatCode=\"0.000\"/>"
    "<numFmt numFmtId=\"166\" formatCode=\"yyyy-mm-dd hh:mm\"/></numFmts><cellXfs><xf numFmtId=\"0\"/>"
    "<xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/><xf numFmtId=\"166\"/></cellXfs></styleSheet>";

// The second item is split over two runs, so shared index 1 must come out joined as "beta". With
// two items in the table, index 2 is the first one past its end, which the bad shared string case
// uses.
const char kShared[] = "<sst><si><t>alpha</t></si><si><r><t>be</t></r><r><t>ta</t></r></si></sst>";

// Wraps sheetData in a whole package of one sheet, with styles and shared strings. The text goes
// in as it is, neither escaped nor checked, so a case can leave a cell unclosed or use an unknown
// entity and have the reader meet exactly that.
std::string workbook(const std::string& sheetData, bool date1904 = false, const std::string& shared = kShared) {
    // The dimension stays A1:B2 whatever the cells are. Expected sizes such as 3x3 or 6x4
    // therefore show that the result's size comes from the cells and not from this element.
    const std::string sheet = "<?xml version=\"1.0\"?><worksheet><dimension ref=\"A1:B2\"/><sheetData>" + sheetData +
                              "</sheetData></worksheet>";
    return zip_maker::makeZip({
        {"_rels/.rels", "<Relationships><Relationship Id=\"r\" Type=\"x/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", std::string("<workbook><workbookPr date1904=\"") + (date1904 ? "1" : "0") +
                                "\"/><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"x/styles\" Target=\"styles.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/styles.xml", kStyles},
        {"xl/sharedStrings.xml", shared},
        {"xl/worksheets/sheet1.xml", sheet},
    });
}

// Runs the three steps in the order they depend on each other: open the archive, read the
// workbook, read sheet 0. The first status that is not Ok is returned, so a case's expected
// refusal may come from any of the three. The sheet is filled only by the last step, and a caller
// should look at it only after Ok.
Status readFirst(const std::string& bytes, DenseSheet& sheet, const SheetLimits& limits = SheetLimits(),
                 std::size_t most = 11) {
    // Declared before the archive that is opened on it, so it is destroyed after it and is still
    // there while readSheet runs.
    MemorySource source(bytes, most);
    ZipArchive zip;
    if (const Status s = zip.open(source); s != Status::Ok) return s;
    Workbook book;
    if (const Status s = readWorkbook(zip, book); s != Status::Ok) return s;
    return readSheet(zip, book, 0, limits, sheet);
}

// One row of the table in the test below. The cells text is compared only when status is Ok, so
// refused cases leave it empty.
struct ScanCase {
    const char* name;
    std::string sheetData;
    Status status;
    std::string cells;  // render()'s text
};

// The expected text starts with rows x columns, then has one line for each row. A prefix tells the
// kind: n a number, b a boolean, s a shared string, is an inline one, str a formula's text, err an
// error, date and dur a number under a date or elapsed time style. A lone "-" is a place with no
// value, which differs from str:"", a text that is empty.
TEST(SheetScan, Cells) {
    // Places without r follow from the previous one. In that case C2 is followed by D2, the empty
    // cell of row 5 still takes A5 so that 5 lands in B5, and the row after it is 6, giving 6x4.
    // Style 99 lies past the five cell formats and leaves a plain number, and type s wins over a
    // date style. For ISO dates, 06:00 adds 0.25 to 44197, and 12:00+12:00 is midnight UTC, so
    // 44197 exactly.
    const ScanCase cases[] = {
        {"numbers exactly, every type",
         "<row r=\"1\"><c r=\"A1\"><v>0.30000000000000004</v></c><c r=\"B1\" t=\"n\"><v> 1e-320 </v></c>"
         "<c r=\"C1\"><v>-0</v></c></row>"
         "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\" t=\"b\"><v>1</v></c><c r=\"C2\" t=\"b\"><v>0</v></c></row>"
         "<row r=\"3\"><c r=\"A3\" t=\"e\"><v>#N/A</v></c><c r=\"B3\" t=\"inlineStr\"><is><t>in&amp;line</t></is></c>"
         "<c r=\"C3\" t=\"str\"><f>A1&amp;\"x\"</f><v>a&lt;b</v></c></row>",
         Status::Ok,
         "3x3\nn:0.30000000000000004 n:9.9998886718268301e-321 n:-0\ns:\"beta\" b:1 b:0\nerr:\"#N/A\" is:\"in&line\" str:\"a<b\""},
        {"dates, durations and plain styles",
         "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>44197</v></c><c r=\"B1\" s=\"2\"><v>1.5</v></c><c r=\"C1\" s=\"3\"><v>2</v></c>"
         "<c r=\"D1\" s=\"4\"><v>44197.25</v></c><c r=\"E1\" s=\"99\"><v>7</v></c><c r=\"F1\" s=\"1\" t=\"s\"><v>0</v></c></row>",
         Status::Ok, "1x6\ndate:44197 dur:1.5 n:2 date:44197.25 n:7 s:\"alpha\""},
        {"formulas: cached values, none cached",
         "<row r=\"1\"><c r=\"A1\"><f>1+1</f><v>2</v></c><c r=\"B1\"><f>NOW()</f></c><c r=\"C1\" t=\"str\"><f>\"\"</f><v></v></c></row>",
         Status::Ok, "1x3\nn:2 - str:\"\""},
        {"cells out of order and rows out of order",
         "<row r=\"2\"><c r=\"B2\"><v>4</v></c><c r=\"A2\"><v>3</v></c></row><row r=\"1\"><c r=\"B1\"><v>2</v></c>"
         "<c r=\"A1\"><v>1</v></c></row>",
         Status::Ok, "2x2\nn:1 n:2\nn:3 n:4"},
        {"cells and rows without r",
         "<row><c><v>1</v></c><c><v>2</v></c></row><row><c r=\"C2\"><v>3</v></c><c><v>4</v></c></row>"
         "<row r=\"5\"><c/><c><v>5</v></c></row><row><c><v>6</v></c></row>",
         Status::Ok, "6x4\nn:1 n:2 - -\n- - n:3 n:4\n- - - -\n- - - -\n- n:5 - -\nn:6 - - -"},
        {"empty cells widen nothing; a wrong dimension is not read",
         "<row r=\"1\" spans=\"1:16384\"><c r=\"A1\"><v>1</v></c><c r=\"XFD1\" s=\"1\"/><c r=\"Z1\" t=\"s\"><v/></c></row>"
         "<row r=\"1048576\"><c r=\"A1048576\" s=\"3\"></c></row>",
         Status::Ok, "1x1\nn:1"},
        {"a duplicate cell: the later kept",
         "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"A1\" t=\"inlineStr\"><is><t>again</t></is></c></row>",
         Status::Ok, "1x1\nis:\"again\""},
        {"a value its type does not read is kept as text",
         "<row r=\"1\"><c r=\"A1\"><v>12abc</v></c><c r=\"B1\" t=\"b\"><v>maybe</v></c><c r=\"C1\" t=\"d\"><v>2021-13-01</v></c></row>",
         Status::Ok, "1x3\nis:\"12abc\" is:\"maybe\" is:\"2021-13-01\""},
        {"ISO dates held as text (type d): serials, as date cells",
         "<row r=\"1\"><c r=\"A1\" t=\"d\"><v>2021-01-01</v></c><c r=\"B1\" t=\"d\"><v> 2021-01-01T06:00:00Z </v></c>"
         "<c r=\"C1\" t=\"d\"><v>1900-01-01</v></c><c r=\"D1\" t=\"d\"><v>2021-01-01T12:00+12:00</v></c></row>",
         Status::Ok, "1x4\ndate:44197 date:44197.25 date:1 date:44197"},
        {"the largest cell reference", "<row><c r=\"XFD1048576\"><v>1</v></c></row>", Status::TooLarge, ""},
        {"a column past XFD", "<row><c r=\"XFE1\"><v>1</v></c></row>", Status::BadCell, ""},
        {"a row past 1048576", "<row r=\"1048577\"><c><v>1</v></c></row>", Status::BadCell, ""},
        {"a malformed reference", "<row><c r=\"1A\"><v>1</v></c></row>", Status::BadCell, ""},
        {"a shared string past the table", "<row><c t=\"s\"><v>2</v></c></row>", Status::BadSharedString, ""},
        {"a negative shared string", "<row><c t=\"s\"><v>-1</v></c></row>", Status::BadSharedString, ""},
        {"a fractional shared string", "<row><c t=\"s\"><v>0.5</v></c></row>", Status::BadSharedString, ""},
        {"a cell never closed", "<row><c><v>1</v>", Status::BadXml, ""},
        {"an unknown entity", "<row><c t=\"inlineStr\"><is><t>&x;</t></is></c></row>", Status::BadXml, ""},
    };
    for (const ScanCase& c : cases) {
        // A new sheet for each case, so no cell of an earlier one can make a later one pass.
        DenseSheet sheet;
        SheetLimits limits;
        // About a million places. A value in XFD1048576 is a valid reference but would need
        // 1048576 x 16384 places, so it gives TooLarge, while XFE1, one column further, is no
        // valid reference and gives BadCell.
        limits.maxCells = 1 << 20;
        // The window must not change the result: it is 7 here, 5 for the fixture files and left at
        // its default in the other tests.
        limits.xmlWindow = 7;
        // EXPECT and not ASSERT, so one failing case is reported by its name and the rest still
        // run.
        EXPECT_EQ(readFirst(workbook(c.sheetData), sheet, limits), c.status) << c.name;
        if (c.status == Status::Ok) {
            EXPECT_EQ(render(sheet), c.cells) << c.name;
        }
    }
}

// A1 is given twice and counts as one duplicate: the count is of the extra cells, not of all that
// share a place.
TEST(SheetScan, DuplicatesCountedAndDateSystemKept) {
    DenseSheet sheet;
    // ASSERT, because the checks below index into the sheet's values, which mean nothing after a
    // failed read.
    ASSERT_EQ(readFirst(workbook("<row><c r=\"A1\"><v>1</v></c><c r=\"A1\"><v>2</v></c>"
                                 "<c r=\"B1\" t=\"d\"><v>1904-01-02</v></c></row>",
                                 true),
                        sheet),
              Status::Ok);
    EXPECT_EQ(sheet.duplicates, 1u);
    EXPECT_TRUE(sheet.date1904);
    // Row and column are zero-based, so (0, 1) is B1. Day 0 of the 1904 system is 1904-01-01,
    // which makes 1904-01-02 serial 1; in the 1900 system the same day would be 1463.
    EXPECT_EQ(sheet.values[sheet.at(0, 1)], 1);  // the 1904 system's serial of an ISO date
}

// Hostile workbooks: each refused with its own status, in bounded memory.
TEST(SheetScan, HostileWorkbooks) {
    // A sheet part that inflates to 32 MB of one repeated row, against a cap
    // of 1 MB that its header claims to keep: stopped by the bytes inflated.
    std::string bomb = "<worksheet><sheetData>";
    // The loop stops at the first size of 32 MB or more, so 33 MB holds the last row and the
    // closing tags too, and the string is not copied again and again as it grows.
    bomb.reserve(std::size_t{33} << 20);
    while (bomb.size() < (std::size_t{32} << 20)) bomb += "<row><c><v>1</v></c></row>";
    // Closing the elements keeps the part well formed, so the refusal has to come from its size
    // and not from broken XML.
    bomb += "</sheetData></worksheet>";
    const std::string base = workbook("");
    std::string bombZip = workbook("");
    {
        // The same package with the bomb as its sheet.
        bombZip = zip_maker::makeZip({
            {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
            {"xl/_rels/workbook.xml.rels",
             "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
            {"xl/worksheets/sheet1.xml", bomb},
        });
        // Finds the sheet's two headers by their signatures. The last local header before the
        // first directory entry is that of the last part, and the last directory entry is its
        // pair, so the sheet must stay last in the list given to makeZip.
        const std::size_t dir = bombZip.find("PK\x01\x02");
        const std::size_t local = bombZip.rfind("PK\x03\x04", dir);
        // The size is little-endian, 0x00100000 or 1048576. The explicit length is needed because
        // the bytes begin with a zero, at which a string made from the bare literal would end.
        const std::string claimed("\x00\x00\x10\x00", 4);  // 1 MB
        // The uncompressed size is at offset 22 of a local header but at offset 24 of a directory
        // entry. Both are changed, so the two headers agree on the false size.
        bombZip.replace(local + 22, 4, claimed);
        bombZip.replace(bombZip.rfind("PK\x01\x02") + 24, 4, claimed);
        bomb.clear();
        // clear() alone keeps the capacity; this asks for the 32 MB to be given back before the
        // package is read.
        bomb.shrink_to_fit();
    }
    SheetLimits small;
    // Exactly the size the headers claim, so a check of the claim against the cap finds nothing to
    // refuse.
    small.maxPartBytes = 1 << 20;
    DenseSheet sheet;
    // The package itself is smaller than the cap, so its own size cannot be the reason for the
    // refusal below.
    EXPECT_LT(bombZip.size(), std::size_t{1} << 20);
    EXPECT_EQ(readFirst(bombZip, sheet, small, ~std::size_t{0}), Status::TooLarge);

    // Three cells under a dimension of the whole sheet: a 3x3 result.
    const std::string wide = zip_maker::makeZip({
        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet><dimension ref=\"A1:XFD1048576\"/><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
         "<row r=\"3\"><c r=\"C3\"><v>3</v></c><c r=\"B3\"><v>2</v></c></row></sheetData></worksheet>"},
    });
    // This package has no styles, shared strings or root relationships, and still has to read as
    // Ok. The sheet object is the one passed to the refused read above, so nothing of that read
    // may show in the result.
    ASSERT_EQ(readFirst(wide, sheet), Status::Ok);
    EXPECT_EQ(render(sheet), "3x3\nn:1 - -\n- - -\n- n:2 n:3");

    // A DOCTYPE in the sheet or the shared strings.
    const std::string doctype = "<!DOCTYPE lol [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;\">]>";
    // The same empty sheet with ordinary shared strings is accepted, so the refusal in the next
    // check is due to the DOCTYPE alone. That sheet has no cell that uses a shared string, yet the
    // table is still refused.
    EXPECT_EQ(readFirst(workbook(""), sheet), Status::Ok);
    EXPECT_EQ(readFirst(workbook("", false, doctype + "<sst><si><t>&lol2;</t></si></sst>"), sheet), Status::Doctype);

    // More cells than the caller's cap.
    SheetLimits few;
    few.maxCells = 3;
    // Only three cells are given, which the cap allows; it is the empty place B2 of the dense
    // result that goes past it.
    EXPECT_EQ(readFirst(workbook("<row><c><v>1</v></c><c><v>2</v></c></row><row><c><v>3</v></c></row>"), sheet, few),
              Status::TooLarge);  // 2x2 > 3
    EXPECT_EQ(readFirst(workbook("<row><c><v>1</v></c><c><v>2</v></c><c><v>3</v></c><c><v>4</v></c></row>"), sheet, few),
              Status::TooLarge);  // four cells kept > 3
    // A table of empty items: five bytes of XML each, a string each in memory.
    std::string many = "<sst>";
    for (int i = 0; i < 4; ++i) many += "<si/>";
    // The sheet has a single cell, so it is the four shared items that exceed the cap of 3:
    // maxCells bounds that table as well.
    EXPECT_EQ(readFirst(workbook("<row><c><v>1</v></c></row>", false, many + "</sst>"), sheet, few), Status::TooLarge);
}

// Returns a fixture's bytes. A file that cannot be opened gives an empty string and no error here;
// it shows up in the caller's status check, which prints the file's name.
std::string fixture(const std::string& name) {
    // Binary mode matters where text mode translates line ends, which would damage a zip.
    std::ifstream in(std::string(TARNSPLIT_SHEET_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Workbooks made by spreadsheet programs: their first sheet as a whole.
TEST(SheetScan, WorkbooksFromSpreadsheetPrograms) {
    // The two date files differ by 1462 in their serials (44197 and 42735), the distance between
    // the two date systems. The dense sheet keeps the file's own serials and only carries the
    // flag; durations are the same in both.
    const struct {
        const char* file;
        bool date1904;
        const char* cells;
    } cases[] = {
        {"date.xlsx", false, "3x2\ndate:44197 n:15\ndate:44198 n:16\ndur:10.6320601851852 n:17"},
        {"date_1904.xlsx", true, "3x2\ndate:42735 n:15\ndate:42736 n:16\ndur:10.6320601851852 n:17"},
        {"errors.xlsx", false,
         "7x1\nerr:\"#DIV/0!\"\nerr:\"#NAME?\"\nerr:\"#VALUE!\"\nerr:\"#NULL!\"\nerr:\"#REF!\"\nerr:\"#NUM!\"\nerr:\"#N/A\""},
        {"has_x000D_.xlsx", false, "1x1\ns:\"ABC\r\nDEF\""},
        {"rph.xlsx", false, "1x1\ns:\"\xE8\xAA\xB2\xE3\x81\x8D\xE3\x81\x8F\xE3\x80\x80\xE6\xAF\x9B\xE3\x81\x93\""},
        {"inlineStr_cdata.xlsx", false, "2x2\nis:\"Hello CDATA\" is:\"World\"\nis:\"12345\" is:\"NormalText\""},
        {"nonstandard-xml-ns-prefix.xlsx", false, "3x2\ns:\"a\" s:\"b\"\nn:1 n:3\nn:2 n:4"},
        {"table_with_absolute_paths.xlsx", false,
         "5x2\nis:\"Item\" is:\"Name\"\nn:100 is:\"North\"\nn:200 is:\"South\"\nn:101 is:\"West\"\nn:290 is:\"East\""},
        {"empty_shared_string_value.xlsx", false,
         "3x3\ns:\"Name\" s:\"City\" s:\"Status\"\ns:\"Alice\" - s:\"Active\"\n- s:\"Berlin\" -"},
    };
    for (const auto& c : cases) {
        DenseSheet sheet;
        SheetLimits limits;
        limits.xmlWindow = 5;
        // A failed read ends the whole test, since the sheet could not be compared; the checks
        // after it let the remaining files run.
        ASSERT_EQ(readFirst(fixture(c.file), sheet, limits), Status::Ok) << c.file;
        EXPECT_EQ(sheet.date1904, c.date1904) << c.file;
        EXPECT_EQ(render(sheet), c.cells) << c.file;
    }
}

}  // namespace
