// The table rule, case by case: small files and the matrix (row by row),
// names or error they must give. Each is read with one thread and default
// sizes, and again with every record a chunk of its own, windows of a few
// bytes and four threads; the slow reference must agree with the table too.
#include "field_number.h"
#include "reference_table.h"
#include "stop_after.h"
#include "table_of.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <ostream>

using namespace std::string_literals;
using tarnsplit::table::Options;
using tarnsplit::table::Status;

namespace {

// The same value as N: the two names tell a reader why a cell holds no number, an empty field or
// one that is text. The comparison below takes any NaN for any other, so swapping them fails no
// case; it is the text and date flags that tell such columns apart.
const double E = NAN;  // the default EmptyValue
const double N = NAN;  // no number

// An aggregate, so a case lists its members in this order and may stop after values, the rest then
// taking their defaults. To set a late member, such as text, a case has to spell out those before
// it, which is why many rows carry {}, {} and 0 in the middle.
struct TableCase {
    const char* what;
    std::string bytes;
    // The shape that values fills row after row: with 2 and 2, {1, 2, 3, 4} is 1 2 above 3 4.
    // Short records are padded in values too, so it holds rows * cols numbers.
    std::size_t rows, cols;
    std::vector<double> values;  // row after row
    std::vector<std::string> names = {};
    Options options = {};
    // Lines count from 1, which leaves 0 free for "no such quote". Any other number turns the case
    // into an expected failure, and its rows, cols and values are then not used.
    std::uint64_t quoteLine = 0;  // an unclosed quote, on this line
    // One flag a column, in the order of the columns read. Empty is a shorthand that the test
    // widens to a zero for each column, so a table of plain numbers need not spell it out.
    std::vector<unsigned char> text = {};  // the columns that hold text; none when empty
    std::vector<unsigned char> dates = {};  // the date columns; none when empty
};

// gtest prints a failing case's parameter through this, so the message carries the case's words
// instead of a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const TableCase& c) { return out << c.what; }

// The base of the makers below: each starts from it and changes what its cases are about. The
// third argument fills empty fields, missing texts and the padding of short records: with -1,
// "1,,3" above "4" reads 1 -1 3 and 4 -1 -1.
Options header(std::uint64_t lines, char delimiter = ',', double empty = NAN) {
    Options o;
    o.headerLines = lines;
    o.delimiter = delimiter;
    o.emptyValue = empty;
    return o;
}

// Asks for dates as datenums, a count of days with the time as its fraction: 2020-01-01 is 737791
// and 2020-01-02 12:00 is 737792.5. Without this a date is text.
Options dates(std::uint64_t lines = 0, char delimiter = ',') {
    Options o = header(lines, delimiter);
    o.dates = Options::Dates::Datenum;
    return o;
}

// kWhitespace is a mode more than a character: a run of spaces and tabs splits once, and blanks at
// either end of a record split nothing, so "  1   2\t\t3 " has three fields.
Options whitespace(std::uint64_t lines = 0) { return header(lines, tarnsplit::table::kWhitespace); }

// Each character of more splits by itself, it is no longer delimiter text: several(',', ";|")
// gives three delimiters. One that is a blank, such as a space, then stops being trimmed, and "1,
// 2" has an empty field in the middle.
Options several(char delimiter, const char* more) {
    Options o = header(0, delimiter);
    o.moreDelimiters = more;
    return o;
}

// The delimiter defaults to ';' because a comma inside a number could not also split fields.
Options decimalComma(char delimiter = ';') {
    Options o = header(0, delimiter);
    o.decimal = ',';
    return o;
}

// The comment text may have several characters, and it must match whole: under "//" the line
// "/1,2" is still a record.
Options comments(const char* comment, char delimiter = ',') {
    Options o = header(0, delimiter);
    o.comment = comment;
    return o;
}

// The list replaces the default one, so a case that still wants "NA" names it again. A field that
// matches gives empty, not the NaN of a text, and does not make its column text.
Options missing(std::vector<std::string> texts, double empty) {
    Options o = header(0, ',', empty);
    o.missing = std::move(texts);
    return o;
}

// The delimiter defaults to a tab so that a comma is free to group digits. The groups must be
// right for the field to be a number: "1,234" is 1234, but "12,34" and "1,2345" are text.
Options thousands(char separator, char decimal = '.', char delimiter = '\t') {
    Options o = header(0, delimiter);
    o.thousands = separator;
    o.decimal = decimal;
    return o;
}

// The letters are the whole set, not an addition, so 'e' and 'E' are listed along with the Fortran
// ones.
Options exponents(const char* letters, char delimiter = ',') {
    Options o = header(0, delimiter);
    o.exponents = letters;
    return o;
}

// Takes finished options rather than a delimiter, so the rule can be laid over another maker's, as
// in quotedText(dates()).
Options quotedText(Options o = header(0)) {
    o.quotedText = true;
    return o;
}

// Asks for the one number inside other text: "$1.50" gives 1.5. A minus counts where it stands
// right before the number, so "$-2" is -2, while "-$2" stays text rather than lose its sign.
Options trimmed(char delimiter = ',', char thousands = '\0', char decimal = '.') {
    Options o = header(0, delimiter);
    o.trimNonNumeric = true;
    o.thousands = thousands;
    o.decimal = decimal;
    return o;
}

// The starts are offsets from 0 within a line, and a column runs up to the next start. With {0, 3,
// 6}, "4     6" is 4, an empty cell and 6, where the whitespace mode alone would see two fields.
Options fixedWidth(std::vector<std::uint64_t> starts, std::uint64_t lines = 0) {
    Options o = whitespace(lines);
    o.fixedStarts = std::move(starts);
    return o;
}

// Columns count from 0 and come out in the order given, not the file's: {2, 0} reads "1,2,3" as 3,
// 1.
Options columns(std::vector<std::uint64_t> chosen, std::uint64_t lines = 0) {
    Options o = header(lines);
    o.columns = std::move(chosen);
    return o;
}

// The bound counts from the first record under the header and not from firstRow: with firstRow 1,
// rows 3 reads rows 1 and 2, two in all. A bound of 0 reads nothing, and one past the end changes
// nothing.
Options firstRows(std::uint64_t rows, std::uint64_t lines = 0) {
    Options o = header(lines);
    o.rows = rows;
    return o;
}

// The three rules work apart from each other. With consecutive ones ignored, "1,,2" is two fields,
// but ",,1" still begins with one empty field unless leading ones are ignored as well.
Options rules(char delimiter, Options::Rule consecutive, Options::Rule leading = Options::Rule::Keep,
              Options::Rule emptyLines = Options::Rule::Ignore) {
    Options o = header(0, delimiter);
    o.consecutiveDelimiters = consecutive;
    o.leadingDelimiters = leading;
    o.emptyLines = emptyLines;
    return o;
}

const auto Keep = Options::Rule::Keep;
const auto Ignore = Options::Rule::Ignore;

// Lays the rule over options made elsewhere. A kept empty line becomes a row of the empty value
// and counts towards rows and firstRow: "1\n\n2\n" cut to two rows is 1 and an empty one.
Options emptyRows(Options o) {
    o.emptyLines = Keep;
    return o;
}

// A case whose words begin with "..." goes on from those above it, so keep such groups together
// and in order. Columns are judged whole: one text field flags its column as text, though the
// numbers in it keep their values, as in "3,4 # not one" below "1,2", which gives 2 and NaN with
// the flags {0, 1}. Where a case could pass for the wrong reason, it uses an empty value such as
// -1 or 7, as the default one is a NaN like a text's.
const TableCase kCases[] = {
    {"one row", "1,2.5,-3e2", 1, 3, {1, 2.5, -300}},
    {"the first rows alone: the rest is not read", "1,2\n\n3,4\n5,6,7\n\"never closed", 2, 2, {1, 2, 3, 4},
     {}, firstRows(2)},
    {"... counted below the header, blank lines no rows", "a,b\n\n1,2\r\n3,4\r\n", 1, 2, {1, 2}, {"a", "b"},
     firstRows(1, 1)},
    {"... more than there are", "1,2\n3,4", 2, 2, {1, 2, 3, 4}, {}, firstRows(9)},
    {"... none", "1,2\n3,4\n", 0, 0, {}, {}, firstRows(0)},
    {"... from a first row: those above shape the table, not its kinds", "x,1,2\r\n\r\n3,4\r\n5\r\n6\n", 2, 3,
     {3, 4, E, 5, E, E}, {}, [] { Options o = firstRows(3); o.firstRow = 1; return o; }()},
    {"... from a first row on to the end, after an empty line kept", "1\r\n\r\n2\r\n", 2, 1, {E, 2}, {},
     [] { Options o = emptyRows(header(0)); o.firstRow = 1; return o; }()},
    {"... from a first row past the end", "1,2,\n3", 0, 2, {}, {}, [] { Options o = header(0); o.firstRow = 5; return o; }()},
    {"rows, LF at the end or not", "1,2\n3,4\n", 2, 2, {1, 2, 3, 4}},
    {"no LF after the last", "1,2\n3,4", 2, 2, {1, 2, 3, 4}},
    {"CR LF line ends", "1,2\r\n3,4\r\n", 2, 2, {1, 2, 3, 4}},
    {"a CR at the very end", "1,2\r\n3,4\r", 2, 2, {1, 2, 3, 4}},
    {"a lone CR ends a record", "1\r,2\r3\n", 3, 2, {1, E, E, 2, 3, E}},
    {"CR CR LF: one record, an empty one skipped", "1,2\r\r\n3,4\r\r\n", 2, 2, {1, 2, 3, 4}},
    {"empty records are no rows", "\n\n1,2\n\r\n\n3,4\n\n", 2, 2, {1, 2, 3, 4}},
    {"a record of blanks is no row", "1,2\n  \n\t\r\n3,4", 2, 2, {1, 2, 3, 4}},
    {"empty file", "", 0, 0, {}},
    {"only line ends", "\n\r\n\n", 0, 0, {}},
    {"byte order mark", "\xEF\xBB\xBF" "1,2\n", 1, 2, {1, 2}},
    {"a byte order mark later is text", "1,2\n\xEF\xBB\xBF" "3,4\n", 2, 2, {1, 2, N, 4}, {}, {}, 0, {1, 0}},
    {"blanks at both ends", " 1 ,\t2\t, 3  \n", 1, 3, {1, 2, 3}},
    {"empty fields", "1,,3\n,,\n", 2, 3, {1, E, 3, E, E, E}},
    {"short records padded", "1\n1,2,3\n1,2\n", 3, 3, {1, E, E, 1, 2, 3, 1, 2, E}},
    {"exactly one number, or NaN", "NA,5x,1D+05,1+2i,0x1p3,text,- 5,5 5,.\n", 1, 9, {E, N, N, 1, N, N, N, N, N},
     {}, {}, 0, {0, 1, 1, 0, 1, 1, 1, 1, 1}},
    {"strtod's forms", "inf,-Infinity,nan,+.5,5.,1e-400,1e400,007\n", 1, 8, {INFINITY, -INFINITY, NAN, 0.5, 5, 0, INFINITY, 7}},
    {"white space before the number, as strtod", "\v5,\f6\n", 1, 2, {5, 6}},
    {"NaN payload", "nan(123)\n", 1, 1, {NAN}},
    {"exact doubles", "9007199254740993,0.1,2.2250738585072011e-308,4.9406564584124654e-324\n", 1, 4,
     {9007199254740992.0, 0.1, 2.2250738585072011e-308, 4.9406564584124654e-324}},
    {"quoted numbers", "\"1\",\" 2 \", \"3\" ,\"\"\n", 1, 4, {1, 2, 3, E}},
    {"quoted delimiters and line ends", "\"a,b\",2\n\"x\ny\",4\n", 2, 2, {N, 2, N, 4}, {}, {}, 0, {1, 0}},
    {"doubled quotes stand for one", "\"say \"\"hi\"\"\",7\n", 1, 2, {N, 7}, {}, {}, 0, {1, 0}},
    {"only blanks after the closing quote", "\"5\"x,\"6\"  ,7\n", 1, 3, {N, 6, 7}, {}, {}, 0, {1, 0, 0}},
    {"a quote that is not first is ordinary", "5\"x,a\"b\"c,3\n", 1, 3, {N, N, 3}, {}, {}, 0, {1, 1, 0}},
    {"a quote after blanks opens", "  \"1,5\",2\n", 1, 2, {N, 2}, {}, {}, 0, {1, 0}},
    {"quoted CR LF inside", "\"1\r\n\",2\r\n", 1, 2, {N, 2}, {}, {}, 0, {1, 0}},
    {"header line skipped, names", "a,\"b,c\", d \n1,2,3\n", 1, 3, {1, 2, 3}, {"a", "b,c", "d"}, header(1)},
    {"several header lines", "title\n\"x\",y\r\n1,2\n", 1, 2, {1, 2}, {"x", "y"}, header(2)},
    {"header lines whatever they hold", "\"open\n1,2\n", 1, 2, {1, 2}, {"", "open"}, header(1)},
    {"more header lines than the file: no rows, a column a name", "a,b\n", 0, 2, {}, {"a", "b"}, header(3)},
    {"header after a byte order mark", "\xEF\xBB\xBF" "t\n1\n", 1, 1, {1}, {"t"}, header(1)},
    {"another delimiter", "1;2,5;3\n", 1, 3, {1, N, 3}, {}, header(0, ';'), 0, {0, 1, 0}},
    {"several delimiters, each splits outside quotes", "1;2,3\n\"4;5\",6;7\n", 2, 3, {1, 2, 3, N, 6, 7}, {}, several(';', ","), 0, {1, 0, 0}},
    {"a tab among several delimiters, spaces still blanks", "1 ,\t 2\n", 1, 3, {1, E, 2}, {}, several(',', "\t")},
    {"a space among several delimiters: no blank, each one splits; a tab still a blank",
     "1, 2\t\n\" 3 \",\t4 \t5\n", 2, 3, {1, E, 2, N, 4, 5}, {}, several(',', " "), 0, {1, 0, 0}},
    {"... joined", "1, 2\n  3  ,4\n", 2, 2, {1, 2, 3, 4}, {}, [] {
         // Both ',' and ' ' split here, so "1, 2" has two delimiters in a row and needs them
         // joined to be two fields.
         Options o = several(',', " ");
         o.consecutiveDelimiters = Options::Rule::Ignore;
         // The second record, "  3  ,4", begins with two spaces, which are delimiters now. Joined
         // but not ignored, they would leave an empty field before the 3.
         o.leadingDelimiters = Options::Rule::Ignore;
         return o;
     }()},
    {"several delimiters over a long run of plain fields",
     "1,2;3|4,5;6|7,8;9|10,11;12|13,14;15|16,17;18|19,20;21|22,23;24|25,26;27|28,29;30\n", 1, 30,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}, {}, several(',', ";|")},
    {"tab delimiter, spaces still blanks", "1\t 2 \t\t4\n", 1, 4, {1, 2, E, 4}, {}, header(0, '\t')},
    {"a letter as delimiter", "1e5e2\n", 1, 3, {1, 5, 2}, {}, header(0, 'e')},
    {"a delimiter that a number could hold", "nan(1b2)b5\n", 1, 3, {N, N, 5}, {}, header(0, 'b'), 0, {1, 1, 0}},
    {"a header's open quote takes its line, not the CR", "a,\" b\r\n1,2\n", 1, 2, {1, 2}, {"a", " b"}, header(1)},
    {"EmptyValue", "1,,3\n4\n", 2, 3, {1, -1, 3, 4, -1, -1}, {}, header(0, ',', -1)},
    {"zero bytes", "1,\0,3\n\0\n"s, 2, 3, {1, N, 3, N, E, E}, {}, {}, 0, {1, 1, 0}},
    {"whitespace: runs of blanks, none at the ends", "  1   2\t\t3 \n\t4 5\r\n", 2, 3, {1, 2, 3, 4, 5, E}, {}, whitespace()},
    {"whitespace: quoted blanks, an empty quoted field", "\"a b\" \"\" 3\n", 1, 3, {N, E, 3}, {}, whitespace(), 0, {1, 0, 0}},
    {"whitespace: a header", " x  y\n1 2\n", 1, 2, {1, 2}, {"x", "y"}, whitespace(1)},
    {"decimal comma", "-47,6204;1,5e3;2.5;\"3,25\"\n", 1, 4, {-47.6204, 1500, N, 3.25}, {}, decimalComma(), 0, {0, 0, 1, 0}},
    {"decimal comma, '.' as the delimiter", "1,5.2\n", 1, 2, {1.5, 2}, {}, decimalComma('.')},
    {"decimal comma in whitespace tables", "1,5 2,25\n", 1, 2, {1.5, 2.25}, {}, decimalComma(tarnsplit::table::kWhitespace)},
    {"comment lines anywhere", "# a\n1,2\n  # b,c\n#\n3,4 # not one\n", 2, 2, {1, 2, 3, N}, {}, comments("#"), 0, {0, 1}},
    {"a longer comment text", "//x\n/1,2\n", 1, 2, {N, 2}, {}, comments("//"), 0, {1, 0}},
    {"missing texts", "NA,-999,\" NULL \",x\n", 1, 4, {-1, -1, -1, N}, {}, missing({"NA", "-999", "NULL"}, -1), 0, {0, 0, 0, 1}},
    {"default missing texts", "NA,N/A,n/a,NULL,null,#N/A,na\n", 1, 7, {-1, -1, -1, -1, -1, -1, N}, {}, header(0, ',', -1), 0, {0, 0, 0, 0, 0, 0, 1}},
    {"a delimiter at the end of every record is no column", "1,2,\n3,\n", 2, 2, {1, 2, 3, E}},
    {"... unless the header names it", "a,b,c\n1,2,\n", 1, 3, {1, 2, E}, {"a", "b", "c"}, header(1)},
    {"... nor are several, where no record fills them", "1,2,,\n3,,\n4,5,\n", 3, 2, {1, 2, 3, E, 4, 5}},
    {"... but one is, where a record fills it", "1,2,,\n3,4,5\n", 2, 3, {1, 2, E, 3, 4, 5}},
    {"... and a header that names it", "a,b,c,,\n1,2,,,\n", 1, 3, {1, 2, E}, {"a", "b", "c"}, header(1)},
    {"chosen columns, in their order", "1,2,3\n4,5\n", 2, 2, {3, 1, E, 4}, {}, columns({2, 0})},
    {"a missing text that starts like a comment is no comment", "#N/A,1\n# note\n#N/A\n2,#N/A\n#N/Ax,3\n#N/A", 4, 2,
     {E, 1, E, E, 2, E, E, E}, {}, comments("#")},
    {"... a blank after it, CR LF, at a window's end", "#N/A \t,1\r\n#N/\r\n#\n#N/A", 2, 2, {E, 1, E, E}, {}, comments("#")},
    {"... unless the delimiter splits it: a comment then", "#N/A/1\n2/3\n", 1, 2, {2, 3}, {}, comments("#", '/')},
    {"... under a longer comment text", "//NA,1\n//N\n", 1, 2, {7, 1}, {}, [] {
         // "//NA,1" starts like a comment, but its first field is a whole missing text, so it
         // stays a record. "//N" merely begins like both missing texts and is dropped as a
         // comment.
         Options o = comments("//");
         o.missing = {"//NA", "//N/A"};
         // A 7 shows that the field was matched as missing; a NaN could as well have come from
         // reading it as text.
         o.emptyValue = 7;
         return o;
     }()},
    {"thousands grouped by a comma", "1,234\t-1,234,567.5\t12,34\t1,2345\t,123\t1,234,5\t1234\t\"2,000\"\n", 1, 8,
     {1234, -1234567.5, N, N, N, N, 1234, 2000}, {}, thousands(','), 0, {0, 0, 1, 1, 1, 1, 0, 0}},
    {"thousands by a point, decimal comma", "1.234,5;1.000.000;1,5;1.5\n", 1, 4, {1234.5, 1e6, 1.5, N}, {},
     thousands('.', ',', ';'), 0, {0, 0, 0, 1}},
    {"thousands by a space or an apostrophe", "1 234\t1'234\t1 234e3\n", 1, 3, {1234, N, 1234e3}, {}, thousands(' '), 0,
     {0, 1, 0}},
    // Fortran's exponent letters, where asked for: the exact double of the
    // same text with an 'e'; a letter after an exponent, after no
    // significand's digits or before no exponent's digits is text.
    {"exponents by d and D", "1D+05,3.5d-2,-2d0,.5D3,1.d1, \"7d1\" \n1e5d3,1d,infd2,d5,1d+,1dd1\n", 2, 6,
     {1e5, 3.5e-2, -2, 500, 10, 70, N, N, N, N, N, N}, {}, exponents("eEdD"), 0, {1, 1, 1, 1, 1, 1}},
    {"... only the letters asked for; not by default", "1d2\t1D2\n", 1, 2, {100, N}, {}, exponents("eEd", '\t'), 0,
     {0, 1}},
    {"... with a decimal comma", "1,5d1;2D-1\n", 1, 2, {15, 0.2}, {}, [] {
         // The delimiter is ';' as the comma is the decimal mark: "1,5d1" is 1.5 times ten, 15,
         // and "2D-1" is 0.2.
         Options o = exponents("eEdD", ';');
         o.decimal = ',';
         return o;
     }()},
    {"... strtod's alone by default", "1d2,1e2\n", 1, 2, {N, 100}, {}, header(0), 0, {1, 0}},
    {"... a field of line ends alone is text", "\"\n\r\",1\n", 1, 2, {N, 1}, {}, exponents("eEdD"), 0, {1, 0}},
    // Complex numbers: the real part in the matrix (the imaginary one
    // beside it: TableRule.ComplexNumbers); a bare unit, a unit after no
    // digit, blanks within, a sign doubled are text.
    {"complex numbers", "1+2i,-4.5-0.25j,2i,+2.5I,1e-3-1e+3J,inf+1i\ni,1+i,1 +2i,1+-2i,2.i,1+2ii\n", 2, 6,
     {1, -4.5, 0, 0, 1e-3, INFINITY, N, N, N, N, N, N}, {}, header(0), 0, {1, 1, 1, 1, 1, 1}},
    {"... with Fortran's exponents and a decimal comma", "1,5d1+2D-1i;\"-3-4j\"\n", 1, 2, {15, -3}, {}, [] {
         // Both parts of a complex number follow the same options: in "1,5d1+2D-1i" the real part
         // is 15 and the imaginary one 0.2. The matrix here holds the real parts, 15 and -3.
         Options o = exponents("eEdD", ';');
         o.decimal = ',';
         return o;
     }()},
    // Quoted fields that look like values are text where a field (a number,
    // a date, a text) stands unquoted in the fields read; where none does,
    // quotes change nothing.
    {"quoted values as text", "\"007\",1\n\"NaN\",2\n \"1e5\" ,3\n\"NA\",4\n\"2i\",5\n\"1d5\",6\n\"\",7\n", 7, 2,
     {N, 1, N, 2, N, 3, N, 4, N, 5, N, 6, E, 7}, {}, [] {
         // The second column's bare numbers are what puts the rule in force. Without one unquoted
         // field, the quoted ones of the first column would be read as values.
         Options o = quotedText();
         // Makes "1d5" look like a number. Otherwise it would be text whatever its quotes mean,
         // and would prove nothing here.
         o.exponents = "eEdD";
         return o;
     }(), 0, {1, 0}},
    {"... not asked for", "\"007\",1\n", 1, 2, {7, 1}},
    {"... an unquoted text is a field unquoted too", "\"02134\",Boston\n\"10001\",\"New York\"\n", 2, 2,
     {N, N, N, N}, {}, quotedText(), 0, {1, 1}},
    {"... every field quoted: numbers", "\"1\",\"2\"\n\"NA\",\"-0.5\"\n", 2, 2, {1, 2, E, -0.5}, {}, quotedText()},
    {"... quotes that keep a delimiter, a comma or a thousands mark", "\"1,234.5\";1\n\"2;5\";\"7\"\n", 2, 2,
     {1234.5, 1, N, N}, {}, [] {
         // The bare 1 puts the rule in force, so "7" is text. "1,234.5" remains a number because
         // its quotes may be there for the comma, which is a delimiter in many files, and not to
         // mark a text.
         Options o = quotedText(header(0, ';'));
         o.thousands = ',';
         return o;
     }(), 0, {1, 1}},
    // A decimal comma needs no quotes beside ';': quotes on "1,5" are a text's.
    {"... a decimal comma is kept by none", "\"1,5\";1\n\"2.5\";\"7\"\n", 2, 2, {N, 1, N, N}, {}, [] {
         // The same layout as the case above, but with the comma as the decimal mark. Now the
         // quotes on "1,5" have nothing to protect beside ';', so it is text and no longer 1.5.
         Options o = quotedText(header(0, ';'));
         o.decimal = ',';
         return o;
     }(), 0, {1, 1}},
    {"... grouped thousands", "\"1 234\",\"5\",6\n", 1, 3, {1234, N, 6}, {}, [] {
         // The bare 6 puts the rule in force. "1 234" holds the grouping mark and stays 1234,
         // while the quotes on "5" keep nothing and make it text.
         Options o = quotedText();
         o.thousands = ' ';
         return o;
     }(), 0, {0, 1, 0}},
    {"... dates, a date column beside", "\"2020-01-01\",2020-01-02\n1,2020-01-03\n", 2, 2,
     {N, 737792, 1, 737793}, {}, quotedText(dates()), 0, {1, 0}, {0, 1}},
    {"... only the columns read count", "\"7\",8\n", 1, 1, {7}, {}, [] {
         // The 8 is unquoted but its column is not read, so it does not count. Each field that is
         // read is quoted, and "7" is the number 7.
         Options o = quotedText();
         o.columns = {0};
         return o;
     }()},
    {"a header record over two lines", "id,\"Temp\n(C)\",\"a\rb\"\n1,2,3\n", 1, 3, {1, 2, 3},
     {"id", "Temp\n(C)", "a\rb"}, header(3)},
    {"a header one name short of every record: the first names the rows", "x,y\nr1,1.5,2\nr2,3.5,4\n", 2, 3,
     {N, 1.5, 2, N, 3.5, 4}, {"", "x", "y"}, header(1), 0, {1, 0, 0}},
    {"... not where one record is longer", "a,b\n1,2\n3,4,5\n", 2, 3, {1, 2, E, 3, 4, 5}, {"a", "b", ""}, header(1)},
    {"a header wider than the records", "a,b,c,d\n1,2\n", 1, 4, {1, 2, E, E}, {"a", "b", "c", "d"}, header(1)},
    {"a sep= line is no header line: the names are below it", "sep=;\nx;y\n1;2\n", 1, 2, {1, 2}, {"x", "y"},
     header(1, ';')},
    {"... nor a record", "sep=;\r\n1;2\r\n", 1, 2, {1, 2}, {}, header(0, ';')},
    {"... after a byte order mark, ended by a lone CR", "\xEF\xBB\xBFsep=,\r1,2\r", 1, 2, {1, 2}, {}, header(0)},
    {"... but a line sep=;x is a record", "sep=;x\n1\n", 2, 1, {N, 1}, {}, header(0, '|'), 0, {1}},
    // Trimmed of what is around one number, where asked for: from the first
    // digit (a decimal mark and a sign right before it with it) to the last.
    {"numbers trimmed of text around them",
     "$1.50,12%,$500/-,US$ 1e3 ,-$2,$-2,.5%,\"$3\"\n1.5.3,12 of 20,abc,NA,2020-01-01,v2.0-beta,(5),Main-St 4\n", 2,
     8, {1.5, 12, 500, 1000, N, -2, 0.5, 3, N, N, N, E, N, 2, N, 4}, {}, trimmed(), 0, {1, 1, 1, 0, 1, 0, 1, 0}},
    {"... a minus that the trim would drop: none", "5-,5 - ,\xE2\x88\x92" "5 C\n", 1, 3, {N, N, N}, {}, trimmed(), 0,
     {1, 1, 1}},
    {"... grouped, with a decimal comma", "1 234,5 \xE2\x82\xAC;12,5%\n", 1, 2, {1234.5, 12.5}, {}, trimmed(';', ' ', ',')},
    {"... never without the option", "$1.50,12%\n", 1, 2, {N, N}, {}, header(0), 0, {1, 1}},
    {"... quoted with quotes inside, but not with text after the close",
     "\"7452 Terrace \"\"At\"\" road\",\"a\"\"1\"\"b\",\"12\"x,\"5\"\"6\"\n", 1, 4, {7452, 1, N, N}, {}, trimmed(), 0, {0, 0, 1, 1}},
    {"fixed-width columns: an empty cell, a text with blanks, a short line", "a  b  c\n1  2  3\n4     6\n\n7\r\n", 3, 3,
     {1, 2, 3, 4, E, 6, 7, E, E}, {"a", "b", "c"}, fixedWidth({0, 3, 6}, 1)},
    {"... texts, quotes ordinary, comments", "name       age\n# x\nJohn Smith  30\n\"Al\"       4\n", 2, 2,
     {N, 30, N, 4}, {"name", "age"}, [] {
         // The second column starts at 11, so "John Smith" is one text in spite of its blank, and
         // the quotes of "Al" are characters like others, opening nothing.
         Options o = fixedWidth({0, 11}, 1);
         // Comment lines are found before a line is cut into columns, so "# x" gives no row
         // although it stands between the header and the data.
         o.comment = "#";
         return o;
     }(), 0, {1, 0}},
    {"unclosed quote", "1,2\n3,\"4\n5\n", 0, 0, {}, {}, {}, 2},
    // Dates: a column of dates, empty fields, missing texts and NaN is read
    // as datenums; one other field (a number, a text) leaves its dates text.
    {"date column", "when,x\n2020-01-01,1\n,2\nNA,3\n\"2020-01-02 12:00\",4\nNaN,5\n", 5, 2,
     {737791, 1, NAN, 2, NAN, 3, 737792.5, 4, NAN, 5}, {"when", "x"}, dates(1), 0, {}, {1, 0}},
    {"... NaN as tarnwrite writes a missing date", "2020-01-01,1\nNaN,2\n", 2, 2, {737791, 1, NAN, 2}, {}, dates(), 0,
     {}, {1, 0}},
    {"date-times with offsets", "2020-01-01T00:30+01:00;2021-03-01T24:00\n", 1, 2, {737790.97916666663, 738217}, {},
     dates(0, ';'), 0, {}, {1, 1}},
    {"an impossible date leaves its column text", "2019-02-28,2019-02-28\n2019-02-29,2020-02-29\n", 2, 2,
     {NAN, 737484, NAN, 737850}, {}, dates(), 0, {1, 0}, {0, 1}},
    {"a number among dates", "2020-01-01,1\n5,2\n", 2, 2, {NAN, 1, 5, 2}, {}, dates(), 0, {1, 0}},
    {"a date among numbers, in any chunk", "1\n2\n3\n4\n2020-01-01\n", 5, 1, {1, 2, 3, 4, NAN}, {}, dates(), 0, {1}},
    {"date columns given: dates elsewhere are text, other fields in them too",
     "2020-01-01,2020-01-01,2020-01-01\nx,2020-01-02,NA\n", 2, 3, {737791, NAN, 737791, NAN, NAN, NAN},
     {}, [] { Options o = dates(); o.dateColumns = {0, 2, 7}; return o; }(), 0, {1, 1, 0}, {1, 0, 1}},
    {"date columns given: a number in them is text", "d,x\n2020-01-01,1\n5,2\n2020-01-03,3\n", 3, 2,
     {737791, 1, NAN, 2, 737793, 3}, {"d", "x"}, [] { Options o = dates(1); o.dateColumns = {0}; return o; }(), 0,
     {1, 0}, {1, 0}},
    {"dates not asked for are text", "2020-01-01\n", 1, 1, {NAN}, {}, header(0), 0, {1}},
    {"a quoted text with more after its close among dates", "2020-01-01\n\"0\n,s\"0\n", 2, 1, {NAN, NAN}, {}, dates(),
     0, {1}},
    {"a date in the first record is data", "2020-01-01,a\n2020-01-02,b\n", 2, 2, {737791, NAN, 737792, NAN}, {},
     dates(), 0, {0, 1}, {1, 0}},
    {"unclosed quote after quoted line ends", "x\n\"a\nb\",\"c\n", 0, 0, {}, {}, header(1), 3},
    // Consecutive delimiters joined, leading ones ignored, empty lines kept.
    {"joined delimiters, blanks between them too", "1,,2\n3, ,\t,4\n", 2, 2, {1, 2, 3, 4}, {}, rules(',', Ignore)},
    {"... a tab delimiter", "1\t\t2\t \t3\n", 1, 3, {1, 2, 3}, {}, rules('\t', Ignore)},
    {"... but not across a quoted empty field", "1,\"\",,2\n", 1, 3, {1, E, 2}, {}, rules(',', Ignore)},
    {"... at the record's end, one empty field", "1,2,,\n3,4,5\n", 2, 3, {1, 2, E, 3, 4, 5}, {}, rules(',', Ignore)},
    {"... at the start, one empty field unless leading ones are ignored", ",,1,2\n", 1, 3, {E, 1, 2}, {},
     rules(',', Ignore)},
    {"leading delimiters ignored", ",,1,2\n ,3,,4\n", 2, 2, {1, 2, 3, 4}, {}, rules(',', Ignore, Ignore)},
    {"... a line of them alone is no row, a header's too", ",a,b\n,,\n,1,,2\n", 1, 2, {1, 2}, {"a", "b"}, [] {
         // The leading rule applies to the header line too: ",a,b" names two columns, a and b, and
         // not an empty one before them. The line ",," has nothing left once its delimiters are
         // dropped, so it is no row.
         Options o = rules(',', Ignore, Ignore);
         o.headerLines = 1;
         return o;
     }()},
    {"empty lines kept: LF, CR LF, blanks; not the record's own line end", "1,2\n\n3,4\r\n\r\n  \n5,6\n", 6, 2,
     {1, 2, E, E, 3, 4, E, E, E, E, 5, 6}, {}, emptyRows(header(0))},
    {"... nor a comment, nor blanks that no line end ends", "#c\n1\n\n  ", 2, 1, {1, E}, {}, emptyRows(comments("#"))},
    {"... lone CRs, one before a line of delimiters ignored", "1\r\r2\r,\n", 4, 1, {1, E, 2, E}, {},
     emptyRows(rules(',', Keep, Ignore))},
    {"... after a quoted line end", "\"a\nb\",1\n\n2,3", 3, 2, {N, 1, E, E, 2, 3}, {}, emptyRows(header(0)), 0, {1, 0}},
    {"... counted as rows", "1\n\n2\n", 2, 1, {1, E}, {}, emptyRows(firstRows(2))},
    {"... in whitespace tables", " 1 2\n\t\n3 4\n", 3, 2, {1, 2, E, E, 3, 4}, {}, emptyRows(whitespace())},
    {"... in fixed-width columns", "1  2\r\n\r\n3  4\n\n", 4, 2, {1, 2, E, E, 3, 4, E, E}, {},
     emptyRows(fixedWidth({0, 3}))},
};

// Holds no state, so a case depends on its parameter alone and can be run by itself or in any
// order.
class TableRuleTest : public testing::TestWithParam<TableCase> {};

// Three readings are held against the same expected table: the default one, one in tiny pieces on
// four threads, and the slow reference. A case whose expectation is wrong therefore fails three
// times, while a fault at a chunk's or window's edge fails the second alone.
TEST_P(TableRuleTest, GivesTheMatrix) {
    const TableCase& c = GetParam();
    TableResult want;
    // For a failure just the status and the line are set; the rest of want stays as TableResult
    // starts out.
    want.status = c.quoteLine ? Status::UnclosedQuote : Status::Ok;
    want.quoteLine = c.quoteLine;
    if (!c.quoteLine) {
        want.rows = c.rows;
        want.cols = c.cols;
        want.values = c.values;
        want.names = c.names;
        // Widens the shorthand: with three columns, an empty list becomes {0, 0, 0}, so a column
        // wrongly flagged as text is still caught.
        want.textColumns = c.text.empty() ? std::vector<unsigned char>(c.cols, 0) : c.text;
        want.dateColumns = c.dates.empty() ? std::vector<unsigned char>(c.cols, 0) : c.dates;
    }
    // At three bytes a window cuts through most things that a rule has to see whole: a quoted
    // field, a comment text, a number such as -47,6204. State must be carried from one window to
    // the next for the result to be the same.
    tarnsplit::table::Sizes tiny;
    tiny.window = 3;
    tiny.chunk = 1;
    // Kept in a variable because it is used twice: as one of the three results checked, and as the
    // source of the imaginary parts for each of them.
    const TableResult slow = reference::table(c.bytes, c.options);
    // The braces make a list that lives as long as the loop, so the references into it stay good.
    for (const TableResult& got : {tableOf(c.bytes, c.options), tableOf(c.bytes, c.options, 4, tiny), slow}) {
        // Every NaN of the table is the default quiet NaN but for the payload case.
        TableResult expected = want;
        expected.texts = got.texts;  // the texts themselves: TableText
        // Complex fields' imaginary parts: the reference's (exact by TableRule.ComplexNumbers).
        expected.details.imaginary = slow.details.imaginary;
        // Where both are NaN, the expected cell takes the bits of the one read, so the sign and
        // payload do not matter here; NaNBits looks at those. A result that is too short is read
        // as 0, which is no NaN, so the expected cell stays as it was and the difference shows.
        for (std::size_t i = 0; i < expected.values.size(); ++i)
            if (std::isnan(expected.values[i]) && std::isnan(got.values.size() > i ? got.values[i] : 0))
                expected.values[i] = got.values[i];
        EXPECT_TRUE(reference::sameTable(got, expected))
            << "got " << reference::describe(got) << "\nwant " << reference::describe(expected);
    }
}

// gtest numbers these cases by their place in the list, so a case put in the middle shifts the
// numbers of those after it. Add to a filter by number with that in mind.
INSTANTIATE_TEST_SUITE_P(Rules, TableRuleTest, testing::ValuesIn(kCases));

// The rules given as errors: the first delimiter or empty line that one
// refuses, and its line; or the table as usual.
TEST(TableRule, Refusals) {
    using tarnsplit::table::Refusal;
    // Keep and Ignore shape the table; this third rule ends the read with an error instead, which
    // is why its cases are held here and not in the list above.
    const auto Refuse = Options::Rule::Refuse;
    // The maker rules() has no argument for trailing delimiters, so this lays that rule over
    // options already made, also over joined ones.
    auto trailing = [](Options o) {
        o.trailingDelimiters = Options::Rule::Refuse;
        return o;
    };
    const struct {
        const char* what;
        std::string bytes;
        Options options;
        Refusal refused;
        std::uint64_t line;
    } cases[] = {
        {"consecutive delimiters", "1,2\n3,,4\n", rules(',', Refuse), Refusal::ConsecutiveDelimiters, 2},
        {"... blanks between them", "a,b\n\"x\ny\",1\n2, ,3", rules(',', Refuse), Refusal::ConsecutiveDelimiters, 4},
        {"... not a quoted empty field between", "1,\"\",2\n", rules(',', Refuse), Refusal::None, 0},
        {"... nor runs of blanks", "1  2\n", rules(tarnsplit::table::kWhitespace, Refuse), Refusal::None, 0},
        {"... below the header lines", "a,,b\n1,,2\n", [&] { Options o = rules(',', Refuse); o.headerLines = 1; return o; }(),
         Refusal::ConsecutiveDelimiters, 2},
        {"leading delimiter", "1,2\n\n ,3\n", rules(',', Keep, Refuse), Refusal::LeadingDelimiter, 3},
        {"trailing delimiter", "1,2\n3,4, \r\n", trailing(header(0)), Refusal::TrailingDelimiter, 2},
        {"... at the file's end", "1,2,", trailing(header(0)), Refusal::TrailingDelimiter, 1},
        {"... above a quote never closed, from a first row", "1,\n2,\"3\n", [&] {
             Options o = trailing(header(0));
             o.firstRow = 1;
             return o;
         }(), Refusal::TrailingDelimiter, 1},
        {"... after joined ones", "1,2\r3,,\n", trailing(rules(',', Ignore)), Refusal::TrailingDelimiter, 2},
        {"... not an empty quoted field", "1,\"\"\n", trailing(header(0)), Refusal::None, 0},
        {"empty line", "1\n2\n\n3", rules(',', Keep, Keep, Refuse), Refusal::EmptyLine, 3},
        {"... of blanks", "1\n \t\n", rules(',', Keep, Keep, Refuse), Refusal::EmptyLine, 2},
        {"... not CR LF, a comment or the end", "1\r\n#\r\n2\r\n", [&] {
             // None of these is an empty line: CR LF is a single line end, "#" is a comment, and
             // after the last line end no further line begins.
             Options o = rules(',', Keep, Keep, Refuse);
             o.comment = "#";
             return o;
         }(), Refusal::None, 0},
    };
    // A refusal must not depend on where the file is cut: "2, ,3" is five bytes, so a reader with
    // three-byte windows has to remember the first comma across an edge. With several threads, the
    // first error in the file must win, whichever thread meets one first.
    tarnsplit::table::Sizes tiny;
    tiny.window = 3;
    tiny.chunk = 1;
    for (const auto& c : cases) {
        for (const TableResult& got : {tableOf(c.bytes, c.options), tableOf(c.bytes, c.options, 4, tiny),
                                       reference::table(c.bytes, c.options)}) {
            EXPECT_EQ(got.status, c.refused == Refusal::None ? Status::Ok : Status::Refused) << c.what;
            // Compared as ints so that a failure prints two plain numbers.
            EXPECT_EQ(static_cast<int>(got.refused), static_cast<int>(c.refused)) << c.what;
            EXPECT_EQ(got.refusedLine, c.line) << c.what;
        }
    }
}

// The line each row's record begins on, as a message about a row names it:
// past header lines, blank and comment lines, line ends in quotes, CR LF
// and lone CRs; counted from the first row read, up to the last.
TEST(TableRule, RowLines) {
    auto fromRow = [](Options o, std::uint64_t first, std::uint64_t rows) {
        o.firstRow = first;
        o.rows = rows;
        return o;
    };
    const struct {
        const char* what;
        std::string bytes;
        Options options;
        std::vector<std::uint64_t> lines;
    } cases[] = {
        {"plain", "1,2\n3,4\n5,6", header(0), {1, 2, 3}},
        {"header lines, blank and comment lines", "a,b\nc,d\n1,2\n\n  \n#x\n3,4\n", [] {
             Options o = header(2);
             o.comment = "#";
             return o;
         }(), {3, 7}},
        {"line ends in quotes", "\"a\nb\",1\n\"c\r\n\nd\",2\n3,4\n", header(0), {1, 3, 6}},
        {"CR LF and lone CR", "1\r\n2\r3\r\n\r\n4", header(0), {1, 2, 3, 5}},
        {"empty lines read", "1\r\n\r\n2\n", rules(',', Options::Rule::Keep, Options::Rule::Keep, Options::Rule::Keep),
         {1, 2, 3}},
        {"from a first row, up to a last", "h\n1\n2\n\n3\n4\n", fromRow(header(1), 1, 3), {3, 5}},
        {"no rows", "h\n", header(1), {}},
    };
    // Just the window is made small here, as rowLines is called without a number of threads.
    tarnsplit::table::Sizes tiny;
    tiny.window = 3;
    for (const auto& c : cases) {
        for (const tarnsplit::table::Sizes& sizes : {tarnsplit::table::Sizes(), tiny}) {
            MemorySource source(c.bytes);
            // Starts with a stray 99 to show that rowLines replaces what the vector held rather
            // than adding to it. The case without rows must give it back empty.
            std::vector<std::uint64_t> lines{99};
            int error = 0;
            EXPECT_EQ(tarnsplit::table::rowLines(source, c.options, lines, nullptr, error, sizes), Status::Ok) << c.what;
            EXPECT_EQ(lines, c.lines) << c.what;
            // As many as the scan counts rows.
            const tarnsplit::table::Scan scan = tarnsplit::table::scanTable(source, c.options, 1, nullptr);
            EXPECT_EQ(lines.size(), scan.rows) << c.what;
        }
    }
    const std::string unclosed = "1\n\"2\n";
    MemorySource open(unclosed);
    std::vector<std::uint64_t> lines;
    int error = 0;
    EXPECT_EQ(tarnsplit::table::rowLines(open, header(0), lines, nullptr, error), Status::UnclosedQuote);
}

// Dates by a layout (the reference reads ISO dates only): a column that
// fits it is dates, before numbers ("yyyymmdd"); one field that does not
// leaves its column numbers where they are numbers, text where not.
TEST(TableRule, DateLayouts) {
    // As a TableCase, but with no rows or cols: the size of values and the flags, one a column,
    // fix the shape.
    struct LayoutCase {
        const char* format;
        std::string bytes;
        std::vector<double> values;  // row after row
        std::vector<unsigned char> text, dates;
        // Counted from 0. When empty, any column may turn out to hold dates, if its fields all
        // fit; when not, the others are never taken for dates.
        std::vector<std::uint64_t> given = {};  // the date columns given
    };
    // In the fourth case both columns look like yyyymmdd, but 20201301 has a month 13. So the
    // first column gives 737854 and 739311, and the second stays numbers, 20200304 included. The
    // third case shows that ISO dates are still read beside a layout.
    const LayoutCase cases[] = {
        // Given: their other fields text, numbers too; the other columns'
        // numbers numbers.
        {"yyyymmdd", "20200101,20200102\n20201301,7\n", {737791, 20200102, NAN, 7}, {1, 0}, {1, 0}, {0}},
        {"yyyymmdd", "20200101,20200102\n20200103,7\n", {20200101, 737792, 20200103, NAN}, {0, 1}, {0, 1}, {1}},
        {"mm/dd/yyyy", "3/4/2020,2020-03-04,x\n12/31/2020,,\n", {737854, 737854, NAN, 738156, NAN, NAN}, {0, 0, 1}, {1, 1, 0}},
        {"yyyymmdd", "20200304,20200304\n20240229,20201301\n", {737854, 20200304, 739311, 20201301}, {0, 0}, {1, 0}},
        {"dd-mmm-yyyy", "04-Mar-2020,04-Mar-2020\n29-feb-2024,30-Feb-2024\n", {737854, NAN, 739311, NAN}, {0, 1}, {1, 0}},
    };
    for (const LayoutCase& c : cases) {
        Options o = dates();
        o.dateFormat = c.format;
        o.dateColumns = c.given;
        tarnsplit::table::Sizes tiny;
        tiny.window = 3;
        tiny.chunk = 1;
        // Two readings and no slow reference, as that one knows ISO dates alone.
        for (const TableResult& t : {tableOf(c.bytes, o), tableOf(c.bytes, o, 4, tiny)}) {
            ASSERT_EQ(t.status, Status::Ok) << c.format;
            // An ASSERT, not an EXPECT, because the loop below indexes both lists by the same
            // count. It ends the whole test, so the layouts after a failing one are not tried.
            ASSERT_EQ(t.values.size(), c.values.size()) << c.format;
            // A NaN is unequal to itself, so two of them need the second half of the test to count
            // as a match.
            for (std::size_t i = 0; i < c.values.size(); ++i)
                EXPECT_TRUE(t.values[i] == c.values[i] || (std::isnan(t.values[i]) && std::isnan(c.values[i])))
                    << c.format << " value " << i << ": " << t.values[i];
            EXPECT_EQ(t.textColumns, c.text) << c.format;
            EXPECT_EQ(t.dateColumns, c.dates) << c.format;
        }
    }
}

// The texts of the columns that hold text, each as written: unquoted, ""
// as '"', unquoted blanks trimmed, quoted ones kept; numbers too, and ""
// for padding. Columns of numbers, missing texts and empty fields hold none.
TEST(TableRule, Texts) {
    // Not the file's order, and column 2 is left out. The flags and the texts must follow this
    // order: the first list of texts is the file's column 3, the second its column 0.
    Options o;
    o.columns = {3, 0, 1};
    for (unsigned threads : {1u, 3u}) {
        tarnsplit::table::Sizes tiny;
        // One thread keeps the default sizes; three threads get windows of 4 bytes and chunks of
        // 2, so that the texts of one column are gathered from several chunks and must still be in
        // row order.
        tiny.window = threads == 1 ? tiny.window : 4;
        tiny.chunk = threads == 1 ? tiny.chunk : 2;
        const TableResult t = tableOf(" AA ,1,x,NA\n\"x\"\"y\",2,,\" q \"\n7,NA\n\"a\"b ,4,,5\n", o, threads, tiny);
        ASSERT_EQ(t.status, Status::Ok);
        // The third column read holds 1, 2, NA and 4. The missing text does not make it text, so
        // it has no flag here and an empty list below.
        const std::vector<unsigned char> text = {1, 1, 0};
        EXPECT_EQ(t.textColumns, text);
        // In a text column a missing text is given as written, "NA", and the short third record
        // gives "" for its padding. The field "a"b followed by a blank becomes ab: the quotes go,
        // what follows the close is kept and the blank is trimmed.
        const std::vector<std::vector<std::string>> texts = {{"NA", " q ", "", "5"}, {"AA", "x\"y", "7", "ab"}, {}};
        EXPECT_EQ(t.texts, texts);
        // TableRuleTest copies the texts from the result and so compares none; here the reference
        // is called on the same bytes with the same columns.
        EXPECT_TRUE(reference::sameTable(t, reference::table(" AA ,1,x,NA\n\"x\"\"y\",2,,\" q \"\n7,NA\n\"a\"b ,4,,5\n", o)));
    }
}

// NaNs are strtod's, bit for bit: the plain quiet one for "no number" and
// an empty field, and a payload where strtod gives one.
TEST(TableRule, NaNBits) {
    // Four ways to get a NaN: a text, an empty field, a payload of 123 and a negative sign.
    const TableResult t = tableOf("x,,nan(123),-nan\n");
    ASSERT_EQ(t.values.size(), 4u);
    // The first two are the plain quiet NaN. The payload is in the low bits, 123 being 0x7b, and
    // the sign is the top bit, which turns 7ff8 into fff8.
    const std::uint64_t want[] = {0x7ff8000000000000, 0x7ff8000000000000, 0x7ff800000000007b, 0xfff8000000000000};
    for (std::size_t i = 0; i < 4; ++i) {
        std::uint64_t bits;
        // Copies the bytes because comparing the doubles would say nothing, a NaN being unequal to
        // any number, and because reading a double through an integer pointer is undefined.
        std::memcpy(&bits, &t.values[i], sizeof bits);
        EXPECT_EQ(bits, want[i]) << "field " << i;
    }
}

// Integers that a double may round, kept exactly where asked for: beyond
// 2^53 only, saturated at 2^64 - 1, unquoted or quoted, on any thread and
// window, in the matrix's order; a number of another form (a point, an
// exponent, grouped digits) has its double alone.
TEST(TableRule, ExactIntegers) {
    using Integer = tarnsplit::table::NumberDetails::Integer;
    // Three rows of three. The first number is 2^53 + 1, which a double rounds to 2^53. The quoted
    // one is -2^64, one beyond what 64 bits of magnitude hold. 9007199254740993.0 and 1e19 are
    // large too, but have a point and an exponent and so are not listed.
    const std::string file =
        "9007199254740993,1,+9007199254740992\n"
        "\"-18446744073709551616\",9007199254740993.0, 99999999999999999999999 \n"
        "12,1e19,-9007199254740993\n";
    // Elements count down the columns: with three rows, element 6 is row 0 of column 2. That one
    // is 2^53 itself, which is listed too, since a double of that value may also stand for 2^53 +
    // 1. Elements 1 and 7 are too large for 64 bits and stop at 2^64 - 1, with the sign kept
    // apart.
    const std::vector<Integer> want = {{0, 9007199254740993u, false}, {1, 18446744073709551615u, true},
                                       {6, 9007199254740992u, false}, {7, 18446744073709551615u, false},
                                       {8, 9007199254740993u, true}};
    Options o;
    o.exactIntegers = true;
    tarnsplit::table::Sizes tiny;
    tiny.window = 5;
    tiny.chunk = 1;
    // With a chunk for each record and three threads, the integers are found out of order; the
    // list must still rise by element, as it is compared place by place.
    for (const TableResult& t : {tableOf(file, o), tableOf(file, o, 3, tiny)}) {
        ASSERT_EQ(t.status, Status::Ok);
        ASSERT_EQ(t.details.integers.size(), want.size());
        for (std::size_t k = 0; k < want.size(); ++k) {
            EXPECT_EQ(t.details.integers[k].element, want[k].element) << k;
            EXPECT_EQ(t.details.integers[k].magnitude, want[k].magnitude) << k;
            EXPECT_EQ(t.details.integers[k].negative, want[k].negative) << k;
        }
    }
    EXPECT_TRUE(tableOf(file).details.integers.empty());  // not asked for

    // Saturated as a host converts, at both ends of both types.
    using tarnsplit::number::ExactInteger;
    // The sign is held apart from the magnitude, so -2^63 fits int64 exactly, while +2^63 is one
    // too many and stops at INT64_MAX. One further below, -2^63 - 1 stops at INT64_MIN. Unsigned,
    // any negative value becomes 0.
    const struct {
        ExactInteger value;
        std::int64_t int64;
        std::uint64_t uint64;
    } kConversions[] = {
        {{9223372036854775807u, false}, INT64_MAX, 9223372036854775807u},
        {{9223372036854775808u, false}, INT64_MAX, 9223372036854775808u},
        {{9223372036854775808u, true}, INT64_MIN, 0},
        {{9223372036854775809u, true}, INT64_MIN, 0},
        {{9223372036854775807u, true}, -INT64_MAX, 0},
        {{18446744073709551615u, false}, INT64_MAX, 18446744073709551615u},
    };
    for (const auto& c : kConversions) {
        EXPECT_EQ(tarnsplit::number::toInt64(c.value), c.int64);
        EXPECT_EQ(tarnsplit::number::toUInt64(c.value), c.uint64);
    }
}

// Complex fields' imaginary parts, exactly, in the matrix's order, on any
// thread and window; without a place for them, complex fields are text.
TEST(TableRule, ComplexNumbers) {
    // The last field, x, is a text, so the second column is flagged while its 2i is still read as
    // a complex number. The quoted field shows that quotes do not stop a complex number from being
    // read.
    const std::string file = "1+2i,3\n-4.5-0.25j,2i\n\"1e300-1e-300i\",x\n";
    // Pairs of element and imaginary part, counted down the columns: 2i is in row 1 of column 1,
    // so with three rows it is element 3 + 1 = 4. Fields with no imaginary part, such as 3, are
    // not in the list.
    const std::vector<std::pair<std::uint64_t, double>> want = {{0, 2}, {1, -0.25}, {2, -1e-300}, {4, 2}};
    tarnsplit::table::Sizes tiny;
    tiny.window = 4;
    tiny.chunk = 1;
    for (const TableResult& t : {tableOf(file), tableOf(file, {}, 3, tiny)}) {
        ASSERT_EQ(t.status, Status::Ok);
        // The values, unlike the elements above, are row after row here. The real part of 2i is 0.
        const std::vector<double> real = {1, 3, -4.5, 0, 1e300, N};
        ASSERT_EQ(t.values.size(), real.size());
        // Stops one short of the end: the last value is the NaN of x, which would be unequal to
        // itself.
        for (std::size_t k = 0; k + 1 < real.size(); ++k) EXPECT_EQ(t.values[k], real[k]) << k;
        ASSERT_EQ(t.details.imaginary.size(), want.size());
        for (std::size_t k = 0; k < want.size(); ++k) {
            EXPECT_EQ(t.details.imaginary[k].element, want[k].first) << k;
            EXPECT_EQ(t.details.imaginary[k].value, want[k].second) << k;
        }
    }
    // Calls the reader directly, as tableOf always gives a place for the imaginary parts. Here
    // that argument is nullptr, so 1+2i cannot be kept whole and becomes text rather than lose a
    // part.
    MemorySource source(file);
    const tarnsplit::table::Scan scan = tarnsplit::table::scanTable(source, Options(), 1, nullptr);
    // Three rows by two columns, filled down the columns. It starts as zeros, so the NaNs checked
    // below must have been written by the read.
    std::vector<double> matrix(6);
    tarnsplit::table::TextColumns text;
    int error = 0;
    ASSERT_EQ(tarnsplit::table::readTable(source, Options(), scan, allColumns(scan), matrix.data(), &text, nullptr, 1,
                                          nullptr, error),
              Status::Ok);
    // Elements 0 and 1 are the complex fields 1+2i and -4.5-0.25j. Element 3 is row 0 of the
    // second column, the plain 3, which is read as before.
    EXPECT_TRUE(std::isnan(matrix[0]) && std::isnan(matrix[1]) && matrix[3] == 3);
    EXPECT_EQ(text, (tarnsplit::table::TextColumns{1, 1}));
}

}  // namespace

namespace {

// An interrupt stops the scan, or the threads of the read, which return
// (joined) with Interrupted; nothing is written outside the matrix.
TEST(TableRule, Interrupted) {
    // Records of 12 bytes, 48000 bytes in all. The file has to be long against the sizes below, so
    // that there is work left when the stop comes.
    std::string text;
    for (int i = 0; i < 4000; ++i) text += "1.5,2.5,3.5\n";
    MemorySource source(text);
    tarnsplit::table::Sizes sizes;
    // About 190 windows and 47 chunks for this file, so four threads have many chunks to share.
    // With the file in a few large pieces, the work could be over before the stop is seen.
    sizes.window = 256;
    sizes.chunk = 1024;
    tarnsplit::table::Options options;

    StopAfter early(3);
    EXPECT_EQ(tarnsplit::table::scanTable(source, options, 1, &early, sizes).status, Status::Interrupted);

    // Scanned again without a stop, since the read needs a complete scan: the interrupted one
    // above cannot tell the shape. The same sizes go to the scan and to the read.
    const tarnsplit::table::Scan scan = tarnsplit::table::scanTable(source, options, 1, nullptr, sizes);
    ASSERT_EQ(scan.status, Status::Ok);
    // Exactly 4000 by 3, so a thread that wrote beyond its own rows at the end would leave the
    // matrix.
    std::vector<double> matrix(scan.rows * scan.cols);
    for (unsigned threads : {1u, 4u}) {
        // A new one for each number of threads, so that the second read is not stopped by what the
        // first one counted.
        StopAfter later(20);
        int error = 0;
        EXPECT_EQ(tarnsplit::table::readTable(source, options, scan, allColumns(scan), matrix.data(), nullptr, nullptr, threads, &later, error, sizes),
                  Status::Interrupted)
            << threads << " threads";
    }
}

}  // namespace
