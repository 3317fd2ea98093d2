// Rows appended to a file take its delimiter, decimal mark and line end
// where the caller gives none; what the caller gives stands.
#include "append_style.h"
#include "table_of.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One file, what the caller gives, and the style expected after takeFileStyle. A given character
// counts only where its flag is set, so the 0 in the other cases is never read.
struct StyleCase {
    const char* what;
    std::string file;
    tarnsplit::write::StyleGiven given;
    char givenDelimiter, givenDecimal;  // as given (with given's flags), else the writer's defaults
    char delimiter, decimal;
    const char* lineEnd;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by it, instead of
// dumping the struct's bytes.
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.what; }

class AppendStyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(AppendStyleTest, TakesTheFilesOwn) {
    const StyleCase& c = GetParam();
    tarnsplit::write::WriteOptions options;
    if (c.given.delimiter) options.delimiter = c.givenDelimiter;
    if (c.given.decimal) options.number.decimal = c.givenDecimal;
    // CR LF differs from the default and from the file's own LF in that case, so an overwritten
    // line end shows.
    if (c.given.lineEnd) options.lineEnd = "\r\n";
    MemorySource file(c.file);
    EXPECT_EQ(tarnsplit::write::takeFileStyle(file, c.given, options), nullptr);
    EXPECT_EQ(options.delimiter, c.delimiter);
    EXPECT_EQ(options.number.decimal, c.decimal);
    EXPECT_EQ(options.lineEnd, c.lineEnd);
}

// Flags in order: delimiter, decimal mark, line end.
const tarnsplit::write::StyleGiven kNone{};
const tarnsplit::write::StyleGiven kDelimiter{true, false, false};
const tarnsplit::write::StyleGiven kLineEnd{false, false, true};

// In "1,5;2" the semicolon separates, which leaves the comma as decimal mark; in "1,5" with the
// comma given as delimiter, the mark stays a point.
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
        StyleCase{"a comma given where the file has decimal commas: its marks found with it",
                  "1,5\n2,5\n", kDelimiter, ',', 0, ',', '.', "\n"},
        StyleCase{"a line end given stands", "a;b\n1;2\n", kLineEnd, 0, 0, ';', '.', "\r\n"}));

// Files that rows written as they are would damage, or that would read
// otherwise after them: refused, the options left as they were.
TEST(AppendStyle, RefusesWhatAppendedRowsWouldDamage) {
    // The UTF-16 texts pass their length, 10 and 8 bytes, since a std::string built from the
    // literal alone would end at its first NUL. "\xFF\xFE" stands apart because the a after it
    // would be taken as one more hex digit of the escape.
    const struct {
        std::string file;
        tarnsplit::write::StyleGiven given;
        const char* missing;
        const char* why;
    } cases[] = {
        {std::string("\xFF\xFE" "a\0,\0b\0\n\0", 10), kNone, "NaN", "UTF-16"},
        {std::string("a\0\0\0\n\0\0\0", 8), kNone, "NaN", "UTF-16"},
        {"a     b     c\n1           3\n4     5     6\n", kNone, "NaN", "aligned by blanks"},
        {"a b c\n1 2 3\n", kNone, "", "MissingText"},
    };
    for (const auto& c : cases) {
        tarnsplit::write::WriteOptions options;
        options.missing = c.missing;
        MemorySource file(c.file);
        const char* why = tarnsplit::write::takeFileStyle(file, c.given, options);
        // Asserted, not expected: the next line builds a std::string from why, which must not be
        // null.
        ASSERT_NE(why, nullptr) << c.file;
        EXPECT_NE(std::string(why).find(c.why), std::string::npos) << why;
        EXPECT_EQ(options.delimiter, ',');
    }
    // A delimiter given appends to an aligned file all the same.
    tarnsplit::write::WriteOptions options;
    options.delimiter = ' ';
    // Index 2 is the aligned file refused above; a case inserted before it would change what is
    // tested here.
    MemorySource aligned(cases[2].file);
    EXPECT_EQ(tarnsplit::write::takeFileStyle(aligned, kDelimiter, options), nullptr);
}

}  // namespace
