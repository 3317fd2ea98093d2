// Finding how a table is written (detect.h): small files and the options
// each must give, given options left alone, and a sample that misleads at
// the file's start but not later.
#include "detect.h"
#include "table_of.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using tarnsplit::table::Given;
using tarnsplit::table::kWhitespace;
using tarnsplit::table::Options;
using tarnsplit::table::Status;

namespace {

// An aggregate whose trailing members have defaults, so that most rows can stop after headerLines.
// A row that sets a later member must spell out those before it, which is why many end in "false,
// false, 2".
struct DetectCase {
    // Shown by the test runner in place of the row's bytes, through the operator below.
    const char* what;
    std::string bytes;
    char delimiter;
    char decimal;
    std::string comment;
    // Counts lines, not records: a quoted name that runs over a line break makes a header of 2.
    // Title, blank and comment lines above the names are included, so two '%' lines and a names
    // line give 3. Comment lines directly above data give 0, since the comment option already
    // skips them, and a "sep=" line is never counted.
    std::uint64_t headerLines;
    bool dates = false;  // read as datenums
    bool trim = false;   // numbers trimmed of text around them
    std::int64_t unitsLine = -1;  // the units' line found; -1: not asked
    std::uint64_t namesLine = 0;  // the names' line given; 0: none
    // Compared in every row, so a row that leaves it out demands that no thousands separator is
    // found.
    char thousands = '\0';
};

// Google Test prints a parameter with this operator when it finds one. It must stay in the
// namespace of DetectCase to be found by argument-dependent lookup; without it failures would show
// the object's raw bytes.
std::ostream& operator<<(std::ostream& out, const DetectCase& c) { return out << c.what; }

// A name starting with "..." varies the row above it, so the order matters to a reader. Three
// digits after a comma prove nothing: 1,234 and 15,678 leave the decimal mark a point. 0,5 can't
// be a group, and so settles 1,234 beside it as well. 1.234,5 yields a decimal comma with points
// as thousands separators, until a 3.14 elsewhere shows the point to be a decimal mark.
const DetectCase kCases[] = {
    {"commas and a header", "x,y\n1,2\n3,4\n", ',', '.', "", 1},
    {"tabs, no header", "1\t2.5\n3\t4\n", '\t', '.', "", 0},
    {"';' and decimal commas, a header", "t;v\r\n1;-47,6204\r\n2;0,5\r\n", ';', ',', "", 1},
    {"columns aligned by spaces", "   x     y\n 1.5   2.0\n-3.0  40.0\n", kWhitespace, '.', "", 1},
    {"bars", "a|b|c\n1|2|3\n", '|', '.', "", 1},
    {"sep= and a header", "sep=;\nx;y\n1;2\n", ';', '.', "", 1},
    {"sep= alone", "sep=;\r\n1;2\r\n", ';', '.', "", 0},
    {"sep= and units", "sep=;\nx;y\nm;s\n1;2\n", ';', '.', "", 2, false, false, 2},
    {"comment lines, then spaces (save -text)", "# name: B\n# type: matrix\n 1 2\n 3 4\n", kWhitespace, '.', "#", 0},
    {"'%' comments, then a header", "% made by hand\n%\nx,y\n1,2\n", ',', '.', "%", 3},
    {"one column", "1\n2\n3\n", ',', '.', "", 0},
    {"one column with a name", "x\n1\n2\n", ',', '.', "", 1},
    {"all text: no header", "a,b\nc,d\n", ',', '.', "", 0},
    {"quoted delimiters do not split", "\"a;b\",1\n\"c;d\",2\n\"e;f\",3\n", ',', '.', "", 0},
    {"a name above numbers, beside a text column", "name,val\nA,1\nB,2\n", ',', '.', "", 1},
    {"missing values below the names", "x,y\nNA,1\n2,NA\n", ',', '.', "", 1},
    {"numbers first: no header", "1,2\nx,y\n", ',', '.', "", 0},
    {"lone CR line ends", "x;y\r1,5;2\r3;4,25\r", ';', ',', "", 1},
    {"points and commas: the point", "1;2\n3.5;4,5\n", ';', '.', "", 0},
    {"numbers decide between equally consistent splits", "1,2;3,4\n5,6;7,8\n", ';', ',', "", 0},
    {"then the first in order", "a,b c\nd,e f\n", ',', '.', "", 0},
    {"an empty file", "", ',', '.', "", 0},
    {"a missing text is no comment line", "#N/A,1\n2,3\n", ',', '.', "", 0},
    {"... but a comment above it is", "# exported\nx,y\n1,2\n#N/A,3\n", ',', '.', "#", 2},
    {"commas that may group thousands: no decimal comma", "id\tpop\n1\t1,234\n2\t15,678\n3\t950\n", '\t', '.', "", 1},
    {"... one beyond doubt decides", "x\ty\n1,234\t0,5\n", '\t', ',', "", 1},
    {"points grouping thousands before a decimal comma", "Datum;Wert\n01.02.2020;1.234,5\n02.02.2020;2.345,75\n3.2.2020;7\n",
     ';', ',', "", 1, false, false, -1, 0, '.'},
    {"... not where a point is a decimal mark elsewhere", "a;b\n1.234,5;3.14\n", ';', '.', "", 1},
    {"... nor with the comma as delimiter", "a,b\n1.234,5\n", ',', '.', "", 1},
    {"a first record with a number is data", "-,2\n3,4\n5,6\n", ',', '.', "", 0},
    {"... so is one of years", "id,2019,2020\na,1,2\n", ',', '.', "", 0},
    {"a word above numbers names a number like its column", "district,2021\n1,5230\n2,6120\n", ',', '.', "", 1},
    {"... but not where numbers outnumber the words", "n.a.,5,6\n3,4,5\n6,7,8\n", ',', '.', "", 0},
    {"... nor above a column of texts", "district,2021\nNorth,5\nSouth,7\n", ',', '.', "", 0},
    {"quoted numbers above plain ones are names", "\"2019\",\"2020\"\n1,2\n", ',', '.', "", 1},
    {"quoted numbers above quoted ones are data", "\"1\",\"2\"\n\"3\",\"4\"\n", ',', '.', "", 0},
    {"a file of a header alone", "a,b,c\n", ',', '.', "", 1},
    {"aligned columns with an empty cell", "a  b  c\n1  2  3\n4     6\n", kWhitespace, '.', "", 1},
    {"names above numbers and one mark for missing values", "x,y\n-,1\n2,-\n-,3\n", ',', '.', "", 1},
    {"... but not two marks", "x\n-\n.\n1\n", ',', '.', "", 0},
    {"... and the mark is no name", "-,-\n1,2\n-,3\n", ',', '.', "", 0},
    {"a header name over two lines", "id,\"Temp\n(C)\"\n1,2\n", ',', '.', "", 2},
    {"a title block above the header", "Station data, March\n\nexported by hand\nx,y,z\n1,2,3\n4,5,6\n", ',', '.', "", 4},
    {"... padded with delimiters, as spreadsheets save it", "Report,,\nx,y,z\n1,2,3\n", ',', '.', "", 2},
    {"... not a header one name short of every record", "x,y\nr1,1,2\nr2,3,4\n", ',', '.', "", 1},
    {"... nor a short record with a number", "run,5\nx,y,z\n1,2,3\n", ',', '.', "", 0},
    {"... a census export: a header short of the data, which end with the delimiter",
     "Bureau\n\n\"2011 Census, Work\"\nFilters:\n\"Sum\",\"Persons, Work\"\n\n\"Area\",\"Zone\",\n"
     "\"Goulburn\",\"110018063\",3499,\n,\"110018064\",812,\n,\"110018065\",2158,\n,\"110019999\",402,\n",
     ',', '.', "", 7},
    {"date-times alone are one column, not split at their blank", "when\n2020-01-01 10:00\n2020-01-02 11:30:15\n", ',',
     '.', "", 1, true},
    {"a first record with a date is data", "2020-01-01,x\n2020-01-02,5\n", ',', '.', "", 0, true},
    {"... where dates are text too", "2020-01-01,x\n2020-01-02,5\n", ',', '.', "", 0},
    {"dates as names above numbers", "site,2020-01-01,2020-01-02\nA,1,2\nB,3,4\n", ',', '.', "", 1, true},
    {"date-times read as text are one column too", "when\n2020-01-01 12:00\n2020-01-02 13:30\n", ',', '.', "", 1},
    {"comment lines under the header do not vote", "id,value\n# source: station 4\n# units: mm\n1,2.5\n2,3.5\n",
     ',', '.', "#", 1},
    {"... but a text column of '#' values is no comment", "tag,n\nred,1\n#blue,2\n#green,3\n", ',', '.', "", 1},
    {"... nor one column of them (of texts alone: no header)", "color\n#FF0000\n#00FF00\n", ',', '.', "", 0},
    {"... even from the first line", "#FF0000\n#00FF00\n", ',', '.', "", 0},
    {"... where a note of words in one column is", "x\n1\n# note here\n3\n", ',', '.', "#", 1},
    {"tabs, some lines ending with one, an empty field among them",
     "a\tb\tc\n1\t2\t3\n4\t\t6\t\n7\t8\t9\t\n10\t11\t12\t\n", '\t', '.', "", 1},
    {"one column, a few numbers grouped by commas: not split", "amount\n12\n1,234\n56\n2,345\n7\n", ';', '.', "", 0},
    {"tabs between fields that hold commas", "p1.jpg\tp1.jpg\t51,47,45\t87,88,86\np2.jpg\tp2.jpg\t1,2,3\t4,5,6\n",
     '\t', '.', "", 0},
    {"a record of missing marks is no header", "NA,abc,--5\n", ',', '.', "", 0},
    {"... nor one with a missing mark", "NA,y\n1,2\n3,4\n", ',', '.', "", 0},
    {"... but a quoted one is a name", "\"NA\",y\n1,2\n3,4\n", ',', '.', "", 1},
    {"a units row under the names", "Time,Temp,Pressure\ns,degC,kPa\n0,21.5,101.3\n10,22.1,101.2\n", ',', '.', "", 2,
     false, false, 2},
    {"... but not one wider than the names", "time,temp\ns,degC,kPa\n0,21.5,101.3\n10,22.1,101.2\n", ',', '.', "", 2,
     false, false, 0},
    {"... units alike in some columns", "t,x,y,z\ns,m,m,m\n0,1.5,2.5,3.5\n1,1.6,2.6,3.6\n", ',', '.', "", 2, false, false,
     2},
    {"... but not a data row whose text stands above texts", "name,value\nfoo,<0.5\nbar,2\nbaz,3\n", ',', '.', "", 1,
     false, false, 0},
    {"... nor one of a repeated note alone", "x,y\nn.d.,n.d.\n1,2\n3,4\n", ',', '.', "", 1, false, false, 0},
    {"... found under the names' line given", "a,b\nx,y\nm,s\n1,2\n", ',', '.', "", 3, false, false, 3, 2},
    {"... but not data under the names' line given", "x,y\nm,s\n1,2\n3,4\n", ',', '.', "", 2, false, false, 0, 2},
    {"... nor under a title", "! about the table\na,\"b, c\",d\n1,2,3\n4,5,6\n", ',', '.', "", 2, false, false, 0},
    {"numbers trimmed below the names", "item,price\napple,$1.50\npear,$2.25\n", ',', '.', "", 1, false, true, 0},
    {"... with a decimal comma", "a;b\nx;12,5%\ny;7%\n", ';', ',', "", 1, false, true},
    {"... names with digits that count up stay names", "id,x1,x2,x3\na,$1,$2,$5\nb,$3,$4,$6\n", ',', '.', "", 1,
     false, true},
    {"... and trimmed numbers alone are data", "$1,$2\n$3,$4\n", ',', '.', "", 0, false, true},
    {"... names with digits are words", "SD1,ST1\n12,13\n14,15\n", ',', '.', "", 1, false, true},
    {"... and so is a title's line", "2011 Census - employed persons\n\nplace,n\nA,$12\nB,$13\nC,$14\n", ',', '.', "",
     3, false, true},
    {"... but not a number with a unit", "item,weight\napple,12 kg\npear,13 kg\n", ',', '.', "", 1, false, true},
    {"a title block above a blank line", "Export date: 2024-01-05\nStation,42\n\nTime,Temp\n0,21.5\n10,22.1\n", ',', '.',
     "", 4, false, false, 0},
    {"... of one line with a number, above a short table", "Station,42\n\nTime,Temp\n0,21.5\n10,22.1\n", ',', '.', "",
     3, false, false, 0},
    {"... of one line of words", "Station,North\n\nTime,Temp\n0,21.5\n10,22.1\n", ',', '.', "", 3, false, false, 0},
    {"... above names and units", "Station,42\n\nTime,Temp\ns,degC\n0,21.5\n10,22.1\n", ',', '.', "", 4, false, false,
     4},
    {"... with no names below it", "Export date: 2024-01-05\nStation,42\n\n0,21.5\n10,22.1\n", ',', '.', "", 2},
    {"... a blank line between names and data", "x,y\n\n1,2\n3,4\n", ',', '.', "", 1},
    {"... a ragged table with an early blank line keeps its rows", "1,2\n\n3,4,5\n6,7,8\n", ',', '.', "", 0},
    {"numbers as names, unlike their column", "wavelength,400,410,420\n1,0.5,0.6,0.7\n2,0.4,0.5,0.9\n", ',', '.', "", 1},
    {"... counting up as no record does", "team,0,1,2\nA,3,1,0\nB,2,2,5\n", ',', '.', "", 1},
    {"... but not numbers like their column", "x,12,30\n1,15,40\n2,17,20\n", ',', '.', "", 0},
    {"... nor a record without a text", "400,410\n0.5,0.6\n", ',', '.', "", 0},
};

// Runs detection over bytes in memory. The options go in by value and come back with the findings
// filled in, so the caller's own stay unchanged. Given marks which of them are the caller's
// decision and not a default to be replaced. A bad status is reported without stopping the test,
// because ASSERT can't be used in a function that returns a value.
Options detected(const std::string& bytes, const Given& given = {}, Options options = {}) {
    MemorySource source(bytes);
    int error = 0;
    EXPECT_EQ(tarnsplit::table::detectOptions(source, given, options, error), Status::Ok);
    return options;
}

// Adds nothing to the base; it only ties the parameter type to a suite name.
class DetectTest : public testing::TestWithParam<DetectCase> {};

TEST_P(DetectTest, FindsTheOptions) {
    const DetectCase& c = GetParam();
    Options asked;
    // Dates and trimming are set without a mark in Given: they say how fields are to be read, and
    // change what counts as a number. With dates on, "2020-01-01" in a first record can make it
    // data.
    if (c.dates) asked.dates = Options::Dates::Datenum;
    asked.trimNonNumeric = c.trim;
    Given given;
    // Line numbers start at 1, so 0 is free to mean that no names' line was given.
    given.namesLine = c.namesLine != 0;
    asked.namesLine = c.namesLine;
    const Options o = detected(c.bytes, given, asked);
    // Must come before the cast: -1 as an unsigned number would be a huge line number that no
    // result could match.
    if (c.unitsLine >= 0) {
        EXPECT_EQ(o.unitsLine, static_cast<std::uint64_t>(c.unitsLine));
    }
    EXPECT_EQ(o.delimiter, c.delimiter);
    EXPECT_EQ(o.decimal, c.decimal);
    EXPECT_EQ(o.comment, c.comment);
    EXPECT_EQ(o.headerLines, c.headerLines);
    EXPECT_EQ(o.thousands, c.thousands);
}

// Tests get the row's index as their name's suffix, so a row inserted in the middle renumbers
// those after it. A filter that names a single case by number must then be adjusted.
INSTANTIATE_TEST_SUITE_P(Files, DetectTest, testing::ValuesIn(kCases));

// Given options stay as given, and the rest is found with them.
TEST(Detect, GivenOptionsStay) {
    Options mine;
    mine.delimiter = ';';
    // Zero could also be a mere default, and only the flag in Given makes it binding. Without it
    // the words "x,y" above numbers would be a candidate for a header. The decimal mark is left
    // open, and with ';' as the delimiter the field 1,5 shows a comma.
    mine.headerLines = 0;
    Given given;
    given.delimiter = true;
    given.headerLines = true;
    const Options o = detected("x,y\n1,5;2\n", given, mine);
    EXPECT_EQ(o.delimiter, ';');
    EXPECT_EQ(o.headerLines, 0u);
    EXPECT_EQ(o.decimal, ',');
}

// Columns aligned by spaces are read by their positions where a cell is
// empty or a text holds blanks, and by runs of blanks where they line up
// by chance or every line splits the same either way.
TEST(Detect, FixedWidthColumns) {
    const struct {
        const char* bytes;
        // Offsets from 0 at which the columns begin; an empty list means fields are split at runs
        // of blanks. In the first case the row "4     6" has just two runs, which would put the 6
        // in column b, while its offset 6 puts it in c. In the second, the blank inside "John
        // Smith" would make one field too many.
        std::vector<std::uint64_t> starts;
    } cases[] = {
        {"a  b  c\n1  2  3\n4     6\n", {0, 3, 6}},
        {"name           age\nJohn Smith      30\nAlexander Li     4\n", {0, 15}},
        {"   x     y\n 1.5   2.0\n-3.0  40.0\n", {}},                  // every line splits the same
        {"x y z\n1 2 3\n100 2\n", {}},                                 // ragged: no columns line up
        {"a      b\n1,5 2  3\n", {}},                                   // numbers in one column
        {"name       age\n\"J S\"      30\n\"Al\"       4\n", {}},          // quotes
    };
    for (const auto& c : cases) EXPECT_EQ(detected(c.bytes).fixedStarts, c.starts) << c.bytes;
}

// A thousands separator or a decimal mark is never the delimiter found.
TEST(Detect, MarksAreNoDelimiter) {
    Options mine;
    // With ',' grouping thousands, 1,234.5 is a single number. Taking the comma as the delimiter
    // as well would tear it into 1 and 234.5.
    mine.thousands = ',';
    Given given;
    const Options o = detected("v\n1,234.5\n2,345.25\n", given, mine);
    EXPECT_NE(o.delimiter, ',');
    EXPECT_EQ(o.headerLines, 1u);
    Options bad;
    bad.thousands = ',';
    // Only the thousands separator was set, so it collides with the default delimiter, also a
    // comma. Detection can move the delimiter away from it, but options used as they stand have to
    // be refused.
    EXPECT_FALSE(tarnsplit::table::optionsValid(bad));  // a given one is refused
    // A thousands separator of ' ' leaves the decimal mark to the fields.
    Options spaced;
    spaced.thousands = ' ';
    // The second text holds the separator and the first doesn't; both must give the comma. 3,25
    // has two digits after it, too few for a group of thousands.
    for (const char* bytes : {"a;b\n1,5;2\n3,25;4\n", "a;b\n1 234,5;2\n3,25;4\n"})
        EXPECT_EQ(detected(bytes, given, spaced).decimal, ',') << bytes;
    // The same table with points, to show that the result follows the fields and is not a comma
    // whenever the separator is a blank.
    EXPECT_EQ(detected("a;b\n1 234.5;2\n3.25;4\n", given, spaced).decimal, '.');
}

// Names holding single blanks in a table aligned by spaces: runs of two or
// more blanks separate them, and the columns are read by position.
TEST(Detect, AlignedNamesWithBlanks) {
    // The first table is aligned to the left, the second to the right with blanks before the first
    // name, so there a name and the numbers below it start at different offsets.
    for (const char* bytes : {"Time   Temp C   Pressure kPa\n0      21.5     101.3\n10     22.1     101.2\n",
                              "  Time   Temp C   Pressure kPa\n     0     21.5          101.3\n    10     22.1          101.2\n"}) {
        const Options o = detected(bytes);
        EXPECT_EQ(o.delimiter, kWhitespace) << bytes;
        // The names line has five words but three columns. Splitting at each blank would give
        // five, so a count of 3 shows that single blanks were kept inside the names.
        EXPECT_EQ(o.fixedStarts.size(), 3u) << bytes;
        EXPECT_EQ(o.headerLines, 1u) << bytes;
        // Reads the table with the options just found, since starts that are right in number could
        // still cut through a name or a value.
        const TableResult t = tableOf(bytes, o);
        ASSERT_EQ(t.status, Status::Ok);
        EXPECT_EQ(t.names, (std::vector<std::string>{"Time", "Temp C", "Pressure kPa"})) << bytes;
        EXPECT_EQ(t.values, (std::vector<double>{0, 21.5, 101.3, 10, 22.1, 101.2})) << bytes;
    }
    // Lines that stop lining up further down: read by runs of blanks, the
    // names still split at the wider gaps where they name every field.
    const std::string ragged = "Time   Temp C   Pressure kPa\n0      21.5     101.3\n10     22.1     101.2\n100000 22.3  101.0\n";
    // Set by hand, without detection, so that the splitting of names is also tested with nothing
    // but whitespace as the delimiter and one header line.
    Options blanks;
    blanks.headerLines = 1;
    blanks.delimiter = kWhitespace;
    for (Options o : {detected(ragged), blanks}) {
        // Dropping the positions forces the reading by runs of blanks, whatever detection chose.
        // The loop variable is a copy, so this doesn't touch blanks, which is used again after the
        // loop.
        o.fixedStarts.clear();
        const TableResult t = tableOf(ragged, o);
        ASSERT_EQ(t.status, Status::Ok);
        EXPECT_EQ(t.names, (std::vector<std::string>{"Time", "Temp C", "Pressure kPa"}));
        EXPECT_EQ(t.cols, 3u);
    }
    // ... but not where the wider gaps do not name every field.
    const TableResult t = tableOf("a b  c d\n1 2 3 4\n", blanks);
    // The one wide gap would give two names, "a b" and "c d", for four fields. As that leaves
    // fields unnamed, the line is split at every blank instead.
    EXPECT_EQ(t.names, (std::vector<std::string>{"a", "b", "c", "d"}));
}

// A decimal comma given alone: the delimiter is found among the others
// (the default comma would be refused), for one column too.
TEST(Detect, DecimalCommaGivenAlone) {
    Options mine;
    mine.decimal = ',';
    Given given;
    // Only the decimal mark is marked as given. The delimiter still holds its default, the comma,
    // which detection must replace because it now clashes with the mark.
    given.decimal = true;
    // The first element names its type so that the others can be plain braces. The last text has a
    // single column and so no delimiter to find; ';' is expected there, as the comma is taken.
    for (const auto& [bytes, delimiter] : {std::pair<std::string, char>{"x;y\n1,5;2,25\n", ';'},
                                           {"x\ty\n1,5\t2,25\n", '\t'},
                                           {"1,5\n2,25\n", ';'}}) {
        const Options o = detected(bytes, given, mine);
        EXPECT_EQ(o.delimiter, delimiter) << bytes;
        EXPECT_EQ(o.decimal, ',');
        // Finding the right delimiter is not enough: the combined options must pass the check that
        // refuses a comma in both roles.
        EXPECT_TRUE(tarnsplit::table::optionsValid(o));
    }
}

// Decimal commas that only the middle of a large file shows, and a header
// that only the rows there confirm: the sample spans the file.
TEST(Detect, SamplesTheWholeFile) {
    // Some 40,000 rows without a decimal comma come first, filling half of the 400,000 bytes. A
    // sample from the start alone would see whole numbers and keep the point as the decimal mark.
    std::string bytes = "id;value\n";
    while (bytes.size() < 200000) bytes += "7;12\n";
    while (bytes.size() < 400000) bytes += "8;-3,25\n";
    const Options o = detected(bytes);
    EXPECT_EQ(o.delimiter, ';');
    EXPECT_EQ(o.decimal, ',');
    EXPECT_EQ(o.headerLines, 1u);
    const TableResult t = tableOf(bytes, o);
    ASSERT_EQ(t.status, Status::Ok);
    // Values are stored row by row, so the last one is the second field of the last row. It is
    // -3.25 only if the comma found by detection was used to read it.
    EXPECT_EQ(t.values.back(), -3.25);
    EXPECT_EQ(t.names, (std::vector<std::string>{"id", "value"}));
}

}  // namespace
