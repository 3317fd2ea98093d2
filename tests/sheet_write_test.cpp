// The workbook writer: what it writes read back through the spreadsheet
// rule's own reader (every value exact, every text whole), what it refuses,
// and its zip container's edges (zip64 form, failing output, interrupt).
#include "entry_stream.h"
#include "sheet_read.h"
#include "sheet_status_print.h"
#include "sheet_write_support.h"
#include "table_of.h"
#include "workbook.h"
#include "workbook_writer.h"
#include "zip_archive.h"
#include "zip_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace tarnsplit::sheet;
using tarnsplit::write::ElementType;
using tarnsplit::write::Matrix;
using tarnsplit::write::Text;
using tarnsplit::write::TextColumns;

namespace {

WriteStatus writeTo(std::string& bytes, const Matrix& m, const WorkbookOptions& options = WorkbookOptions(),
                    WritePlace* where = nullptr) {
    MemoryOutput out;
    const WriteStatus s = writeWorkbook(m, options, out, nullptr, where);
    bytes = out.bytes_;
    return s;
}

// The written workbook read back by the reader: its one sheet, named as
// written.
DenseSheet readBack(const std::string& bytes, const std::string& name = "Sheet1") {
    MemorySource source(bytes, 4093);
    ZipArchive zip;
    EXPECT_EQ(zip.open(source), Status::Ok);
    Workbook book;
    EXPECT_EQ(readWorkbook(zip, book), Status::Ok);
    EXPECT_EQ(book.sheets.size(), 1u);
    if (!book.sheets.empty()) {
        EXPECT_EQ(book.sheets[0].name, name);
    }
    SheetLimits limits;
    limits.xmlWindow = 61;  // tags and texts across every refill
    DenseSheet sheet;
    EXPECT_EQ(readSheet(zip, book, 0, limits, sheet), Status::Ok);
    return sheet;
}

std::string part(const std::string& bytes, const std::string& name) {
    MemorySource source(bytes);
    ZipArchive zip;
    std::string text;
    if (zip.open(source) != Status::Ok || !zip.find(name)) return text;
    EXPECT_EQ(readEntry(zip, *zip.find(name), 1 << 30, text), Status::Ok);
    return text;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

Matrix matrixOf(const void* data, ElementType type, std::uint64_t rows, std::uint64_t cols,
                const TextColumns* texts = nullptr) {
    Matrix m;
    m.data = data;
    m.type = type;
    m.rows = rows;
    m.cols = cols;
    m.texts = texts;
    return m;
}

// Doubles of every kind of bit pattern: random ones (subnormals among
// them), and the edges.
std::vector<double> hardDoubles(std::size_t n) {
    std::vector<double> v = {0.0, -0.0, 5e-324, -5e-324, 2.2250738585072009e-308, 2.2250738585072014e-308,
                             1e308, -1e308, std::numeric_limits<double>::max(), 0.1, 1.0 / 3, 9007199254740992.0,
                             9007199254740994.0, 123456789012345678.0, 1e21, 1e-7, 0.30000000000000004, -1.5};
    std::mt19937_64 random(20261218);
    while (v.size() < n) {
        std::uint64_t bits = random();
        if (v.size() % 5 == 0) bits &= 0x800FFFFFFFFFFFFFull;  // a subnormal
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) v.push_back(d);
    }
    return v;
}

// Every double back bit for bit, wherever the block starts, however small
// the pieces the sheet's XML is made and deflated in, on any number of
// threads, which change no byte.
TEST(SheetWrite, DoublesComeBackExactly) {
    const std::uint64_t rows = 61, cols = 7;
    const std::vector<double> values = hardDoubles(rows * cols);
    struct Case {
        const char* topLeft;
        std::uint32_t top, left;
        std::size_t piece;
        unsigned threads;
    };
    for (const Case& c : {Case{"A1", 0, 0, 1u << 20, 1}, Case{"B3", 2, 1, 1, 3}, Case{"zz100", 99, 701, 300, 2}}) {
        SCOPED_TRACE(c.topLeft);
        WorkbookOptions options;
        options.topLeft = c.topLeft;
        options.piece = c.piece;
        options.threads = c.threads;
        std::string bytes, alone;
        ASSERT_EQ(writeTo(bytes, matrixOf(values.data(), ElementType::Double, rows, cols), options), WriteStatus::Ok);
        options.threads = 1;
        ASSERT_EQ(writeTo(alone, matrixOf(values.data(), ElementType::Double, rows, cols), options), WriteStatus::Ok);
        EXPECT_EQ(bytes, alone);
        const DenseSheet sheet = readBack(bytes);
        ASSERT_EQ(sheet.rows, c.top + rows);
        ASSERT_EQ(sheet.cols, c.left + cols);
        for (std::uint32_t r = 0; r < c.top; ++r) EXPECT_EQ(sheet.kinds[sheet.at(r, c.left)], CellKind::Empty);
        for (std::uint64_t j = 0; j < cols; ++j)
            for (std::uint64_t i = 0; i < rows; ++i) {
                const std::size_t k = sheet.at(static_cast<std::uint32_t>(c.top + i), static_cast<std::uint32_t>(c.left + j));
                ASSERT_EQ(sheet.kinds[k], CellKind::Number) << i << "," << j;
                ASSERT_TRUE(sameBits(sheet.values[k], values[j * rows + i])) << values[j * rows + i];
            }
    }
}

template <typename T>
Matrix column(const std::vector<T>& v, ElementType type) {
    return matrixOf(v.data(), type, v.size(), 1);
}

// Each element type: its values come back as the numbers they are (a
// single as the single it was, an integer past 2^53 as the nearest
// double), logicals as booleans.
TEST(SheetWrite, ElementTypesComeBack) {
    const std::vector<float> singles = {0.1f, -0.0f, 1e-45f, 3.4028235e38f, 16777216.f, 1.17549435e-38f, 2.5f};
    const std::vector<std::int8_t> i8 = {-128, 127, 0};
    const std::vector<std::uint8_t> u8 = {0, 255, 7};
    const std::vector<std::int16_t> i16 = {-32768, 32767};
    const std::vector<std::uint16_t> u16 = {65535, 1};
    const std::vector<std::int32_t> i32 = {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    const std::vector<std::uint32_t> u32 = {std::numeric_limits<std::uint32_t>::max(), 0};
    const std::vector<std::int64_t> i64 = {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                                           9007199254740993, -1};
    const std::vector<std::uint64_t> u64 = {std::numeric_limits<std::uint64_t>::max(), 12345};
    struct Case {
        Matrix m;
        std::vector<double> expected;
    };
    auto doubles = [](const auto& v) { return std::vector<double>(v.begin(), v.end()); };
    const std::vector<Case> cases = {
        {column(i8, ElementType::Int8), doubles(i8)},     {column(u8, ElementType::UInt8), doubles(u8)},
        {column(i16, ElementType::Int16), doubles(i16)},  {column(u16, ElementType::UInt16), doubles(u16)},
        {column(i32, ElementType::Int32), doubles(i32)},  {column(u32, ElementType::UInt32), doubles(u32)},
        {column(i64, ElementType::Int64), doubles(i64)},  {column(u64, ElementType::UInt64), doubles(u64)},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(n);
        std::string bytes;
        ASSERT_EQ(writeTo(bytes, cases[n].m), WriteStatus::Ok);
        const DenseSheet sheet = readBack(bytes);
        ASSERT_EQ(sheet.rows, cases[n].expected.size());
        for (std::uint32_t r = 0; r < sheet.rows; ++r) {
            EXPECT_EQ(sheet.kinds[r], CellKind::Number);
            EXPECT_EQ(sheet.values[r], cases[n].expected[r]) << r;
        }
    }
    std::string bytes;
    ASSERT_EQ(writeTo(bytes, column(singles, ElementType::Single)), WriteStatus::Ok);
    DenseSheet sheet = readBack(bytes);
    for (std::uint32_t r = 0; r < singles.size(); ++r) {
        const float back = static_cast<float>(sheet.values[r]);
        EXPECT_EQ(std::memcmp(&back, &singles[r], sizeof back), 0) << singles[r];
    }
    const std::vector<unsigned char> logical = {0, 1, 2, 255};
    ASSERT_EQ(writeTo(bytes, column(logical, ElementType::Logical)), WriteStatus::Ok);
    sheet = readBack(bytes);
    for (std::uint32_t r = 0; r < logical.size(); ++r) {
        EXPECT_EQ(sheet.kinds[r], CellKind::Boolean);
        EXPECT_EQ(sheet.values[r], logical[r] ? 1.0 : 0.0);
    }
}

// Texts in elements' places, each back as it was: markup, every control,
// escapes' look-alikes, blanks at the ends, characters beyond the BMP,
// the two non-characters XML cannot hold; the same text stored once.
TEST(SheetWrite, TextsComeBackWhole) {
    std::string controls;
    for (char c = 1; c < 0x20; ++c) controls += c;
    const std::vector<std::string> texts = {
        "<a href=\"x\">&amp;'</a>", controls, "line\r\nend\rcr", "_x0041_", "_x", "a_x00e9_b_x12_", "_x005F_",
        " lead", "trail\t", "\n", "", "é€𝄞中", "\xEF\xBF\xBE\xEF\xBF\xBF", "]]>", "plain", "plain"};
    const std::uint64_t rows = texts.size();
    std::vector<double> values(rows * 2, 7.5);
    TextColumns columns(2);
    columns[1].resize(rows);
    for (std::size_t r = 0; r < rows; ++r) columns[1][r] = Text{texts[r].data(), texts[r].size(), false};
    columns[1][3].data = nullptr;  // the element itself in one row
    for (const std::size_t piece : {std::size_t{1}, std::size_t{1} << 18}) {
        WorkbookOptions options;
        options.piece = piece;
        std::string bytes;
        ASSERT_EQ(writeTo(bytes, matrixOf(values.data(), ElementType::Double, rows, 2, &columns), options), WriteStatus::Ok);
        const DenseSheet sheet = readBack(bytes);
        for (std::uint32_t r = 0; r < rows; ++r) {
            EXPECT_EQ(sheet.kinds[sheet.at(r, 0)], CellKind::Number);
            if (r == 3) {
                EXPECT_EQ(sheet.values[sheet.at(r, 1)], 7.5);
                continue;
            }
            EXPECT_EQ(sheet.kinds[sheet.at(r, 1)], CellKind::SharedString) << r;
            EXPECT_EQ(sheet.text(r, 1), texts[r]) << r;
        }
        EXPECT_EQ(sheet.texts.size(), rows - 2);  // "plain" once, the element's row none
        const std::string shared = part(bytes, "xl/sharedStrings.xml");
        EXPECT_NE(shared.find("<t xml:space=\"preserve\"> lead</t>"), std::string::npos);
        EXPECT_NE(shared.find("_x0001__x0002_"), std::string::npos);
    }
}

// NaN: no cell, or the missing text; the infinities as the texts "Inf"
// and "-Inf".
TEST(SheetWrite, NanAndInfinities) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const std::vector<double> values = {1, nan, inf, -inf, nan};
    for (const bool missingAsText : {false, true}) {
        WorkbookOptions options;
        options.missingAsText = missingAsText;
        options.missing = "N/A <none>";
        std::string bytes;
        ASSERT_EQ(writeTo(bytes, column(values, ElementType::Double), options), WriteStatus::Ok);
        const DenseSheet sheet = readBack(bytes);
        ASSERT_EQ(sheet.rows, missingAsText ? 5u : 4u);  // a trailing NaN leaves no cell
        EXPECT_EQ(sheet.values[0], 1);
        EXPECT_EQ(sheet.kinds[1], missingAsText ? CellKind::SharedString : CellKind::Empty);
        if (missingAsText) {
            EXPECT_EQ(sheet.text(1, 0), "N/A <none>");
            EXPECT_EQ(sheet.text(4, 0), "N/A <none>");
        }
        EXPECT_EQ(sheet.kinds[2], CellKind::InlineString);
        EXPECT_EQ(sheet.text(2, 0), "Inf");
        EXPECT_EQ(sheet.text(3, 0), "-Inf");
    }
}

// Datenums as date cells whose serials read back to exactly them: times
// to fractions of a second, the days around the phantom 1900-02-29, days
// before 1900; a column of whole days in the day style.
TEST(SheetWrite, DatesComeBackExactly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> values = {
        738000.123456789, 738000 + 1.0 / 86400 / 1000, 694020.5, 694021.25, 694020, 693962, 693961.75, 693000.5,
        nan, 767011.9999999999,
        // the whole-day column
        738000, 694020, 693962, 694021, nan, std::numeric_limits<double>::infinity(), 693000, 1, 730000, 740000};
    const std::uint64_t rows = 10;
    WorkbookOptions options;
    options.dateColumns = {true, true};
    std::string bytes;
    ASSERT_EQ(writeTo(bytes, matrixOf(values.data(), ElementType::Double, rows, 2), options), WriteStatus::Ok);
    const DenseSheet sheet = readBack(bytes);
    for (std::uint32_t c = 0; c < 2; ++c)
        for (std::uint32_t r = 0; r < rows; ++r) {
            const double v = values[c * rows + r];
            const CellKind kind = sheet.kinds[sheet.at(r, c)];
            if (std::isnan(v)) {
                EXPECT_EQ(kind, CellKind::Empty);
            } else if (std::isinf(v)) {
                EXPECT_EQ(sheet.text(r, c), "Inf");
            } else {
                EXPECT_EQ(kind, CellKind::Date) << r << "," << c;
                EXPECT_TRUE(sameBits(serialToDatenum(sheet.values[sheet.at(r, c)], false), v)) << std::hexfloat << v;
            }
        }
    const std::string xml = part(bytes, "xl/worksheets/sheet1.xml");
    EXPECT_NE(xml.find("<c r=\"A1\" s=\"1\">"), std::string::npos);  // date and time
    EXPECT_NE(xml.find("<c r=\"B1\" s=\"2\">"), std::string::npos);  // whole days
    EXPECT_EQ(xml.find("<v>60</v>"), std::string::npos);  // the phantom day is never written
}

// The sheet's XML: its dimension, rows and cells all with their place.
TEST(SheetWrite, SheetXmlNamesItsPlaces) {
    const std::vector<double> values = {1, 2, 3, 4, 5, 6};
    WorkbookOptions options;
    options.topLeft = "Y3";
    options.sheetName = "R&D \"1\" <x>";
    std::string bytes;
    ASSERT_EQ(writeTo(bytes, matrixOf(values.data(), ElementType::Double, 2, 3), options), WriteStatus::Ok);
    const std::string xml = part(bytes, "xl/worksheets/sheet1.xml");
    EXPECT_NE(xml.find("<dimension ref=\"Y3:AA4\"/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<row r=\"4\"><c r=\"Y4\"><v>2</v></c><c r=\"Z4\"><v>4</v></c><c r=\"AA4\"><v>6</v></c></row>"),
              std::string::npos)
        << xml;
    readBack(bytes, options.sheetName);
    // An empty matrix: a workbook whose sheet has no cells.
    ASSERT_EQ(writeTo(bytes, matrixOf(nullptr, ElementType::Double, 0, 0)), WriteStatus::Ok);
    EXPECT_EQ(readBack(bytes).rows, 0u);
}

// A header's names as the first row at the top-left cell, the matrix
// below; doubles marked as booleans as boolean cells among numbers, and
// left out of a date column's choice of style.
TEST(SheetWrite, HeaderRowAndBooleanCells) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> values = {738000.5, 1, 0, 2.5, nan, 1};  // 3 x 2
    WorkbookOptions options;
    options.topLeft = "B2";
    options.header = {"when & <where>", " x "};
    options.booleans = {{false, true, true}, {false, true, false}};
    options.dateColumns = {true};
    std::string bytes;
    ASSERT_EQ(writeTo(bytes, matrixOf(values.data(), ElementType::Double, 3, 2), options), WriteStatus::Ok);
    const std::string xml = part(bytes, "xl/worksheets/sheet1.xml");
    EXPECT_NE(xml.find("<dimension ref=\"B2:C5\"/>"), std::string::npos) << xml;
    const DenseSheet sheet = readBack(bytes);
    ASSERT_EQ(sheet.rows, 5u);
    ASSERT_EQ(sheet.cols, 3u);
    EXPECT_EQ(sheet.text(1, 1), "when & <where>");
    EXPECT_EQ(sheet.text(1, 2), " x ");
    EXPECT_EQ(sheet.kinds[sheet.at(2, 1)], CellKind::Date);
    EXPECT_EQ(sheet.kinds[sheet.at(3, 1)], CellKind::Boolean);
    EXPECT_EQ(sheet.values[sheet.at(3, 1)], 1);
    EXPECT_EQ(sheet.kinds[sheet.at(4, 1)], CellKind::Boolean);
    EXPECT_EQ(sheet.values[sheet.at(4, 1)], 0);
    EXPECT_EQ(sheet.kinds[sheet.at(2, 2)], CellKind::Number);
    EXPECT_EQ(sheet.values[sheet.at(2, 2)], 2.5);
    EXPECT_EQ(sheet.kinds[sheet.at(3, 2)], CellKind::Boolean);  // a marked NaN is still a boolean: true
    EXPECT_EQ(sheet.kinds[sheet.at(4, 2)], CellKind::Number);
    // The date column's other values are whole days, the booleans aside:
    // the day style, not date and time.
    const std::vector<double> days = {738000, 0.5};
    options.header = {"d"};
    options.booleans = {{false, true}};
    ASSERT_EQ(writeTo(bytes, matrixOf(days.data(), ElementType::Double, 2, 1), options), WriteStatus::Ok);
    EXPECT_NE(part(bytes, "xl/worksheets/sheet1.xml").find("s=\"2\""), std::string::npos);
    // A macro-enabled workbook says so in its content types (and reads as any).
    options.macroEnabled = true;
    ASSERT_EQ(writeTo(bytes, matrixOf(days.data(), ElementType::Double, 2, 1), options), WriteStatus::Ok);
    EXPECT_NE(part(bytes, "[Content_Types].xml").find("sheet.macroEnabled.main+xml"), std::string::npos);
    EXPECT_EQ(readBack(bytes).rows, 4u);  // from B2: the header, two rows

    // Refused: names not one per column, a bad name (where says so), a
    // header past the last row, marks on anything but doubles.
    struct Case {
        const char* what;
        std::vector<std::string> header;
        std::vector<std::vector<bool>> booleans;
        ElementType type;
        std::string topLeft;
        WriteStatus expected;
    };
    const std::vector<Case> cases = {
        {"names short", {"a"}, {}, ElementType::Double, "A1", WriteStatus::BadInput},
        {"name too long", {"a", std::string(32768, 'x')}, {}, ElementType::Double, "A1", WriteStatus::TextTooLong},
        {"name not UTF-8", {"a", "\xFF"}, {}, ElementType::Double, "A1", WriteStatus::TextNotUtf8},
        {"header past the last row", {"a", "b"}, {}, ElementType::Double, "A1048575", WriteStatus::TooManyRows},
        {"no header at the last row", {}, {}, ElementType::Double, "A1048575", WriteStatus::Ok},
        {"marks short", {}, {{true}}, ElementType::Double, "A1", WriteStatus::BadInput},
        {"marks on singles", {}, {{true, true}}, ElementType::Single, "A1", WriteStatus::BadInput},
    };
    const double two[4] = {1, 2, 3, 4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkbookOptions o;
        o.header = c.header;
        o.booleans = c.booleans;
        o.topLeft = c.topLeft;
        MemoryOutput out;
        WritePlace where;
        EXPECT_EQ(writeWorkbook(matrixOf(two, c.type, 2, 2), o, out, nullptr, &where), c.expected);
        if (c.expected != WriteStatus::Ok) {
            EXPECT_TRUE(out.bytes_.empty());
        }
        if (c.expected == WriteStatus::TextTooLong || c.expected == WriteStatus::TextNotUtf8) {
            EXPECT_TRUE(where.header);
            EXPECT_EQ(where.col, 1u);
        }
    }
}

// What no sheet holds, refused before anything is written.
TEST(SheetWrite, Refusals) {
    const std::string longest(32767, 'x'), tooLong(32768, 'x');
    std::string astral;  // 16384 characters, 32768 UTF-16 units
    for (int i = 0; i < 16384; ++i) astral += "\xF0\x9D\x84\x9E";
    const std::vector<std::string> badTexts = {tooLong, astral, "\xC3(", "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80"};
    struct Case {
        const char* what;
        std::uint64_t rows, cols;
        ElementType type;
        std::string topLeft, sheetName, text;
        WriteStatus expected;
    };
    const std::string ok = "Sheet1";
    const std::vector<Case> cases = {
        {"rows", 1048577, 1, ElementType::Double, "A1", ok, "", WriteStatus::TooManyRows},
        {"rows from B2", 1048576, 1, ElementType::Double, "B2", ok, "", WriteStatus::TooManyRows},
        {"cols", 1, 16385, ElementType::Double, "A1", ok, "", WriteStatus::TooManyColumns},
        {"cols from XFD1", 1, 2, ElementType::Double, "XFD1", ok, "", WriteStatus::TooManyColumns},
        {"top-left A0", 1, 1, ElementType::Double, "A0", ok, "", WriteStatus::BadTopLeft},
        {"top-left 1A", 1, 1, ElementType::Double, "1A", ok, "", WriteStatus::BadTopLeft},
        {"top-left XFE1", 1, 1, ElementType::Double, "XFE1", ok, "", WriteStatus::BadTopLeft},
        {"top-left empty", 1, 1, ElementType::Double, "", ok, "", WriteStatus::BadTopLeft},
        {"complex", 1, 1, ElementType::ComplexDouble, "A1", ok, "", WriteStatus::BadInput},
        {"name empty", 1, 1, ElementType::Double, "A1", "", "", WriteStatus::BadSheetName},
        {"name 32", 1, 1, ElementType::Double, "A1", std::string(32, 'n'), "", WriteStatus::BadSheetName},
        {"name 31", 1, 1, ElementType::Double, "A1", std::string(31, 'n'), "", WriteStatus::Ok},
        {"name 31 non-ASCII", 1, 1, ElementType::Double, "A1", std::string(31, 'n').replace(0, 1, "é"), "", WriteStatus::Ok},
        {"name :", 1, 1, ElementType::Double, "A1", "a:b", "", WriteStatus::BadSheetName},
        {"name \\", 1, 1, ElementType::Double, "A1", "a\\b", "", WriteStatus::BadSheetName},
        {"name /", 1, 1, ElementType::Double, "A1", "a/b", "", WriteStatus::BadSheetName},
        {"name ?", 1, 1, ElementType::Double, "A1", "a?b", "", WriteStatus::BadSheetName},
        {"name *", 1, 1, ElementType::Double, "A1", "a*b", "", WriteStatus::BadSheetName},
        {"name [", 1, 1, ElementType::Double, "A1", "a[b", "", WriteStatus::BadSheetName},
        {"name ]", 1, 1, ElementType::Double, "A1", "a]b", "", WriteStatus::BadSheetName},
        {"name control", 1, 1, ElementType::Double, "A1", "a\tb", "", WriteStatus::BadSheetName},
        {"name apostrophe", 1, 1, ElementType::Double, "A1", "'a", "", WriteStatus::BadSheetName},
        {"name not UTF-8", 1, 1, ElementType::Double, "A1", "a\xFF", "", WriteStatus::BadSheetName},
        {"name U+FFFF", 1, 1, ElementType::Double, "A1", "a\xEF\xBF\xBF", "", WriteStatus::BadSheetName},
        {"name History", 1, 1, ElementType::Double, "A1", "hiSTory", "", WriteStatus::BadSheetName},
        {"name Histories", 1, 1, ElementType::Double, "A1", "Histories", "", WriteStatus::Ok},
        {"text 32767", 1, 1, ElementType::Double, "A1", ok, longest, WriteStatus::Ok},
        {"text 32768", 1, 1, ElementType::Double, "A1", ok, tooLong, WriteStatus::TextTooLong},
        {"text astral", 1, 1, ElementType::Double, "A1", ok, astral, WriteStatus::TextTooLong},
        {"text truncated", 1, 1, ElementType::Double, "A1", ok, "\xC3(", WriteStatus::TextNotUtf8},
        {"text surrogate", 1, 1, ElementType::Double, "A1", ok, "\xED\xA0\x80", WriteStatus::TextNotUtf8},
        {"text overlong", 1, 1, ElementType::Double, "A1", ok, "\xC0\xAF", WriteStatus::TextNotUtf8},
        {"text past U+10FFFF", 1, 1, ElementType::Double, "A1", ok, "\xF4\x90\x80\x80", WriteStatus::TextNotUtf8},
    };
    const double one = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkbookOptions options;
        options.topLeft = c.topLeft;
        options.sheetName = c.sheetName;
        // Two rows of texts in the last column: the text in the second.
        TextColumns texts;
        std::vector<double> two = {1, 2};
        Matrix m = matrixOf(c.rows * c.cols <= 1 ? &one : nullptr, c.type, c.rows, c.cols);
        if (!c.text.empty()) {
            texts.resize(1);
            texts[0] = {Text{"a", 1, false}, Text{c.text.data(), c.text.size(), false}};
            m = matrixOf(two.data(), ElementType::Double, 2, 1, &texts);
        }
        MemoryOutput out;
        WritePlace where{99, 99};
        EXPECT_EQ(writeWorkbook(m, options, out, nullptr, &where), c.expected);
        if (c.expected != WriteStatus::Ok) {
            EXPECT_TRUE(out.bytes_.empty());
        }
        if (c.expected == WriteStatus::TextTooLong || c.expected == WriteStatus::TextNotUtf8) {
            EXPECT_EQ(where.row, 1u);
            EXPECT_EQ(where.col, 0u);
        }
        if (c.expected == WriteStatus::Ok) readBack(out.bytes_, c.sheetName);
    }
    // Texts not one per row; a missing text that is no text.
    std::vector<double> two = {1, 2};
    TextColumns shortColumn(1);
    shortColumn[0] = {Text{"a", 1, false}};
    MemoryOutput out;
    EXPECT_EQ(writeWorkbook(matrixOf(two.data(), ElementType::Double, 2, 1, &shortColumn), WorkbookOptions(), out),
              WriteStatus::BadInput);
    WorkbookOptions options;
    options.missingAsText = true;
    options.missing = "\xFF";
    EXPECT_EQ(writeWorkbook(matrixOf(two.data(), ElementType::Double, 2, 1), options, out), WriteStatus::TextNotUtf8);
    EXPECT_TRUE(out.bytes_.empty());
}

// An output that fails at any point: the failure, reported, ends the
// writing there.
TEST(SheetWrite, OutputFailureAnywhere) {
    const std::vector<double> values = hardDoubles(2000);
    std::string whole;
    ASSERT_EQ(writeTo(whole, matrixOf(values.data(), ElementType::Double, 1000, 2)), WriteStatus::Ok);
    for (std::size_t at = 0; at < whole.size(); at += 389) {
        MemoryOutput out(at);
        WorkbookOptions options;
        options.piece = 500;
        options.threads = 1 + at % 3;
        ASSERT_EQ(writeWorkbook(matrixOf(values.data(), ElementType::Double, 1000, 2), options, out),
                  WriteStatus::WriteError)
            << at;
    }
}

struct AlwaysInterrupt : tarnsplit::parallel::Interrupt {
    bool requested() override { return true; }
};

TEST(SheetWrite, InterruptStopsTheSheet) {
    const std::vector<double> values(100000, 1.25);
    for (const unsigned threads : {1u, 3u}) {
        MemoryOutput out;
        AlwaysInterrupt interrupt;
        WorkbookOptions options;
        options.piece = 4096;
        options.threads = threads;
        EXPECT_EQ(writeWorkbook(matrixOf(values.data(), ElementType::Double, 100000, 1), options, out, &interrupt),
                  WriteStatus::Interrupted);
    }
}

// The zip64 form an entry takes when it may pass 4 GiB (too large to make
// in a test: the form itself is read back), and the 4 GiB refusal of one
// that may not.
TEST(SheetWrite, ZipWriterForms) {
    std::string big;
    std::mt19937 random(7);
    for (int i = 0; i < 300000; ++i) big += static_cast<char>('a' + random() % 3);
    for (const bool zip64 : {false, true}) {
        MemoryOutput out;
        ZipWriter zip(out);
        ASSERT_EQ(zip.add("small.xml", "<a/>"), ZipWriter::Status::Ok);
        ASSERT_EQ(zip.begin("big.xml", zip64), ZipWriter::Status::Ok);
        for (std::size_t at = 0; at < big.size(); at += 70001)
            ASSERT_EQ(zip.write(big.data() + at, std::min<std::size_t>(70001, big.size() - at)), ZipWriter::Status::Ok);
        ASSERT_EQ(zip.end(), ZipWriter::Status::Ok);
        ASSERT_EQ(zip.add("empty.xml", ""), ZipWriter::Status::Ok);
        ASSERT_EQ(zip.finish(), ZipWriter::Status::Ok);
        EXPECT_EQ(part(out.bytes_, "big.xml"), big);
        EXPECT_EQ(part(out.bytes_, "small.xml"), "<a/>");
        MemorySource source(out.bytes_);
        ZipArchive archive;
        ASSERT_EQ(archive.open(source), Status::Ok);
        ASSERT_EQ(archive.entries().size(), 3u);
        EXPECT_EQ(archive.entries()[1].size, big.size());
        EXPECT_EQ(archive.entries()[2].size, 0u);
    }
    // Misuse is refused, not written: bytes outside an entry, an entry
    // left open at the end.
    MemoryOutput out;
    ZipWriter zip(out);
    EXPECT_EQ(zip.write("x", 1), ZipWriter::Status::Misuse);
    ZipWriter open(out);
    ASSERT_EQ(open.begin("a"), ZipWriter::Status::Ok);
    EXPECT_EQ(open.finish(), ZipWriter::Status::Misuse);
}

}  // namespace
