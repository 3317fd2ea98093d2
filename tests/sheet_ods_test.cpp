// The .ods reader: hand-written content parts for each rule (typed values,
// texts, repeats, merged cells, dates and the null date, the package's
// checks, hostile input), and a document LibreOffice made.
#include "ods_read.h"
#include "ods_values.h"
#include "sheet_render.h"
#include "sheet_status_print.h"
#include "table_of.h"
#include "workbook.h"
#include "zip_maker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace tarnsplit::sheet;

namespace {

// Default media type for ods(); the "no content part" case also writes it by itself, as the
// package's one entry.
const char kMime[] = "application/vnd.oasis.opendocument.spreadsheet";

// Wraps table markup in the smallest content part the cases need. The argument goes in raw, so a
// caller escapes `&` itself, and a case can just as well pass broken XML. The root declares
// office, table and text alone, while some cases use calcext, draw, dc or xlink; those cases need
// a reader that accepts undeclared prefixes.
std::string content(const std::string& spreadsheet) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:automatic-styles/>"
           "<office:body><office:spreadsheet>" +
           spreadsheet + "</office:spreadsheet></office:body></office:document-content>";
}

// A document of one table named "S" holding `rows`.
std::string table(const std::string& rows, const std::string& name = "S") {
    // The name is pasted in raw, so "A &amp; B" must arrive escaped. The 1024 declared columns are
    // there to be ignored: a row of four cells still has to come out as 1x4.
    return "<table:table table:name=\"" + name + "\"><table:table-column table:number-columns-repeated=\"1024\"/>" +
           rows + "</table:table>";
}

// Builds a whole package around content(). An empty `mime` or `manifest` leaves that entry out
// instead of writing an empty one, and a caller can swap either for a hostile or foreign text.
std::string ods(const std::string& spreadsheet, const std::string& mime = kMime,
                const std::string& manifest = "<manifest:manifest><manifest:file-entry manifest:full-path=\"/\"/>"
                                              "</manifest:manifest>") {
    std::vector<zip_maker::Entry> entries;
    // Added before the others because an OpenDocument package has its mimetype as the first entry.
    if (!mime.empty()) entries.emplace_back("mimetype", mime, false);
    entries.emplace_back("content.xml", content(spreadsheet));
    if (!manifest.empty()) entries.emplace_back("META-INF/manifest.xml", manifest);
    return zip_maker::makeZip(entries);
}

// Opens the package from memory and reads the table at the zero-based `index`. A failure to open
// comes back as it is, so a case can't mistake it for a verdict on the content.
Status readOds(const std::string& bytes, std::size_t index, DenseSheet& sheet, const SheetLimits& limits) {
    // Declared before the archive so that it is destroyed after it; the archive is opened over
    // this object.
    MemorySource source(bytes, 13);
    ZipArchive zip;
    if (const Status s = zip.open(source); s != Status::Ok) return s;
    return readOdsSheet(zip, index, limits, sheet);
}

// Limits for most reads here. The cap of 1048576 cells lets the 300 by 300 block through (90000
// cells) but stops a value repeated over 16384 columns and 1048576 rows.
SheetLimits tinyWindow() {
    SheetLimits limits;
    limits.maxCells = 1 << 20;
    limits.xmlWindow = 7;  // every tag and text across a refill
    return limits;
}

// With no `inner` the cell is self-closed, otherwise it gets separate start and end tags, so the
// cases cover both forms. `attrs` goes in as written: cell("") is an untyped, empty cell that
// still takes up one column.
std::string cell(const std::string& attrs, const std::string& inner = "") {
    return "<table:table-cell " + attrs + (inner.empty() ? "/>" : ">" + inner + "</table:table-cell>");
}
// `attrs` carries the row repeat when a case needs one. Without it a blank stays before the `>`,
// which XML allows.
std::string row(const std::string& cells, const std::string& attrs = "") {
    return "<table:table-row " + attrs + ">" + cells + "</table:table-row>";
}

// One document and what reading it must give. `cells` is compared just when `status` is Ok, so
// refused documents leave it empty; `name` is what a failed check prints.
struct OdsCase {
    const char* name;
    std::string spreadsheet;
    Status status;
    std::string cells;  // render()'s text
};

// Each case is a complete document whose first sheet is read and compared as text. The expected
// text starts with rows x columns, then has one line a row: `n` marks a number, `b` a boolean,
// `is` a text, `str` a formula's text result, `err` an error, and `-` a cell without a value. The
// size covers the cells up to the last one with content, which is how empty repeats to the sheet's
// edge can leave a 3x2 result.
TEST(SheetOds, Cells) {
    // Stops right after `value=`, so each use must add the quoted number itself, as in n +
    // "\"7\"".
    const std::string n = "office:value-type=\"float\" office:value=";
    // Some expected values need arithmetic. 1899-12-30 gives -1 because days before 1900-03-01 sit
    // one serial lower than a plain day count, so 1900-02-28T12:00:00 is 59.5 and the next day 61.
    // With a null date of 1904-01-01, itself serial 1462, the number 1 becomes 1463, while the
    // date-value stays 45293. PT0.5S is 0.5 / 86400. In the edge cases 16384 empty columns fill
    // the row, so one more value is BadCell.
    const OdsCase cases[] = {
        {"numbers exactly: float, percentage, currency",
         table(row(cell(n + "\"0.30000000000000004\"") + cell(n + "\" 1e-320 \"") +
                   cell("office:value-type=\"percentage\" office:value=\"0.125\"") +
                   cell("office:value-type=\"currency\" office:currency=\"EUR\" office:value=\"-3.5\"", "<text:p>-3,50 €</text:p>"))),
         Status::Ok, "1x4\nn:0.30000000000000004 n:9.9998886718268301e-321 n:0.125 n:-3.5"},
        {"booleans, and a value its type does not read kept as its shown text",
         table(row(cell("office:value-type=\"boolean\" office:boolean-value=\"true\"") +
                   cell("office:value-type=\"boolean\" office:boolean-value=\"false\"") +
                   cell(n + "\"12abc\"", "<text:p>12abc</text:p>") + cell(n + "\"x\"") +
                   cell("office:value-type=\"boolean\" office:boolean-value=\"maybe\"", "<text:p>maybe</text:p>"))),
         Status::Ok, "1x5\nb:1 b:0 is:\"12abc\" - is:\"maybe\""},
        {"texts: paragraphs, element spaces, tabs, breaks, spans and links; white space kept as written",
         table(row(cell("office:value-type=\"string\"", "<text:p>one</text:p><text:p>two</text:p>") +
                   cell("office:value-type=\"string\"",
                        "<text:p>  a \n\t b<text:s text:c=\"3\"/>c<text:tab/>d<text:line-break/>e "
                        "<text:span>f<text:s/></text:span><text:a xlink:href=\"x\">g &amp; h</text:a>  </text:p>") +
                   cell("office:value-type=\"string\"", "<text:p><text:s/>lead</text:p><text:p/><text:p>x<text:s/></text:p>") +
                   cell("office:value-type=\"string\"", "<text:p>a <![CDATA[<b>]]></text:p>"))),
         Status::Ok, "1x4\nis:\"one\ntwo\" is:\"  a \n\t b   c\td\ne f g & h  \" is:\" lead\n\nx \" is:\"a <b>\""},
        {"texts: annotations, notes and shapes are not the text; string-value is",
         table(row(cell("office:value-type=\"string\"",
                        "<office:annotation><dc:creator>me</dc:creator><text:p>a comment</text:p></office:annotation>"
                        "<text:p>shown<text:note><text:note-citation>1</text:note-citation><text:note-body><text:p>n"
                        "</text:p></text:note-body></text:note></text:p><draw:frame><draw:text-box><text:p>box</text:p>"
                        "</draw:text-box></draw:frame>") +
                   cell("office:value-type=\"string\" office:string-value=\"a&#10;b\"", "<text:p>ignored</text:p>") +
                   cell("", "<text:p>no type</text:p>") + cell("office:value-type=\"string\"", "<text:p/>"))),
         Status::Ok, "1x4\nis:\"shown\" is:\"a\nb\" is:\"no type\" is:\"\""},
        {"formulas: a string result, a number, an error, and none cached",
         table(row(cell("table:formula=\"of:=&quot;a&quot;\" office:value-type=\"string\" office:string-value=\"a\"") +
                   cell("table:formula=\"of:=1+1\" " + n + "\"2\"") +
                   cell("table:formula=\"of:=1/0\" office:value-type=\"float\" office:value=\"0\" "
                        "calcext:value-type=\"error\"",
                        "<text:p>#DIV/0!</text:p>") +
                   cell("table:formula=\"of:=NOW()\""))),
         Status::Ok, "1x4\nstr:\"a\" n:2 err:\"#DIV/0!\" -"},
        {"dates: whole days, before 1900-03-01, around the phantom day",
         table(row(cell("office:value-type=\"date\" office:date-value=\"2024-01-02\"") +
                   cell("office:value-type=\"date\" office:date-value=\"1899-12-30\"") +
                   cell("office:value-type=\"date\" office:date-value=\"1900-01-01\"") +
                   cell("office:value-type=\"date\" office:date-value=\"1900-02-28T12:00:00\"") +
                   cell("office:value-type=\"date\" office:date-value=\"1900-03-01\"") +
                   cell("office:value-type=\"date\" office:date-value=\"2024-02-30\"", "<text:p>bad</text:p>"))),
         Status::Ok, "1x6\ndate:45293 date:-1 date:1 date:59.5 date:61 is:\"bad\""},
        {"the null date moves a date given as a number, never a date-value",
         "<table:calculation-settings><table:null-date table:date-value=\"1904-01-01\"/></table:calculation-settings>" +
             table(row(cell("office:value-type=\"date\" office:date-value=\"2024-01-02\"") +
                       cell("office:value-type=\"date\" office:value=\"1\""))),
         Status::Ok, "1x2\ndate:45293 date:1463"},
        {"times: hours, minutes, fractions of seconds, days, a sign; years do not read",
         table(row(cell("office:value-type=\"time\" office:time-value=\"PT12H00M00S\"") +
                   cell("office:value-type=\"time\" office:time-value=\"PT36H\"") +
                   cell("office:value-type=\"time\" office:time-value=\"P1DT12H\"") +
                   cell("office:value-type=\"time\" office:time-value=\"-PT6H\"") +
                   cell("office:value-type=\"time\" office:time-value=\"PT0.5S\"") +
                   cell("office:value-type=\"time\" office:time-value=\"P1Y\"", "<text:p>1 year</text:p>"))),
         Status::Ok, "1x6\ndur:0.5 dur:1.5 dur:1.5 dur:-0.25 dur:5.7870370370370367e-06 is:\"1 year\""},
        {"repeats: a value cell over columns and rows; empty ones to the sheet's edge widen nothing",
         table(row(cell("table:number-columns-repeated=\"2\" " + n + "\"7\"") +
                       cell("table:number-columns-repeated=\"16382\""),
                   "table:number-rows-repeated=\"2\"") +
               row(cell("") + cell("office:value-type=\"string\"", "<text:p>t</text:p>") +
                   cell("table:number-columns-repeated=\"16382\" table:style-name=\"ce1\"")) +
               row(cell("table:number-columns-repeated=\"16384\""), "table:number-rows-repeated=\"1048572\"")),
         Status::Ok, "3x2\nn:7 n:7\nn:7 n:7\n- is:\"t\""},
        {"covered cells count a column each and hold their own values, if any; rows in groups and header rows",
         table("<table:table-header-rows>" +
               row(cell("table:number-columns-spanned=\"2\" " + n + "\"1\"") +
                   "<table:covered-table-cell office:value-type=\"float\" office:value=\"9\"><text:p>9</text:p>"
                   "</table:covered-table-cell>" + cell(n + "\"2\"")) +
               "</table:table-header-rows><table:table-row-group><table:table-row-group>" +
               row("<table:covered-table-cell table:number-columns-repeated=\"2\"/>" + cell(n + "\"3\"")) +
               "</table:table-row-group></table:table-row-group><table:table-rows>" + row(cell(n + "\"4\"")) +
               "</table:table-rows>"),
         Status::Ok, "3x3\nn:1 n:9 n:2\n- - n:3\nn:4 - -"},
        {"a drawn shape's table and other elements of a table hold no rows of it",
         table("<table:shapes><draw:frame><table:table>" + row(cell(n + "\"8\"")) + "</table:table></draw:frame>"
               "</table:shapes><table:named-expressions/>" + row(cell(n + "\"1\"") + "<text:p>stray</text:p>")),
         Status::Ok, "1x1\nn:1"},
        {"an empty table", "<table:table table:name=\"S\"/>", Status::Ok, "0x0"},
        {"a value cell past XFD", table(row(cell("table:number-columns-repeated=\"16384\"") + cell(n + "\"1\""))),
         Status::BadCell, ""},
        {"a value row past row 1048576",
         table(row(cell(""), "table:number-rows-repeated=\"1048576\"") + row(cell(n + "\"1\""))), Status::BadCell, ""},
        {"a repeated value cell past the cells' cap",
         table(row(cell("table:number-columns-repeated=\"16384\" " + n + "\"1\""),
                   "table:number-rows-repeated=\"1048576\"")),
         Status::TooLarge, ""},
        {"spaces counted past the budget",
         table(row(cell("office:value-type=\"string\"", "<text:p><text:s text:c=\"999999999\"/></text:p>"))),
         Status::TooLarge, ""},
        {"a cell never closed", table(row("<table:table-cell office:value-type=\"string\"><text:p>a")), Status::BadXml, ""},
        {"an unknown entity", table(row(cell("office:value-type=\"string\"", "<text:p>&x;</text:p>"))), Status::BadXml, ""},
        {"no such sheet", "", Status::NoSuchSheet, ""},
    };
    for (const OdsCase& c : cases) {
        // A new sheet for each case, so nothing from the case before can help it pass.
        DenseSheet sheet;
        SheetLimits limits = tinyWindow();
        // Every part in this table is far below this 1 MiB, so the TooLarge results come from what
        // a repeat or a count of spaces would expand to, not from the size of the XML.
        limits.maxPartBytes = 1 << 20;
        // Index 0 is enough for "no such sheet" as well, since that document has no table at all.
        EXPECT_EQ(readOds(ods(c.spreadsheet), 0, sheet, limits), c.status) << c.name;
        // After a refusal the sheet's contents are left unchecked; callers get no promise about
        // them here.
        if (c.status == Status::Ok) {
            EXPECT_EQ(render(sheet), c.cells) << c.name;
            // Holds for the 1904 null date too: the reader turns such dates into 1900-system
            // serials, so the flag must stay off or they would be shifted twice.
            EXPECT_FALSE(sheet.date1904) << c.name;
        }
    }
}

// A repeated text cell holds its text once; the block's cells all point to it.
TEST(SheetOds, RepeatedTextHeldOnce) {
    DenseSheet sheet;
    // Long enough to make copying costly: 300 x 300 cells of 1000 characters would be 90 MB if
    // each cell kept its own.
    const std::string text = "<text:p>" + std::string(1000, 'w') + "</text:p>";
    // The column repeat and the row repeat multiply to 90000 cells, below the cap of tinyWindow(),
    // so the read has to succeed.
    ASSERT_EQ(readOds(ods(table(row(cell("table:number-columns-repeated=\"300\" office:value-type=\"string\"", text),
                                    "table:number-rows-repeated=\"300\""))),
                      0, sheet, tinyWindow()),
              Status::Ok);
    EXPECT_EQ(sheet.rows, 300u);
    EXPECT_EQ(sheet.cols, 300u);
    EXPECT_EQ(sheet.texts.size(), 1u);
    // The block's last corner, counted from zero; it shows that the far end of both repeats
    // reaches the shared text.
    EXPECT_EQ(sheet.text(299, 299).size(), 1000u);
}

// Octave's datenum of the fields, as its datenum (y, mo, d, h, mi, s) has it.
double datenumOf(int y, int mo, int d, int h, int mi, double s) {
    // Days before each month in a common year, indexed by month minus one. The leap day is added
    // separately below, for months after February.
    static const int kStart[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // The Gregorian rule: 1900 is not a leap year, 2000 is. The serial system's extra 1900-02-29
    // plays no part in this function.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The three divisions count the leap days of the years before `y`, year 0 included. For
    // 1900-03-01: 693500 + 475 - 19 + 5 gives 693961, plus 59 for January and February, 0 for the
    // leap day and 1 for the day, so 694021.
    const long days = 365L * y + (y + 3) / 4 - (y + 99) / 100 + (y + 399) / 400 + kStart[mo - 1] + (mo > 2 && leap) + d;
    // Seconds are folded into minutes, then hours, then days, in this order. The results are
    // compared bit for bit, so a formula that is equal on paper but rounds differently can break
    // the test.
    return static_cast<double>(days) + (h + (mi + s / 60.0) / 60.0) / 24.0;
}

// Each date-value, fractions of a second and days before 1900-03-01
// included, reads back through serialToDatenum to its exact datenum.
TEST(SheetOds, DatesReadBackToTheirDatenum) {
    // Expected values come from datenumOf(), not from the reader's own date code, so a shared
    // mistake can't hide. The dates stand on both sides of 1900-03-01 and near both ends of the
    // four-digit years, with fractions of a second that have no exact binary form.
    const struct {
        const char* text;
        double datenum;
    } cases[] = {
        {"2024-01-02T12:30:15.5", datenumOf(2024, 1, 2, 12, 30, 15.5)},
        {"2024-02-29T23:59:59.999", datenumOf(2024, 2, 29, 23, 59, 59.999)},
        {"1900-02-28T06:00:00.25", datenumOf(1900, 2, 28, 6, 0, 0.25)},
        {"1900-03-01T00:00:00.001", datenumOf(1900, 3, 1, 0, 0, 0.001)},
        {"1899-12-30T18:00:00", datenumOf(1899, 12, 30, 18, 0, 0)},
        {"1800-07-04T01:02:03.5", datenumOf(1800, 7, 4, 1, 2, 3.5)},
        {"0100-01-01T07:07:07.7", datenumOf(100, 1, 1, 7, 7, 7.7)},
        {"9999-12-31T23:59:59.9", datenumOf(9999, 12, 31, 23, 59, 59.9)},
    };
    std::string cells;
    // All dates go into one row, so column k holds case k.
    for (const auto& c : cases) cells += cell(std::string("office:value-type=\"date\" office:date-value=\"") + c.text + "\"");
    DenseSheet sheet;
    ASSERT_EQ(readOds(ods(table(row(cells))), 0, sheet, tinyWindow()), Status::Ok);
    // Fatal on a mismatch, because the loop below indexes the sheet's arrays by case number. With
    // a single row, k is the right index into them.
    ASSERT_EQ(sheet.cols, std::size(cases));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(sheet.kinds[k], CellKind::Date) << cases[k].text;
        // `false` picks the 1900 system, the one the reader's serials are in. EXPECT_EQ instead of
        // a tolerance is the point: the serial must lose nothing on the way.
        EXPECT_EQ(serialToDatenum(sheet.values[k], false), cases[k].datenum) << cases[k].text;
    }
}

// Reads one archive again and again, out of order, into the same sheet object. That works only if
// each read starts afresh in the content part and replaces what the sheet held.
TEST(SheetOds, SheetNamesAndLaterSheets) {
    // The first name is written escaped and must come back as "A & B". The middle table is empty
    // but still counts as a position, so "Third" is index 2.
    const std::string doc = ods(table(row(cell("office:value-type=\"float\" office:value=\"1\"")), "A &amp; B") +
                                "<table:table table:name=\"Empty\"/>" +
                                table(row(cell("office:value-type=\"float\" office:value=\"3\"")), "Third"));
    MemorySource source(doc, 13);
    ZipArchive zip;
    ASSERT_EQ(zip.open(source), Status::Ok);
    std::vector<std::string> names;
    ASSERT_EQ(readOdsSheetNames(zip, names), Status::Ok);
    EXPECT_EQ(names, (std::vector<std::string>{"A & B", "Empty", "Third"}));
    DenseSheet sheet;
    ASSERT_EQ(readOdsSheet(zip, 2, tinyWindow(), sheet), Status::Ok);
    EXPECT_EQ(render(sheet), "1x1\nn:3");
    // Goes back from the third table to the second; 0x0 shows that the 1x1 contents of the
    // previous read are gone.
    ASSERT_EQ(readOdsSheet(zip, 1, tinyWindow(), sheet), Status::Ok);
    EXPECT_EQ(render(sheet), "0x0");
    // One past the last of three tables.
    EXPECT_EQ(readOdsSheet(zip, 3, tinyWindow(), sheet), Status::NoSuchSheet);
    // In one pass: a sheet by position or by name, with every name.
    const struct {
        // Ignored when `name` is set; the named cases just leave it at 0.
        std::size_t index;
        const char* name;  // or by index
        Status status;
        const char* cells;
    } asked[] = {
        {0, nullptr, Status::Ok, "1x1\nn:1"},       {2, nullptr, Status::Ok, "1x1\nn:3"},
        {0, "A & B", Status::Ok, "1x1\nn:1"},       {0, "Third", Status::Ok, "1x1\nn:3"},
        {5, nullptr, Status::NoSuchSheet, ""},      {0, "third", Status::NoSuchSheet, ""},
    };
    for (const auto& a : asked) {
        // Starts empty for each request, so the full list must come from this one call.
        std::vector<std::string> all;
        // A request by name and one by position go through different entry points but must agree.
        // "third" is refused because names are matched with case.
        const Status s = a.name ? readOdsSheetNamed(zip, a.name, tinyWindow(), sheet, &all)
                                : readOdsSheet(zip, a.index, tinyWindow(), sheet, &all);
        EXPECT_EQ(s, a.status) << a.index << (a.name ? a.name : "");
        // Checked for the refused requests as well: the reader has to go through all tables to
        // gather the names, both after it has found its sheet and when it finds none.
        EXPECT_EQ(all, names) << a.index << (a.name ? a.name : "");
        if (s == Status::Ok) {
            EXPECT_EQ(render(sheet), a.cells) << a.index << (a.name ? a.name : "");
        }
    }
}

// The package's own checks, and hostile parts.
TEST(SheetOds, PackagesRefused) {
    // A well-formed table shared by the cases that test the packaging around it, so a refusal
    // there can't come from the cells.
    const std::string one = table(row(cell("office:value-type=\"float\" office:value=\"1\"")));
    // Nested entity definitions, small here but of the kind that grows without bound. The expected
    // status is Doctype, not BadXml, so the declaration itself is refused before any entity is
    // looked up.
    const std::string doctype = "<!DOCTYPE lol [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;\">]>";
    std::string bombZip;
    {
        // A content part that inflates to 4 MB against a cap of 1 MB.
        std::string rows;
        while (rows.size() < (std::size_t{4} << 20)) rows += row(cell("office:value-type=\"float\" office:value=\"1\""));
        bombZip = zip_maker::makeZip({{"content.xml", content(table(rows))}});
    }
    // The checks are about the package: a missing mimetype or manifest is accepted and a template
    // counts as a spreadsheet, but another document type, encryption data in the manifest or a
    // DOCTYPE in either XML part is refused.
    const struct {
        const char* name;
        std::string bytes;
        Status status;
    } cases[] = {
        {"no mimetype, no manifest: read", zip_maker::makeZip({{"content.xml", content(one)}}), Status::Ok},
        {"a template's mimetype", ods(one, "application/vnd.oasis.opendocument.spreadsheet-template"), Status::Ok},
        {"a text document", ods(one, "application/vnd.oasis.opendocument.text"), Status::Unsupported},
        {"encrypted parts",
         ods(one, kMime,
             "<manifest:manifest><manifest:file-entry manifest:full-path=\"content.xml\"><manifest:encryption-data "
             "manifest:checksum-type=\"SHA1/1K\"/></manifest:file-entry></manifest:manifest>"),
         Status::Encrypted},
        {"no content part", zip_maker::makeZip({{"mimetype", kMime, false}}), Status::MissingPart},
        {"a DOCTYPE in the content",
         zip_maker::makeZip({{"content.xml", doctype + "<office:document-content>&lol2;</office:document-content>"}}),
         Status::Doctype},
        {"a DOCTYPE in the manifest", ods(one, kMime, doctype + "<manifest:manifest/>"), Status::Doctype},
        {"a content part past the inflate cap", bombZip, Status::TooLarge},
    };
    for (const auto& c : cases) {
        SheetLimits limits;
        // A quarter of the oversized content part, and far more than the other cases need.
        limits.maxPartBytes = 1 << 20;
        DenseSheet sheet;
        EXPECT_EQ(readOds(c.bytes, 0, sheet, limits), c.status) << c.name;
        // Opened a second time for the names. Opening must succeed for each case, which shows that
        // the refusals come from the parts and not from the zip structure.
        MemorySource source(c.bytes, 13);
        ZipArchive zip;
        ASSERT_EQ(zip.open(source), Status::Ok) << c.name;
        std::vector<std::string> names;
        // Listing names must refuse exactly what reading a sheet refuses, or a caller could list
        // the sheets of a document it then can't read.
        EXPECT_EQ(readOdsSheetNames(zip, names, limits), c.status) << c.name;
    }
}

// The durations are tried directly, without a document. The serials at the end go from datenum to
// serial and back; 694020, 694020.75 and 694021 lie on the two sides of the phantom day, where the
// step is two serials for one day.
TEST(SheetOds, DurationsAndSerials) {
    // `days` counts when `reads` is true. 12 h 30 min 15.5 s is 43200 + 1800 + 15.5 = 45015.5
    // seconds, and the sign covers the whole duration: -(1 + 6/24) = -1.25. A comma works as the
    // decimal mark. Refused are a P or T with nothing after it, units repeated or out of order,
    // months, fractions outside the seconds, and an hour count of 16 digits.
    const struct {
        const char* text;
        bool reads;
        double days;
    } durations[] = {
        {"PT12H30M15.5S", true, 45015.5 / 86400}, {"P2D", true, 2}, {"PT1M", true, 60.0 / 86400},
        {"-P1DT6H", true, -1.25}, {"PT0,25S", true, 0.25 / 86400}, {"P", false, 0}, {"PT", false, 0},
        {"P1DT", false, 0}, {"PT1H2H", false, 0}, {"PT1M1H", false, 0}, {"P1M", false, 0}, {"PT1.5H", false, 0},
        {"PT1S2M", false, 0}, {"12:30", false, 0}, {"PT9999999999999999H", false, 0},
    };
    for (const auto& d : durations) {
        double days = 0;
        EXPECT_EQ(odsDurationDays(d.text, days), d.reads) << d.text;
        if (d.reads) {
            // Exact again, so each expected value is written as seconds over 86400 wherever the
            // quotient is not a round number.
            EXPECT_EQ(days, d.days) << d.text;
        }
    }
    // Every serial reads back, the phantom day skipped.
    for (const double datenum : {693960.0, 694020.0, 694020.75, 694021.0, 739253.5})
        EXPECT_EQ(serialToDatenum(serialOfDatenum(datenum), false), datenum) << datenum;
}

// Reads a whole fixture file as bytes. A file that can't be opened gives an empty string and no
// error, so the caller has to check for that.
std::string fixture(const std::string& name) {
    // Binary mode keeps a platform from translating line ends inside the zip.
    std::ifstream in(std::string(TARNSPLIT_SHEET_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Real output next to the handwritten parts: it mixes dates, times, errors and white space in one
// sheet.
TEST(SheetOds, DocumentFromLibreOffice) {
    const std::string bytes = fixture("libreoffice_from_csv.ods");
    // Stops here if the fixture is missing, which would otherwise show up as a puzzling zip error.
    ASSERT_FALSE(bytes.empty());
    DenseSheet sheet;
    ASSERT_EQ(readOds(bytes, 0, sheet, tinyWindow()), Status::Ok);
    // Times are fractions of a day: 0.5210069444444444 is 45015 s, or 12:30:15, and 1.5 is 36
    // hours. 0.29999999999999999 is 0.3 printed to 17 digits. The empty row stays because rows
    // with content follow it.
    EXPECT_EQ(render(sheet),
              "8x6\n"
              "is:\"name\" is:\"value\" is:\"when\" is:\"time\" is:\"flag\" is:\"share\"\n"
              "is:\"alpha\" n:1.5 date:45293 dur:0.5210069444444444 b:1 n:0.5\n"
              "is:\"two  spaces\" n:0.29999999999999999 date:0 dur:1.1574074074074073e-05 b:0 n:0.125\n"
              "is:\"multi\nline\" n:-2 date:45351.25 dur:1.5 b:1 err:\"#DIV/0!\"\n"
              "n:7 n:7 n:7 n:7 n:7 n:7\n"
              "- - - - - -\n"
              "- - - is:\"x\" - -\n"
              "is:\" lead\" is:\"trail \" is:\"a\tb\" is:\"x   y\" - -");
    MemorySource source(bytes, 13);
    ZipArchive zip;
    ASSERT_EQ(zip.open(source), Status::Ok);
    std::vector<std::string> names;
    ASSERT_EQ(readOdsSheetNames(zip, names), Status::Ok);
    EXPECT_EQ(names, std::vector<std::string>{"libreoffice_from_csv"});
    // The xlsx reader sends an .ods here.
    Workbook book;
    // Uses the archive already read above. Unsupported, rather than MissingPart, lets a caller
    // tell an open document from a damaged workbook.
    EXPECT_EQ(readWorkbook(zip, book), Status::Unsupported);
}

}  // namespace
