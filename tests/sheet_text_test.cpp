// A sheet's cells as the table rule's text, and the ranges callers ask for:
// each cell kind written so that the table rule reads back the very value
// (and a text stays a text), and every form of range with its refusals.
#include "cell_range.h"
#include "sheet_text.h"
#include "table_of.h"
#include "zip_maker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace tarnsplit::sheet;

namespace {

// Row and column are zero-based: cell(0, 1, ...) is B1. For a shared string the value is its index
// in the table given to sheetOf, and text stays empty; for inline strings and errors the text
// holds the content and the value is 0.
Cell cell(std::uint32_t row, std::uint32_t col, CellKind kind, double value, std::string text = {}) {
    Cell c;
    c.row = row;
    c.col = col;
    c.kind = kind;
    c.value = value;
    c.text = std::move(text);
    return c;
}

// Builds the dense sheet straight from cells, without a package or XML, so the tests below depend
// on the builder and the text writer alone. Cells may be given in any order.
DenseSheet sheetOf(const std::vector<Cell>& cells, std::vector<std::string> shared = {}, bool date1904 = false) {
    DenseBuilder builder(std::move(shared), 1000);
    for (const Cell& c : cells) EXPECT_EQ(builder.add(c), Status::Ok);
    DenseSheet sheet;
    EXPECT_EQ(builder.finish(sheet), Status::Ok);
    // Set after finish(), which fills the sheet: the builder is never told the date system, so the
    // flag has to be put on the finished result.
    sheet.date1904 = date1904;
    return sheet;
}

// With the default range the text covers the used area, which starts at the first row and column
// holding a value. That is not the same as the range "A1", which starts at the sheet's corner. The
// area used is dropped here; StreamedAsPlaced checks it.
std::string textOf(const DenseSheet& sheet, SheetDates dates = SheetDates::Datenum, CellRange range = {}) {
    std::string out;
    CellRange used;
    EXPECT_TRUE(sheetAsText(sheet, range, dates, out, used));
    return out;
}

using K = CellKind;

// One sheet, the date form asked for and the exact text expected, line ends included.
struct TextCase {
    const char* name;
    std::vector<Cell> cells;
    SheetDates dates;
    std::string text;
};

// What is quoted decides what the table rule reads back: "007" in quotes stays a text, while -Inf
// and #N/A are left bare so that they count as an infinity and a missing value. A number that
// carries its own text, as 9007199254740993 does, is written from that text, because the double
// beside it holds only 9007199254740992.
TEST(SheetText, EachKindAsAField) {
    const TextCase cases[] = {
        {"numbers in shortest exact digits; booleans 1 and 0",
         {cell(0, 0, K::Number, 0.1 + 0.2), cell(0, 1, K::Number, -0.0), cell(0, 2, K::Number, 5e-324),
          cell(1, 0, K::Boolean, 1), cell(1, 1, K::Boolean, 0), cell(1, 2, K::Duration, 1.5)},
         SheetDates::Datenum,
         "0.30000000000000004,-0,5e-324\n1,0,1.5\n"},
        {"integers that a double rounds in their own digits",
         {cell(0, 0, K::Number, 9007199254740992.0, "9007199254740993"), cell(0, 1, K::Number, 9007199254740992.0)},
         SheetDates::Datenum,
         "9007199254740993,9007199254740992\n"},
        {"texts quoted, quotes doubled; Inf unquoted; errors a missing text",
         {cell(0, 0, K::InlineString, 0, "007"), cell(0, 1, K::InlineString, 0, "say \"hi\", twice\nthen"),
          cell(0, 2, K::InlineString, 0, "-Inf"), cell(0, 3, K::Error, 0, "#N/A"), cell(0, 4, K::Number, 2)},
         SheetDates::Datenum,
         "\"007\",\"say \"\"hi\"\", twice\nthen\",-Inf,#N/A,2\n"},
        {"the used area: leading empty rows and columns left out, rows end at their last value",
         {cell(2, 1, K::Number, 1), cell(3, 3, K::Number, 2), cell(5, 2, K::Number, 3)},
         SheetDates::Datenum,
         "1\n,,2\n\n,3\n"},
        {"dates as datenums, serials, POSIX seconds and text",
         {cell(0, 0, K::Date, 44197.25), cell(0, 1, K::Date, 1), cell(0, 2, K::Date, 60)},
         SheetDates::Datenum,
         "738157.25,693962,694020\n"},
        {"... serial", {cell(0, 0, K::Date, 44197.25), cell(0, 1, K::Date, 60)}, SheetDates::Serial, "44197.25,60\n"},
        {"... posix", {cell(0, 0, K::Date, 25569.5)}, SheetDates::Posix, "43200\n"},
        {"... text: days alone, else with the time's exact fraction; past year 9999 the number",
         {cell(0, 0, K::Date, 44197), cell(0, 1, K::Date, 44197.5), cell(0, 2, K::Date, 2958467)},
         SheetDates::Text,
         "\"2021-01-01\",\"2021-01-01 12:00:00\",2958467\n"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(textOf(sheetOf(c.cells), c.dates), c.text) << c.name;
}

TEST(SheetText, OnlyTheWritersInlineInfinityIsOne) {
    // Both cells hold the letters Inf. The shared one, index 0 of the table, is quoted and stays a
    // text; the inline one is written bare and reads as an infinity.
    EXPECT_EQ(textOf(sheetOf({cell(0, 0, K::SharedString, 0), cell(0, 1, K::InlineString, 0, "Inf")}, {"Inf"})),
              "\"Inf\",Inf\n");
}

TEST(SheetText, The1904SystemGivesThe1900SystemsSerials) {
    // Day 0 of the 1904 system is serial 1462 of the 1900 system, so 100.5 becomes 1562.5.
    // Datenums add 693960 on top: 1462 gives 695422.
    const DenseSheet sheet = sheetOf({cell(0, 0, K::Date, 0), cell(0, 1, K::Date, 100.5)}, {}, true);
    EXPECT_EQ(textOf(sheet, SheetDates::Datenum), "695422,695522.5\n");
    EXPECT_EQ(textOf(sheet, SheetDates::Serial), "1462,1562.5\n");
}

TEST(SheetText, ARangeKeepsItsFirstColumnAndClipsToTheSheet) {
    // Four rows by three columns, with row 3 empty and column B empty in the first two rows, so
    // that ranges can begin on empty places.
    const DenseSheet sheet = sheetOf({cell(0, 0, K::Number, 1), cell(0, 2, K::Number, 2), cell(1, 2, K::Number, 3),
                                      cell(3, 1, K::SharedString, 0)},
                                     {"s"});
    CellRange range;
    ASSERT_TRUE(parseCellRange("B1:Z2", range));
    // Column B is empty in both rows but keeps its field, hence the leading commas; Z is cut back
    // to C, the sheet's last column.
    EXPECT_EQ(textOf(sheet, SheetDates::Datenum, range), ",2\n,3\n");
    ASSERT_TRUE(parseCellRange("3:9", range));
    // Row 3 is empty and still gives a line, since the range names it as its first. Rows 5 to 9
    // lie past the sheet and give none.
    EXPECT_EQ(textOf(sheet, SheetDates::Datenum, range), "\n,\"s\"\n");
    ASSERT_TRUE(parseCellRange("E7", range));
    // A start outside the sheet is no error: the call succeeds and the text is empty.
    EXPECT_EQ(textOf(sheet, SheetDates::Datenum, range), "");
    // "A1" is the sheet from its first cell, not its used area.
    const DenseSheet offset = sheetOf({cell(1, 1, K::Number, 1)});
    ASSERT_TRUE(parseCellRange("A1", range));
    EXPECT_EQ(textOf(offset, SheetDates::Datenum, range), "\n,1\n");
    EXPECT_EQ(textOf(offset, SheetDates::Datenum), "1\n");
}

// What the table rule reads from the text: the sheet's own values, a text
// cell that looks like a number kept as text.
TEST(SheetText, ReadByTheTableRuleAsTheCellsWere) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first row becomes the header. The first column holds texts that look like a number, a
    // decimal with a comma, a date and blanks; the second holds a number, an infinity, an error
    // and an empty text.
    const DenseSheet sheet =
        sheetOf({cell(0, 0, K::SharedString, 0), cell(0, 1, K::SharedString, 1), cell(1, 0, K::InlineString, 0, "007"),
                 cell(1, 1, K::Number, 0.1), cell(2, 0, K::InlineString, 0, "1,5"), cell(2, 1, K::InlineString, 0, "Inf"),
                 cell(3, 0, K::InlineString, 0, "2020-01-01"), cell(3, 1, K::Error, 0, "#DIV/0!"),
                 cell(4, 0, K::InlineString, 0, "  "), cell(4, 1, K::InlineString, 0, "")},
                {"code", "value"});
    tarnsplit::table::Options options;
    options.headerLines = 1;
    // Needed for the round trip: the writer marks a text by its quotes, so the reader must not
    // turn a quoted "007" back into 7.
    options.quotesAlwaysText = true;
    options.dates = tarnsplit::table::Options::Dates::Datenum;
    const TableResult read = tableOf(textOf(sheet), options);
    // These three are ASSERTs because the loop below indexes eight values, four rows of two
    // columns.
    ASSERT_EQ(read.status, tarnsplit::table::Status::Ok);
    ASSERT_EQ(read.rows, 4u);
    ASSERT_EQ(read.cols, 2u);
    EXPECT_EQ(read.names, (std::vector<std::string>{"code", "value"}));
    // Listed row by row: 007 and 0.1 first, then 1,5 and Inf. A text has no numeric value and
    // reads as NaN, as do the error and the empty field.
    const double expected[] = {nan, 0.1, nan, INFINITY, nan, nan, nan, nan};
    for (std::size_t k = 0; k < 8; ++k) {
        // NaN is unequal to itself, so EXPECT_EQ would fail on a correct result and these places
        // need their own test.
        if (std::isnan(expected[k])) EXPECT_TRUE(std::isnan(read.values[k])) << k;
        else EXPECT_EQ(read.values[k], expected[k]) << k;
    }
    // A text of blanks is a text, kept whole; an empty text an empty field.
    EXPECT_EQ(read.texts[0], (std::vector<std::string>{"007", "1,5", "2020-01-01", "  "}));
}

// A workbook of one sheet holding sheetData, shared strings "s0", "s1".
std::string workbookOf(const std::string& sheetData) {
    // No styles part is given, so the cells here are plain numbers, texts, booleans and errors; no
    // date reaches the comparison of the two ways of writing.
    return zip_maker::makeZip({
        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml", "<sst><si><t>s0</t></si><si><t>s1</t></si></sst>"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>"},
    });
}

// Turns the places into pairs, which compare with == and which gtest can print when a check fails.
std::vector<std::pair<std::uint32_t, std::uint32_t>> placesOf(const std::vector<TextPlace>& places) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (const TextPlace& p : places) pairs.emplace_back(p.line, p.field);
    return pairs;
}

// The text made as the cells stream by is the text of the cells placed
// first, for cells in order, out of order, given twice, within a range;
// so are the places of its booleans.
TEST(SheetText, StreamedAsPlaced) {
    // The hard inputs for a writer that streams are those where a later cell changes what came
    // before: a row 1 after row 2, a second A1, or C6, which moves the first used column left
    // after row 4 was already seen.
    const char* const kSheets[] = {
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>0</v></c></row><row r=\"3\"><c r=\"B3\"><v>2</v></c></row>",
        // leading empty rows and columns, a text across lines among them
        ("<row r=\"4\"><c r=\"D4\" t=\"inlineStr\"><is><t>a\nb,\"c\"</t></is></c><c r=\"E4\"><v>3</v></c>"
         "<c r=\"F4\" t=\"b\"><v>1</v></c></row><row r=\"6\"><c r=\"C6\"><v>4</v></c><c r=\"F6\" t=\"e\"><v>#N/A</v></c>"
         "</row><row r=\"7\"><c r=\"E7\"><v>5</v></c><c r=\"G7\" t=\"b\"><v>0</v></c></row>"),
        // out of order, then a cell given twice
        "<row r=\"2\"><c r=\"B2\"><v>4</v></c><c r=\"A2\"><v>3</v></c></row><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>",
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row>",
        "",
        // long integers in their own digits, a text before them, out of order
        ("<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>x</t></is></c><c r=\"B2\"><v> 9007199254740993 </v></c>"
         "<c r=\"C2\" t=\"b\"><v>1</v></c><c r=\"D2\"><v>-9223372036854775808</v></c></row>"
         "<row r=\"1\"><c r=\"E1\"><v>1234567890123456789012</v></c></row>"),
    };
    // The empty text stands for no range at all. The others leave open no side, the rows, the
    // columns, or both: "E4" runs from that cell to the end of the sheet.
    const char* const kRanges[] = {"", "B2:E6", "C:D", "5:9", "E4"};
    for (const char* data : kSheets) {
        const std::string bytes = workbookOf(data);
        // The archive and the workbook are opened once for each sheet and then read twice for each
        // range, so neither reader may leave them in a state that spoils the next read.
        MemorySource source(bytes);
        ZipArchive zip;
        ASSERT_EQ(zip.open(source), Status::Ok);
        Workbook book;
        ASSERT_EQ(readWorkbook(zip, book), Status::Ok);
        for (const char* rangeText : kRanges) {
            CellRange range;
            if (*rangeText) {
                ASSERT_TRUE(parseCellRange(rangeText, range));
            }
            // Sheet, texts and places are new for each range, so nothing is carried over from the
            // one before.
            DenseSheet sheet;
            ASSERT_EQ(readSheet(zip, book, 0, SheetLimits(), sheet), Status::Ok);
            std::string placed, streamed;
            CellRange placedUsed, streamedUsed;
            std::vector<TextPlace> placedBooleans, streamedBooleans;
            // The first way places all cells and then writes them; the second writes while reading
            // the part. Both get the same range and date form, so a difference between the texts
            // lies in the way they are made.
            ASSERT_TRUE(sheetAsText(sheet, range, SheetDates::Datenum, placed, placedUsed, &placedBooleans));
            ASSERT_EQ(readSheetAsText(zip, book, 0, SheetLimits(), range, SheetDates::Datenum, streamed, streamedUsed,
                                      &streamedBooleans),
                      Status::Ok);
            EXPECT_EQ(placesOf(streamedBooleans), placesOf(placedBooleans)) << data << " in " << rangeText;
            // The booleans past a text of two lines, the empty columns before them cut.
            if (data == kSheets[1] && !*rangeText) {
                EXPECT_EQ(placesOf(streamedBooleans),
                          (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 3}, {4, 4}}));
            }
            // The placed text may end with empty lines for rows of errors alone.
            while (placed.size() > 1 && placed.back() == '\n' && placed[placed.size() - 2] == '\n') placed.pop_back();
            // Only the placed text was trimmed above, and its last line end was kept, so the
            // streamed text must match without any help.
            EXPECT_EQ(streamed, placed) << data << " in " << rangeText;
            EXPECT_EQ(streamedUsed.firstRow, placedUsed.firstRow) << data << " in " << rangeText;
            EXPECT_EQ(streamedUsed.firstCol, placedUsed.firstCol) << data << " in " << rangeText;
        }
    }
}

// The range is compared only when ok is true; refused forms leave it at its default.
struct RangeCase {
    const char* text;
    bool ok;
    CellRange range;
};

TEST(CellRange, TheFormsUsersWrite) {
    const std::uint32_t O = CellRange::kOpen;
    // Bounds are zero-based and inclusive: B2:D10 is rows 1 to 9 and columns 1 to 3. A single cell
    // such as C5 is only a start, with both ends open. XFD is column 16383, the last one, so XFE1
    // is refused, as are row 0, a reversed range and a mix of a cell or column with a different
    // form.
    const RangeCase cases[] = {
        {"B2:D10", true, {1, 1, 9, 3}},
        {"$B$2:$D$10", true, {1, 1, 9, 3}},
        {"b2:d10", true, {1, 1, 9, 3}},
        {"C5", true, {4, 2, O, O}},
        {"B:D", true, {0, 1, O, 3}},
        {"2:5", true, {1, 0, 4, O}},
        {"A1:XFD1048576", true, {0, 0, 1048575, 16383}},
        {"D10:B2", false, {}},
        {"A0:B1", false, {}},
        {"0:2", false, {}},
        {"XFE1", false, {}},
        {"A1:B", false, {}},
        {"B:3", false, {}},
        {"", false, {}},
        {"A1:B2:C3", false, {}},
    };
    for (const RangeCase& c : cases) {
        CellRange r;
        ASSERT_EQ(parseCellRange(c.text, r), c.ok) << c.text;
        // After a refusal the contents of r are not checked, so callers should not rely on them.
        if (!c.ok) continue;
        EXPECT_EQ(r.firstRow, c.range.firstRow) << c.text;
        EXPECT_EQ(r.firstCol, c.range.firstCol) << c.text;
        EXPECT_EQ(r.lastRow, c.range.lastRow) << c.text;
        EXPECT_EQ(r.lastCol, c.range.lastCol) << c.text;
    }
}

TEST(CellRange, TheSheetBeforeTheBang) {
    // A text without a bang gives an empty sheet name and is accepted, but a bang with nothing
    // before it is refused. Inside quotes a doubled quote stands for one, so 'it''s' is it's,
    // while the single quote within 'bad'quote' makes the reference malformed.
    const struct {
        const char* text;
        bool ok;
        const char* sheet;
        const char* reference;
    } cases[] = {
        {"A1:C3", true, "", "A1:C3"},
        {"Data!A1:C3", true, "Data", "A1:C3"},
        {"'Q1 2024'!B:D", true, "Q1 2024", "B:D"},
        {"'it''s'!A1", true, "it's", "A1"},
        {"'bad'quote'!A1", false, "", ""},
        {"!A1", false, "", ""},
    };
    for (const auto& c : cases) {
        std::string sheet;
        // A view owns no characters; the texts it is taken from are literals in the table and
        // outlive it.
        std::string_view reference;
        ASSERT_EQ(splitSheetReference(c.text, sheet, reference), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(sheet, c.sheet) << c.text;
        EXPECT_EQ(reference, c.reference) << c.text;
    }
}

}  // namespace
