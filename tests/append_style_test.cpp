// Rows appended to a file take its delimiter, decimal mark and line end
// where the caller gives none; what the caller gives stands.
#include "append_style.h"
#include "table_of.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct StyleCase {
    const char* what;
    std::string file;
    tarnsplit::write::StyleGiven given;
    char givenDelimiter, givenDecimal;  // as given (with given's flags), else the writer's defaults
    char delimiter, decimal;
    const char* lineEnd;
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.what; }

class AppendStyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(AppendStyleTest, TakesTheFilesOwn) {
    const StyleCase& c = GetParam();
    tarnsplit::write::WriteOptions options;
    if (c.given.delimiter) options.delimiter = c.givenDelimiter;
    if (c.given.decimal) options.number.decimal = c.givenDecimal;
    if (c.given.lineEnd) options.lineEnd = "\r\n";
    MemorySource file(c.file);
    tarnsplit::write::takeFileStyle(file, c.given, options);
    EXPECT_EQ(options.delimiter, c.delimiter);
    EXPECT_EQ(options.number.decimal, c.decimal);
    EXPECT_EQ(options.lineEnd, c.lineEnd);
}

const tarnsplit::write::StyleGiven kNone{};
const tarnsplit::write::StyleGiven kDelimiter{true, false, false};
const tarnsplit::write::StyleGiven kLineEnd{false, false, true};

INSTANTIATE_TEST_SUITE_P(
    Files, AppendStyleTest,
    ::testing::Values(
        StyleCase{"a new or empty file keeps the defaults", "", kNone, 0, 0, ',', '.', "\n"},
        StyleCase{"semicolons", "a;b\n1;2\n", kNone, 0, 0, ';', '.', "\n"},
        StyleCase{"semicolons and decimal commas", "a;b\n1,5;2\n3;4,25\n", kNone, 0, 0, ';', ',', "\n"},
        StyleCase{"tabs and CR LF", "x\ty\r\n1\t2\r\n", kNone, 0, 0, '\t', '.', "\r\n"},
        StyleCase{"runs of blanks as one blank", "x    y\n1    2\n10  20\n", kNone, 0, 0, ' ', '.', "\n"},
        StyleCase{"a sep= line", "sep=|\n1|2\n", kNone, 0, 0, '|', '.', "\n"},
        StyleCase{"one column keeps the comma", "x\n1\n2\n", kNone, 0, 0, ',', '.', "\n"},
        StyleCase{"a line not yet ended", "1;2", kNone, 0, 0, ';', '.', "\n"},
        StyleCase{"a delimiter given stands, the marks found with it", "a;b\n1,5;2\n", kDelimiter, ';', 0, ';', ',', "\n"},
        StyleCase{"a comma given where the file has decimal commas: no change the writer cannot write",
                  "1,5\n2,5\n", kDelimiter, ',', 0, ',', '.', "\n"},
        StyleCase{"a line end given stands", "a;b\n1;2\n", kLineEnd, 0, 0, ';', '.', "\r\n"}));

}  // namespace
