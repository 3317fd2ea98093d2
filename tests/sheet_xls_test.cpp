// The .xls reader, on workbooks LibreOffice made from this project's .xlsx
// cases (tests/sheets/made/README.md): numbers exact, texts never numbers,
// dates and times through the library's texts, the 1904 system, sheets by
// number and name, and files the library refuses.
#include "xls_read.h"
#include "iso_date.h"
#include "sheet_render.h"
#include "sheet_status_print.h"
#include "workbook.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace tarnsplit::sheet;

// libfreexl 1.0.6 leaves 256 bytes unfreed on some damaged files (one of the
// overwritten ones below), though its handle is closed: the library's own
// leak, which the sanitizer builds are told of here so that they still
// watch ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfreexl.so\n"; }

namespace {

std::string fixture(const std::string& name) { return std::string(TARNSPLIT_SHEET_FIXTURES) + "/made/" + name; }

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A file of the given bytes in the test's temporary folder, removed after.
class TempFile {
public:
    TempFile(const std::string& name, const std::string& bytes) : path_(::testing::TempDir() + name) {
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~TempFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(SheetXls, CasesWorkbook) {
    // cases.xlsx through LibreOffice: 2^53+1 was already 2^53 there, the
    // boolean and error cells are not given by the library (empty), and the
    // text "-Inf" stays a text.
    DenseSheet sheet;
    std::vector<std::string> names;
    ASSERT_EQ(readXlsSheet(fixture("cases.xls"), 0, SheetLimits(), sheet, &names), Status::Ok);
    EXPECT_EQ(names, (std::vector<std::string>{"Data", "Q1 2024"}));
    EXPECT_FALSE(sheet.date1904);
    EXPECT_EQ(render(sheet),
              "5x5\n"
              "s:\"x\" s:\"code\" s:\"when\" s:\"ok\" s:\"big\"\n"
              "n:0.30000000000000004 s:\"007\" date:44197 - n:9007199254740992\n"
              "n:0 s:\"1e5\" date:44197.5 - -\n"
              "- - - - -\n"
              "n:4.9406564584124654e-324 s:\"say \"hi\", twice\" date:60 - s:\"-Inf\"");
    // The second sheet, by number and by name alike; the block runs from A1.
    const std::string expected = "4x4\n- - - -\n- - - -\n- - n:1 n:2\n- - n:3 -";
    ASSERT_EQ(readXlsSheet(fixture("cases.xls"), 1, SheetLimits(), sheet), Status::Ok);
    EXPECT_EQ(render(sheet), expected);
    ASSERT_EQ(readXlsSheetNamed(fixture("cases.xls"), "Q1 2024", SheetLimits(), sheet), Status::Ok);
    EXPECT_EQ(render(sheet), expected);
    EXPECT_EQ(readXlsSheet(fixture("cases.xls"), 2, SheetLimits(), sheet), Status::NoSuchSheet);
    EXPECT_EQ(readXlsSheetNamed(fixture("cases.xls"), "q1 2024", SheetLimits(), sheet), Status::NoSuchSheet);
}

TEST(SheetXls, DatesAndTimes) {
    // Column A a date, date-time or time format, column B the same serial
    // plain: every date's serial reads back to its datenum; fractions of a
    // second and whole days of a time are what the library's texts lose.
    DenseSheet sheet;
    ASSERT_EQ(readXlsSheet(fixture("xls_dates.xls"), 0, SheetLimits(), sheet), Status::Ok);
    ASSERT_EQ(sheet.rows, 11u);
    ASSERT_EQ(sheet.cols, 2u);
    struct Row {
        CellKind kind;
        double value;  // the serial or days read
    };
    const Row rows[] = {{CellKind::Date, 1},        {CellKind::Date, 59},        {CellKind::Date, 60},
                        {CellKind::Date, 61},       {CellKind::Date, 44197},     {CellKind::Date, 44197.25},
                        {CellKind::Date, 44197.5},  {CellKind::Duration, 0.5},   {CellKind::Duration, 1.0 / 86400},
                        {CellKind::Duration, 0.5},  {CellKind::Date, 45351.75}};
    for (std::uint32_t r = 0; r < sheet.rows; ++r) {
        const std::size_t k = sheet.at(r, 0);
        EXPECT_EQ(sheet.kinds[k], rows[r].kind) << "row " << r + 1;
        EXPECT_EQ(sheet.values[k], rows[r].value) << "row " << r + 1;
        EXPECT_EQ(sheet.kinds[sheet.at(r, 1)], CellKind::Number) << "row " << r + 1;
    }
    EXPECT_EQ(sheet.values[sheet.at(6, 1)], 44197.5000057870);  // the plain number keeps its fraction
}

TEST(SheetXls, DateTextsToSerials) {
    struct Case {
        const char* text;
        bool date1904;
        bool ok;
        double serial;
    };
    const Case cases[] = {
        {"1900-01-01", false, true, 1},          {"1900-02-28", false, true, 59},
        {"1900-02-29", false, true, 60},         {"1900-02-29 12:00:00", false, true, 60.5},
        {"1900-03-01", false, true, 61},         {"2021-01-01 06:00:00", false, true, 44197.25},
        {"1904-01-01", true, true, 0},           {"2021-01-02", true, true, 42736},
        {"1904-02-29", true, true, 59},          {"2021-02-29", false, false, 0},
        {"", false, false, 0},                   {"12:00:00", false, false, 0},
        {"10113-07-20", false, false, 0},  // the library's text of serial 3e6: kept as a text
    };
    for (const Case& c : cases) {
        double serial = -1;
        EXPECT_EQ(xlsDateSerial(c.text, c.date1904, serial), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(serial, c.serial) << c.text;
        // Whatever the text's day, its serial reads back to it (the
        // phantom day aside, which no datenum has).
        double datenum = 0;
        if (std::string(c.text).compare(0, 10, "1900-02-29") != 0 &&
            tarnsplit::date::readIsoDate(c.text, c.text + std::char_traits<char>::length(c.text),
                                         tarnsplit::date::DateValue::Datenum, datenum)) {
            EXPECT_EQ(serialToDatenum(serial, c.date1904), datenum) << c.text;
        }
    }
    const std::pair<const char*, double> times[] = {{"00:00:00", 0}, {"12:00:00", 0.5}, {"23:59:59", 86399.0 / 86400}};
    for (const auto& [text, days] : times) {
        double got = -1;
        EXPECT_TRUE(xlsTimeDays(text, got)) << text;
        EXPECT_EQ(got, days) << text;
    }
    for (const char* bad : {"12:60:00", "1:00:00", "12:00:00.5", "ab:cd:ef", ""}) {
        double got = -1;
        EXPECT_FALSE(xlsTimeDays(bad, got)) << bad;
    }
}

TEST(SheetXls, Workbook1904) {
    DenseSheet sheet;
    ASSERT_EQ(readXlsSheet(fixture("date_1904.xls"), 0, SheetLimits(), sheet), Status::Ok);
    EXPECT_TRUE(sheet.date1904);
    ASSERT_EQ(sheet.rows, 3u);
    // 2021-01-01 in the 1904 system.
    EXPECT_EQ(sheet.kinds[sheet.at(0, 0)], CellKind::Date);
    EXPECT_EQ(serialToDatenum(sheet.values[sheet.at(0, 0)], true), 738157);
    EXPECT_EQ(sheet.kinds[sheet.at(2, 0)], CellKind::Duration);
}

TEST(SheetXls, Refused) {
    const std::string bytes = bytesOf(fixture("cases.xls"));
    ASSERT_GT(bytes.size(), 4096u);
    DenseSheet sheet;
    std::vector<std::string> names;
    // Cut short anywhere before the directory's last sector (whose end
    // holds only the summary streams' entries): refused, never read past
    // the file.
    for (const std::size_t size : {std::size_t{0}, std::size_t{8}, std::size_t{512}, std::size_t{3000},
                                   bytes.size() - 1024, bytes.size() - 513}) {
        const TempFile cut("xls_cut.xls", bytes.substr(0, size));
        EXPECT_NE(readXlsSheet(cut.path(), 0, SheetLimits(), sheet), Status::Ok) << size;
        EXPECT_NE(readXlsSheetNames(cut.path(), names), Status::Ok) << size;
    }
    // Bytes overwritten here and there: whatever the status, the read
    // ends, and a sheet it gives is whole (the sanitizer builds watch the
    // rest).
    for (std::size_t at = 0; at < bytes.size(); at += 97) {
        std::string hurt = bytes;
        hurt[at] = static_cast<char>(0xFF);
        hurt[(at * 7 + 13) % hurt.size()] = 0;
        const TempFile file("xls_hurt.xls", hurt);
        if (readXlsSheet(file.path(), 0, SheetLimits(), sheet) == Status::Ok) {
            EXPECT_EQ(sheet.values.size(), std::size_t{sheet.rows} * sheet.cols) << at;
        }
    }
    // A workbook with a password: its record after the globals' BOF (a
    // 2-byte INTERFACEHDR as LibreOffice writes) made a FILEPASS (0x002F).
    const std::string bof("\x09\x08\x10\x00\x00\x06\x05\x00", 8);
    const std::size_t at = bytes.find(bof);
    ASSERT_NE(at, std::string::npos);
    const std::size_t next = at + 4 + 16;
    ASSERT_EQ(bytes.substr(next, 4), std::string("\xE1\x00\x02\x00", 4));
    std::string locked = bytes;
    locked[next] = 0x2F;
    const TempFile password("xls_password.xls", locked);
    EXPECT_EQ(readXlsSheet(password.path(), 0, SheetLimits(), sheet), Status::Encrypted);
    EXPECT_EQ(readXlsSheetNames(password.path(), names), Status::Encrypted);
    // A zip archive is no compound document.
    const TempFile zip("xls_zip.xls", bytesOf(fixture("cases.xlsx")));
    EXPECT_EQ(readXlsSheet(zip.path(), 0, SheetLimits(), sheet), Status::Corrupt);
    EXPECT_EQ(readXlsSheet(fixture("no_such_file.xls"), 0, SheetLimits(), sheet), Status::ReadError);
    // The cap holds the sheets' declared sizes together (5x5 and 4x4),
    // before the library reads a cell.
    SheetLimits limits;
    limits.maxCells = 40;
    EXPECT_EQ(readXlsSheet(fixture("cases.xls"), 1, limits, sheet), Status::TooLarge);
    ASSERT_EQ(readXlsSheetNames(fixture("cases.xls"), names), Status::Ok);  // names read no cell
    EXPECT_EQ(names.size(), 2u);
    limits.maxCells = 41;
    EXPECT_EQ(readXlsSheet(fixture("cases.xls"), 1, limits, sheet), Status::Ok);
}

}  // namespace
