// The table writer: small matrices and the exact text they give, its
// options' checks and header lines, and the pieces - cut anywhere in a row,
// on any number of threads, stopped by a failing output or an interrupt.
#include "stop_after.h"
#include "write_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <utility>
#include <random>
#include <string>
#include <vector>

using tarnsplit::write::ElementType;
using tarnsplit::write::Matrix;
using tarnsplit::write::Status;
using tarnsplit::write::WriteOptions;

namespace {

class TextOutput : public tarnsplit::write::Output {
public:
    explicit TextOutput(std::size_t failAfter = SIZE_MAX) : failAfter_(failAfter) {}
    bool write(const char* bytes, std::size_t size) override {
        ++calls;
        if (failed) ADD_FAILURE() << "written to after it failed";
        if (text.size() + size > failAfter_) {
            failed = true;
            return false;
        }
        text.append(bytes, size);
        return true;
    }
    std::string text;
    int calls = 0;
    bool failed = false;

private:
    std::size_t failAfter_;
};

template <typename T>
Matrix matrixOf(const std::vector<T>& columnMajor, std::uint64_t rows, std::uint64_t cols, ElementType type) {
    Matrix m;
    m.data = columnMajor.data();
    m.type = type;
    m.rows = rows;
    m.cols = cols;
    return m;
}

std::string written(const Matrix& m, const WriteOptions& options = WriteOptions(), unsigned threads = 1,
                    std::size_t piece = std::size_t{1} << 20) {
    TextOutput out;
    tarnsplit::write::Sizes sizes;
    sizes.piece = piece;
    EXPECT_EQ(tarnsplit::write::writeTable(m, options, out, threads, nullptr, sizes), Status::Ok);
    return out.text;
}

WriteOptions with(char delimiter, const char* missing = "NaN", const char* lineEnd = "\n", char decimal = '.') {
    WriteOptions o;
    o.delimiter = delimiter;
    o.missing = missing;
    o.lineEnd = lineEnd;
    o.number.decimal = decimal;
    return o;
}

TEST(WriteTable, RowsOfEachType) {
    const std::vector<double> doubles = {1, 0.25, NAN, -1e300, 2, -0.0};  // 2 x 3, column by column
    EXPECT_EQ(written(matrixOf(doubles, 2, 3, ElementType::Double)), "1,NaN,2\n0.25,-1e+300,-0\n");
    EXPECT_EQ(written(matrixOf(doubles, 2, 3, ElementType::Double), with('\t', "", "\r\n")), "1\t\t2\r\n0.25\t-1e+300\t-0\r\n");
    EXPECT_EQ(written(matrixOf(doubles, 2, 3, ElementType::Double), with(';', "NA", "\n", ',')),
              "1;NA;2\n0,25;-1e+300;-0\n");
    EXPECT_EQ(written(matrixOf(doubles, 6, 1, ElementType::Double)), "1\n0.25\nNaN\n-1e+300\n2\n-0\n");

    const std::vector<float> singles = {0.1f, NAN};
    EXPECT_EQ(written(matrixOf(singles, 1, 2, ElementType::Single), with(',', "")), "0.1,\"\"\n");
    const std::vector<std::int16_t> shorts = {-32768, 32767};
    EXPECT_EQ(written(matrixOf(shorts, 2, 1, ElementType::Int16)), "-32768\n32767\n");
    const std::vector<std::uint8_t> bytes = {255, 0};
    EXPECT_EQ(written(matrixOf(bytes, 1, 2, ElementType::UInt8)), "255,0\n");
    const bool logical[] = {true, false, true};
    Matrix m;
    m.data = logical;
    m.type = ElementType::Logical;
    m.rows = 1;
    m.cols = 3;
    EXPECT_EQ(written(m), "1,0,1\n");
    EXPECT_EQ(written(matrixOf(doubles, 0, 3, ElementType::Double)), "");
    EXPECT_EQ(written(matrixOf(doubles, 3, 0, ElementType::Double)), "");
}

// Complex elements: "a+bi", both parts always, each in its shortest
// digits, the signs of zero kept; NaN in either part the missing text.
TEST(WriteTable, ComplexElements) {
    const std::vector<double> parts = {1, 2, -4.5, -0.25, 0, 2, 1, -0.0, NAN, 1, 1, NAN, -INFINITY, 0.1,
                                       1e300, 5e-324, -0.0, 0};  // real, imaginary, element by element
    EXPECT_EQ(written(matrixOf(parts, 9, 1, ElementType::ComplexDouble)),
              "1+2i\n-4.5-0.25i\n0+2i\n1-0i\nNaN\nNaN\n-Inf+0.1i\n1e+300+5e-324i\n-0+0i\n");
    EXPECT_EQ(written(matrixOf(parts, 3, 3, ElementType::ComplexDouble), with(';', "", "\n", ',')),
              "1+2i;1-0i;-Inf+0,1i\n-4,5-0,25i;;1e+300+5e-324i\n0+2i;;-0+0i\n");
    const std::vector<float> singles = {0.1f, -0.2f, 16777217.0f, 3};
    EXPECT_EQ(written(matrixOf(singles, 1, 2, ElementType::ComplexSingle)), "0.1-0.2i,16777216+3i\n");
    WriteOptions starts = with(',', "missing");
    starts.firstRowStartsFile = true;  // a first row with a NaN part: empty fields, as for doubles
    EXPECT_EQ(written(matrixOf(parts, 1, 5, ElementType::ComplexDouble), starts), "1+2i,-4.5-0.25i,0+2i,1-0i,\"\"\n");
    std::uint64_t row = 0, col = 0;
    const std::vector<double> infinite = {1, 2, 3, INFINITY};
    EXPECT_TRUE(tarnsplit::write::complexWritable(matrixOf(parts, 9, 1, ElementType::ComplexDouble), row, col));
    EXPECT_FALSE(tarnsplit::write::complexWritable(matrixOf(infinite, 1, 2, ElementType::ComplexDouble), row, col));
    EXPECT_EQ(row, 0u);
    EXPECT_EQ(col, 1u);
}

// NaN as a text that a reader would not take back as written: an empty
// field in the last column (a blank record, or a delimiter ending every
// record), a comment mark in the first column, a first row of nothing but
// a text (names); and the "sep=" line for one column with a decimal comma.
TEST(WriteTable, WhatReadsBack) {
    const std::vector<double> values = {NAN, 1, NAN, NAN};  // 2 x 2, column by column
    const Matrix square = matrixOf(values, 2, 2, ElementType::Double);
    const Matrix column = matrixOf(values, 4, 1, ElementType::Double);
    const std::vector<double> nans = {NAN, NAN};
    WriteOptions starts = with(',', "missing");
    starts.firstRowStartsFile = true;
    WriteOptions startsNA = with(',', "NA");
    startsNA.firstRowStartsFile = true;
    const struct {
        Matrix matrix;
        WriteOptions options;
        const char* text;
    } cases[] = {
        {square, with(',', ""), ",\"\"\n1,\"\"\n"},
        {column, with(',', ""), "\"\"\n1\n\"\"\n\"\"\n"},
        {square, with(',', "#N/A"), "\"#N/A\",#N/A\n1,#N/A\n"},
        {column, with(';', "%"), "\"%\"\n1\n\"%\"\n\"%\"\n"},
        {square, starts, ",\"\"\n1,missing\n"},
        {square, with(',', "missing"), "missing,missing\n1,missing\n"},  // rows follow a header or rows
        {square, startsNA, "NA,NA\n1,NA\n"},                              // NA reads as missing
        {matrixOf(nans, 1, 2, ElementType::Double), starts, ",\"\"\n"},
    };
    for (const auto& c : cases)
        for (unsigned threads : {1u, 3u}) EXPECT_EQ(written(c.matrix, c.options, threads, 1), c.text);
    const std::vector<std::string> names = {"x"};
    EXPECT_EQ(tarnsplit::write::fileStart(&names, 1, with(';', "NaN", "\r\n", ',')), "sep=;\r\nx\r\n");
    EXPECT_EQ(tarnsplit::write::fileStart(nullptr, 1, with('\t', "NaN", "\n", ',')), "sep=\t\n");
    EXPECT_EQ(tarnsplit::write::fileStart(nullptr, 2, with(';', "NaN", "\n", ',')), "");
    EXPECT_EQ(tarnsplit::write::fileStart(&names, 1, with(',')), "x\n");
}

// Texts in elements' places, quoted where a reader would not get them
// back otherwise (or as the options say); the element where a column or a
// row has none.
TEST(WriteTable, TextsInElementsPlaces) {
    using tarnsplit::write::Quote;
    using tarnsplit::write::Text;
    const std::vector<double> values = {1, 2, 3, 4};  // 2 x 2, column by column
    auto text = [](const char* t) { return Text{t, std::strlen(t)}; };
    WriteOptions all = with(',');
    all.quote = Quote::All;
    WriteOptions none = with(',');
    none.quote = Quote::None;
    const struct {
        const char* what;
        std::vector<std::vector<Text>> texts;
        WriteOptions options;
        const char* written;
    } cases[] = {
        {"plain texts, no texts in a column", {{text("a"), text("b")}, {}}, with(','), "a,3\nb,4\n"},
        {"a row without text writes its element", {{text("a"), Text()}, {}}, with(','), "a,3\n2,4\n"},
        {"delimiter, quote, line ends", {{text("a,b"), text("say \"hi\"")}, {text("x\ny"), text("x\ry")}}, with(','),
         "\"a,b\",\"x\ny\"\n\"say \"\"hi\"\"\",\"x\ry\"\n"},
        {"blanks at an end", {{text(" a"), text("b\t")}, {}}, with(';'), "\" a\";3\n\"b\t\";4\n"},
        {"a comment or sep= first only", {{text("#a"), text("sep=;")}, {text("#b"), text("%c")}}, with(','),
         "\"#a\",#b\n\"sep=;\",%c\n"},
        {"empty: quoted in the last column", {{text(""), text("")}, {text(""), text("")}}, with(','), ",\"\"\n,\"\"\n"},
        {"blanks inside, blanks as the delimiter", {{text("a b"), text("")}, {}}, with(' '), "\"a b\" 3\n\"\" 4\n"},
        {"every text quoted", {{text("a"), text("b\"")}, {}}, all, "\"a\",3\n\"b\"\"\",4\n"},
        {"none quoted", {{text("a,b"), text("")}, {}}, none, "a,b,3\n,4\n"},
        {"numbers, NaN and missing texts", {{text("007"), text("NaN")}, {text("NA"), text("-1.5e3")}}, with(','),
         "\"007\",\"NA\"\n\"NaN\",\"-1.5e3\"\n"},
        {"Fortran exponents, complex numbers", {{text("1d5"), text("1D+05")}, {text("2i"), text("1+2j")}}, with(','),
         "\"1d5\",\"2i\"\n\"1D+05\",\"1+2j\"\n"},
        {"dates, a decimal comma", {{text("2020-01-01"), text("2,5")}, {text("2020-01-01T12:00"), text("i")}},
         with(';'), "\"2020-01-01\";\"2020-01-01T12:00\"\n\"2,5\";i\n"},
        {"the writer's missing text", {{text("missing"), text("2x")}, {}}, with(',', "missing"),
         "\"missing\",3\n2x,4\n"},
        {"a number's own text unquoted", {{Text{"02134", 5, true}, Text{"1+2i", 4, true}}, {}}, with(','),
         "02134,3\n1+2i,4\n"},
    };
    for (const auto& c : cases) {
        Matrix m = matrixOf(values, 2, 2, ElementType::Double);
        m.texts = &c.texts;
        for (unsigned threads : {1u, 3u}) EXPECT_EQ(written(m, c.options, threads, 1), c.written) << c.what;
    }
}

// Date columns: each date's text quoted as any text is (a blank or a '/'
// in it may be the delimiter), and only the values the reader gives for
// the layout's years written: "yy" refuses 1950, the end of year 9999 is
// its last moment.
TEST(WriteTable, DateTexts) {
    using tarnsplit::write::Quote;
    const double noon = 737791.5;  // 2020-01-01 12:00
    const struct {
        const char* what;
        std::vector<double> values;  // 1 row
        std::vector<std::uint64_t> dateColumns;
        char delimiter;
        const char* format;
        Quote quote;
        const char* written;  // nullptr: refused
    } cases[] = {
        {"ISO, blanks as the delimiter", {noon, 1}, {0}, ' ', "", Quote::Minimal, "\"2020-01-01 12:00:00\" 1\n"},
        {"a layout with the delimiter in it", {noon, 1}, {0}, '/', "mm/dd/yyyy HH:MM", Quote::Minimal,
         "\"01/01/2020 12:00\"/1\n"},
        {"a layout with a quote in it", {noon, 1}, {0}, ',', "yyyy\"mm\"dd", Quote::Minimal, "\"2020\"\"01\"\"01\",1\n"},
        {"nothing to quote", {noon, 1}, {0}, ',', "", Quote::Minimal, "2020-01-01 12:00:00,1\n"},
        {"every text quoted", {noon, 1}, {0}, ',', "", Quote::All, "\"2020-01-01 12:00:00\",1\n"},
        {"none quoted", {noon, 1}, {0}, ' ', "", Quote::None, "2020-01-01 12:00:00 1\n"},
        {"yy: 1969 to 2068", {719164, 755688.5}, {0, 1}, ',', "mm/dd/yy", Quote::Minimal, "01/01/69,12/31/68\n"},
        {"yy: not 1950", {712286, 1}, {0}, ',', "mm/dd/yy", Quote::Minimal, nullptr},
        {"yy: not 2069", {755689.25, 1}, {0}, ',', "mm/dd/yy HH:MM", Quote::Minimal, nullptr},
        {"the end of year 9999", {3652426, 1}, {0}, ',', "", Quote::Minimal, "9999-12-31 23:59:59.99999,1\n"},
        {"past it", {3652426.0000000005, 1}, {0}, ',', "", Quote::Minimal, nullptr},
        // Made where they are written, moved by the short texts' own copy.
        {"short dates in place", {noon, noon, noon}, {0, 1, 2}, ',', "yymmdd", Quote::Minimal, "200101,200101,200101\n"},
        {"eight bytes in place", {noon, 1}, {0}, ';', "dd.mm.yy", Quote::Minimal, "01.01.20;1\n"},
        {"eight, quoted in place", {noon, 1}, {0}, ' ', "yy mm dd", Quote::Minimal, "\"20 01 01\" 1\n"},
    };
    for (const auto& c : cases) {
        Matrix m = matrixOf(c.values, 1, c.values.size(), ElementType::Double);
        WriteOptions o = with(c.delimiter);
        o.quote = c.quote;
        std::string why;
        ASSERT_TRUE(*c.format == '\0' || o.dateLayout.compile(c.format, why)) << c.what;
        std::uint64_t row = 9, col = 9;
        const bool writable =
            tarnsplit::write::dateStyles(m, c.dateColumns, o.dateValue, o.dateLayout, o.dates, row, col);
        ASSERT_EQ(writable, c.written != nullptr) << c.what;
        if (!writable) {
            EXPECT_EQ(row, 0u) << c.what;
            EXPECT_EQ(col, 0u) << c.what;
            continue;
        }
        EXPECT_EQ(written(m, o), c.written) << c.what;
    }
}

// Texts of every length up to well past the short ones' own copy: written
// as they are, or quoted with their quotes doubled, whatever their size.
TEST(WriteTable, TextsOfEveryLength) {
    const std::vector<double> values = {1};
    for (std::size_t n = 1; n <= 40; ++n) {
        std::string plain, quoted;
        for (std::size_t k = 0; k < n; ++k) plain += static_cast<char>('a' + k % 26);
        quoted = plain;
        quoted[n / 2] = '"';
        std::string doubled = "\"" + quoted.substr(0, n / 2) + "\"\"" + quoted.substr(n / 2 + 1) + "\"";
        for (const auto& [text, want] : {std::pair{plain, plain}, std::pair{quoted, doubled}}) {
            const std::vector<std::vector<tarnsplit::write::Text>> texts = {{{text.data(), text.size()}}};
            Matrix m = matrixOf(values, 1, 1, ElementType::Double);
            m.texts = &texts;
            EXPECT_EQ(written(m), want + "\n") << n;
        }
    }
}

// The writer rules most texts out by their first byte (or their first
// word and size) before it asks the reader's field rule: over many texts
// made to come near numbers, dates and missing texts, with either decimal
// mark, blanks strtod skips and missing texts of the writer's own, the
// short way must say what the field rule says.
TEST(ReadsAsValue, ShortWayAgreesWithTheFieldRule) {
    const char* const pieces[] = {"0", "1", "9", "12", "+", "-", ".", ",", "e", "E", "d", "D", "e5", "i", "I", "j",
                                  "J", "n", "N", "inf", "INF", "Infinity", "nan", "NaN", "nan(1)", "na", "NA", "N/A",
                                  "null", "#", "/", ":", "T", " ", "Z", "x", "q", "a", "f", "2020-01-01", "12:00",
                                  "(", ")", "\v", "\f", "\xC3\xA9", "999", "s", "%"};
    const std::vector<std::string> fixed = {"", "\v1", "\f", "\v", "1,5", "1.5", "1,5.5", "+.5", "-,5", "inf",
                                            "-Inf", "nan", "nanx", "infinity", "2i", "1+2j", "1d5", "i", "in",
                                            "2020-01-01", "2020-01-01T12:00:00Z", "2020-02-30", "NA", "N/A", "-999",
                                            "x", "n/a", std::string(70, 'n'), std::string(70, 'x')};
    std::mt19937_64 random(5);
    for (const std::string& missing : {std::string("NaN"), std::string(), std::string("-999"), std::string("x"),
                                       std::string("inf?"), std::string(70, 'n'), std::string("\vz")}) {
        const tarnsplit::write::ReadsAsValue readsAsValue(missing);
        auto agree = [&](const std::string& text) {
            ASSERT_EQ(readsAsValue(text.data(), text.size()), readsAsValue.byFieldRule(text.data(), text.size()))
                << "text \"" << text << "\", missing text \"" << missing << "\"";
        };
        for (const std::string& text : fixed) agree(text);
        agree(missing);
        for (int k = 0; k < 40000; ++k) {
            std::string text;
            for (std::size_t n = 1 + random() % 4; n > 0; --n) text += pieces[random() % (sizeof pieces / sizeof *pieces)];
            agree(text);
        }
    }
}

// Values' texts one byte away (each byte changed to every other, one
// added anywhere, one taken away), the values' own bytes too: the short
// way must take for a value whatever the field rule does, so that a rule
// that comes to read a new byte, or a new start, fails here rather than
// leave such texts unquoted.
TEST(ReadsAsValue, ValuesOneByteAway) {
    const std::vector<std::string> values = {
        "0",          "-12",          "+3.25",         "1,5",         ".5",          "5.",          "1e5",
        "1E-5",       "2.5d3",        "1D+05",         "inf",         "-Infinity",   "NaN",         "nan(12ab_)",
        "2i",         "1+2j",         "-1.5e3-2.5I",   "infinity",    "2020-01-01",  "2020-01-01T12:00",
        "1999-12-31 23:59:59.125",    "2020-01-01T12:00:00Z",        "2020-06-30T08:00+05:30",
        "2020-06-30 08:00-0800",      "NA",           "N/A",          "#N/A",        "null",        "\v7"};
    const tarnsplit::write::ReadsAsValue readsAsValue("NaN");
    std::size_t values_seen = 0;
    auto agree = [&](const std::string& text) {
        const bool value = readsAsValue.byFieldRule(text.data(), text.size());
        values_seen += value;
        ASSERT_EQ(readsAsValue(text.data(), text.size()), value) << "text \"" << text << "\"";
    };
    for (const std::string& v : values) {
        agree(v);
        for (std::size_t at = 0; at <= v.size(); ++at) {
            if (at < v.size()) agree(v.substr(0, at) + v.substr(at + 1));
            for (int b = 1; b < 256; ++b) {
                const char c = static_cast<char>(b);
                agree(v.substr(0, at) + c + v.substr(at));
                if (at < v.size()) agree(v.substr(0, at) + c + v.substr(at + 1));
            }
        }
    }
    EXPECT_GT(values_seen, 1000u);  // the mutations reach values, not only texts
}

// A text far longer than a piece's buffer: a buffer of its own, the same
// bytes for any pieces and threads.
TEST(WriteTable, LongTexts) {
    const std::uint64_t rows = 40;
    std::vector<double> values(rows * 2, 0.5);
    const std::string longText(100000, '"');
    std::vector<std::vector<tarnsplit::write::Text>> texts(2);
    texts[1].resize(rows);
    for (std::uint64_t r = 0; r < rows; r += 3) texts[1][r] = {longText.data(), longText.size()};
    Matrix m = matrixOf(values, rows, 2, ElementType::Double);
    m.texts = &texts;
    const std::string whole = written(m);
    EXPECT_EQ(whole.size(), 26 * std::string("0.5,0.5\n").size() + 14 * (4 + 2 * longText.size() + 2 + 1));
    for (unsigned threads : {1u, 4u})
        for (std::size_t piece : {1u, 50u}) EXPECT_EQ(written(m, WriteOptions(), threads, piece), whole);
}

// Pieces of a few elements, ending anywhere in a row, on many threads:
// the same bytes as one piece on one thread. A missing text longer than
// any number makes pieces smaller still.
TEST(WriteTable, SameBytesForAnyPiecesAndThreads) {
    std::mt19937_64 random(7);
    const std::uint64_t rows = 513, cols = 7;
    std::vector<double> values(rows * cols);
    for (double& v : values) {
        const std::uint64_t bits = random();
        std::memcpy(&v, &bits, sizeof v);
        if (random() % 4 == 0) v = static_cast<double>(random() % 1000);
    }
    const Matrix m = matrixOf(values, rows, cols, ElementType::Double);
    for (const WriteOptions& options : {with(','), with(' ', "a-missing-text-longer-than-any-number", "\r\n")}) {
        const std::string whole = written(m, options);
        for (unsigned threads : {1u, 2u, 3u, 8u}) {
            for (std::size_t piece : {1u, 60u, 1000u}) EXPECT_EQ(written(m, options, threads, piece), whole);
        }
    }
}

// A failing output stops the job: no piece is handed to it after it failed.
TEST(WriteTable, StopsWhenTheOutputFails) {
    const std::vector<double> values(20000, 1.5);
    for (unsigned threads : {1u, 4u}) {
        TextOutput out(1000);
        tarnsplit::write::Sizes sizes;
        sizes.piece = 100;
        EXPECT_EQ(tarnsplit::write::writeTable(matrixOf(values, 10000, 2, ElementType::Double), WriteOptions(), out,
                                               threads, nullptr, sizes),
                  Status::WriteError);
        EXPECT_TRUE(out.failed);
    }
}

TEST(WriteTable, Interrupted) {
    const std::vector<double> values(20000, 1.5);
    for (unsigned threads : {1u, 4u}) {
        TextOutput out;
        StopAfter interrupt(3);
        tarnsplit::write::Sizes sizes;
        sizes.piece = 100;
        EXPECT_EQ(tarnsplit::write::writeTable(matrixOf(values, 10000, 2, ElementType::Double), WriteOptions(), out,
                                               threads, &interrupt, sizes),
                  Status::Interrupted);
        EXPECT_LT(out.text.size(), 20000u * 4);
    }
}

TEST(WriteOptions, Problems) {
    const struct {
        WriteOptions options;
        const char* problem;  // a word of it; nullptr: none
    } cases[] = {
        {with(','), nullptr},
        {with('\t'), nullptr},
        {with(' '), nullptr},
        {with(';', "", "\r\n", ','), nullptr},
        {with('.'), "Delimiter"},
        {with('-'), "Delimiter"},
        {with('e'), "Delimiter"},
        {with('7'), "Delimiter"},
        {with('"'), "Delimiter"},
        {with('\n'), "Delimiter"},
        {with(',', "NaN", "\n", ','), "Delimiter"},
        {with(',', "a,b"), "MissingText"},
        {with(',', "\"NA\""), "MissingText"},
        {with(' ', ""), "MissingText"},
        {with(',', "NaN", "\r"), "LineEnd"},
    };
    for (const auto& c : cases) {
        const char* problem = tarnsplit::write::optionsProblem(c.options);
        if (!c.problem) EXPECT_EQ(problem, nullptr) << problem;
        else EXPECT_NE(problem ? std::strstr(problem, c.problem) : nullptr, nullptr) << c.problem;
    }
    WriteOptions digits;
    digits.number.precision = 18;
    EXPECT_NE(tarnsplit::write::optionsProblem(digits), nullptr);
}

TEST(WriteOptions, HeaderLines) {
    const struct {
        std::vector<std::string> names;
        char delimiter;
        const char* line;
    } cases[] = {
        {{"x", "y z", ""}, ',', "x,\"y z\",\"\"\n"},
        {{"2019", "-1.5e3", "NA", "nan", "N/A2"}, ',', "\"2019\",\"-1.5e3\",\"NA\",\"nan\",N/A2\n"},
        {{"a,b", "say \"hi\"", "two\nlines"}, ',', "\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\"\n"},
        {{" padded", "#id", "%x", "a#b"}, ',', "\" padded\",\"#id\",\"%x\",a#b\n"},
        {{"y z", "", "t\tu"}, ' ', "\"y z\" \"\" \"t\tu\"\n"},
        {{"a;b", "c,d"}, ';', "\"a;b\";\"c,d\"\n"},
        {{"1d5", "2i", "1+2j", "2020-01-01", "i", "NaN"}, ',', "\"1d5\",\"2i\",\"1+2j\",\"2020-01-01\",i,\"NaN\"\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(tarnsplit::write::headerLine(c.names, with(c.delimiter)), c.line);
}

}  // namespace
