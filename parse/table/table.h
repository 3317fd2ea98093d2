// The table rule: a delimited text file of numbers becomes a matrix of
// doubles, one row per record, read on several threads at once.
//
// The rule, on the file's bytes:
// - a UTF-8 byte order mark at the very start is skipped, then a "sep=X"
//   line (sep_line.h), then the first headerLines lines (each ending at
//   LF, CR LF or a lone CR), whatever they hold;
// - the rest is records, each ending at an LF or a CR outside quotes (CR LF
//   thus leaves an empty record between them); a record with nothing in it
//   but blanks (spaces and tabs) is no row (unless empty lines are kept:
//   then one that a line end ends is, but not the one between CR and LF),
//   and neither is a comment line, whose first non-blank bytes are the
//   comment text;
// - a record's fields are split at the delimiter outside quotes, or, for
//   kWhitespace, at runs of blanks; blanks at both ends of a field are
//   ignored, and in whitespace tables those at both ends of a record too;
//   delimiters at a record's start, or right after a delimiter, are read
//   as blanks there when the options say so (Options::Rule);
// - a field whose first character after those is '"' is quoted: it runs to
//   the closing '"', inside which the delimiter, CR and LF are ordinary and
//   "" stands for one '"'; after the closing quote only blanks may follow,
//   or the field holds no number; its value is read from what is inside.
//   A '"' anywhere else is an ordinary character;
// - an empty field, and one that equals a missing text, gives emptyValue;
//   a field that is exactly one number, as strtod reads it in the "C"
//   locale (hexadecimal forms aside) but with `decimal` as its decimal
//   mark, gives that double, correctly rounded; so does one whose integer
//   digits are grouped in threes by `thousands`, when set ("1,234.5"); and
//   one whose exponent starts with a 'd' or 'D' that `exponents` holds
//   gives the double of the same text with an 'e' there ("1.5D+03"); a
//   complex number, "a+bi", "a-bj" or "bi" (each part a number as above,
//   the imaginary one with a digit before its 'i' or 'j'), gives a as its
//   double and b beside it (NumberDetails); with trimNonNumeric, a field
//   with text before or after one number gives that number (Options);
//   anything else gives NaN; where options.quotedText asks, a quoted
//   field that a quote protects nothing in is text (Options::quotedText);
// - with dates asked for, a column whose every field that is neither empty
//   nor a missing text is an ISO date or date-time (iso_date.h) is a date
//   column: each date gives its value, as days (datenum) or POSIX seconds.
//   In any other column a date is text (NaN). Date columns given are
//   date columns whatever else they hold, and the only ones: any field of
//   theirs that is no date, empty nor missing is text, numbers too
//   (table_field.h, DateRole);
// - the table has as many columns as the record with most fields, less
//   the empty ones at the end that no record fills and the header, if any,
//   does not name (delimiters ending every record: "1,2,,"), but one at
//   least; shorter records are padded with emptyValue. The matrix holds
//   the chosen columns of the table;
// - the header's names are one per column: a header one short of every
//   record names the columns from the second on (the first named ""); a
//   longer one widens the table (its columns padded with emptyValue); a
//   shorter one is padded with "".
//
#ifndef TARNSPLIT_PARSE_TABLE_H
#define TARNSPLIT_PARSE_TABLE_H

#include "threads.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tarnsplit::table {

// The delimiter that stands for runs of blanks.
constexpr char kWhitespace = ' ';

// The texts that stand for a missing value unless the caller says others.
inline std::vector<std::string> defaultMissingTexts() { return {"NA", "N/A", "n/a", "NULL", "null", "#N/A"}; }

struct Options {
    std::uint64_t headerLines = 0;
    // The header line (from 1, as headerLines counts them: after a "sep="
    // line) on which the record of names begins; 0: the
    // last header record names the columns. The record of units, where
    // there is one, begins on unitsLine (0: none); it names nothing.
    std::uint64_t namesLine = 0;
    std::uint64_t unitsLine = 0;
    char delimiter = ',';  // or kWhitespace
    // Bytes that split fields as the delimiter does, too (not with
    // kWhitespace); a space or a tab among them is no blank then.
    std::string moreDelimiters;
    char decimal = '.';    // or ','; never the delimiter
    char thousands = '\0'; // groups a number's integer digits in threes: ',', '.', ' ', '\'' or none
    // The letters that start a number's exponent: 'e' and 'E' (strtod's),
    // and any of Fortran's 'd' and 'D' ("1.5D+03").
    std::string exponents = "eE";
    // A field that reads as none of the above but holds a digit is read
    // again without the bytes before and after its number ("$1.50" is 1.5,
    // "12%" 12, "$500/-" 500): the number begins at its first digit, or
    // at a decimal mark right before it, with a sign right before either,
    // and ends at its last digit; a field that opens with a sign or a '('
    // dropped so is none ("-$2", "(5)": the sign would be lost); what lies
    // between must be one number
    // (grouped or with a Fortran exponent as above: "US$ 1,234.5" with
    // thousands ','). Never in a given date column, never a complex one,
    // never a quoted field with text after its closing quote.
    bool trimNonNumeric = false;
    // Integers written out (a sign and digits alone) that a double may round,
    // beyond 2^53, kept exactly too (NumberDetails), for a host's 64-bit
    // integers.
    bool exactIntegers = false;
    // A quoted field that would read as a number, a missing text or a date
    // reads as text, where its quotes keep no delimiter, ',' or thousands
    // separator from splitting or grouping it and the fields read (the
    // chosen columns of the records read) hold a field unquoted that is
    // neither empty nor missing (a number, a date or a text); where they
    // hold none (a file that quotes every field), quotes change no value
    // and the read is made again without the rule (table_field.h,
    // quotesKeepText). A writer quotes its texts that look like numbers so.
    bool quotedText = false;
    // Every quoted field that is not empty is text, whatever it holds
    // (blanks alone too, kept as they are: a text cell's), and
    // no read is made again: for text made from cells that say which are
    // texts (a spreadsheet's), where the quotes are the cell's kind.
    bool quotesAlwaysText = false;
    std::string comment;   // a comment line's first non-blank bytes; none when empty
    double emptyValue = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::string> missing = defaultMissingTexts();
    // Dates in the fields: text, or read in date columns as days or seconds.
    enum class Dates { Text, Datenum, Posix };
    Dates dates = Dates::Text;
    // With dates: the table's columns (from 0) that are date columns, given:
    // each date in them gives its value and any other field is text, and
    // no other column is one. None: found as the rule above says.
    std::vector<std::uint64_t> dateColumns;
    // With dates: a layout (date_layout.h) that dates not ISO are read by
    // too, before numbers ("yyyymmdd"); none when empty.
    std::string dateFormat;
    // The table's columns (from 0) that the matrix holds, in its order; all
    // when empty.
    std::vector<std::uint64_t> columns;
    // The records read: the first `rows` after the header lines; the file
    // beyond the last of them is not read (nor scanned on more threads).
    std::uint64_t rows = std::numeric_limits<std::uint64_t>::max();
    // Of those, the first `firstRow` are scanned (their fields count for the
    // table's columns) but not read: the matrix holds the records from it
    // on. The scan goes in order, on one thread, then.
    std::uint64_t firstRow = 0;
    // What delimiters do after a delimiter (blanks between aside), at a
    // record's start and at its end, and what an empty line (one with
    // nothing but blanks, or but delimiters where leading ones are ignored)
    // is, ended by a line end. Keep: fields, rows (an empty line's padded
    // with emptyValue). Ignore: consecutive delimiters are one, leading
    // ones are as blanks, trailing ones keep their (empty) field, which
    // reads as padding does; an empty line is no row. Refuse: the scan
    // fails (Status::Refused) at the first. Delimited tables only, but
    // for empty lines.
    enum class Rule : unsigned char { Keep, Ignore, Refuse };
    Rule consecutiveDelimiters = Rule::Keep;
    Rule leadingDelimiters = Rule::Keep;
    Rule trailingDelimiters = Rule::Keep;
    Rule emptyLines = Rule::Ignore;
    // With kWhitespace: where fixed-width columns start (fixed_width.h), in
    // bytes from a line's start, increasing; none: runs of blanks split.
    // Quotes are ordinary bytes then.
    std::vector<std::uint64_t> fixedStarts;
};

// Whether the options can be read by: the delimiter (and each of the
// others, with a delimiter other than kWhitespace) neither the decimal
// mark, the thousands separator, a digit, a sign, '"', CR nor LF; the thousands separator none or
// one of ',', '.', ' ', '\'', not the decimal mark, and no space where
// spaces split fields; the comment text free of blanks, quotes, line ends and
// the delimiter; the date format a layout; the exponents 'e' and 'E' and
// any of 'd' and 'D'. Hosts check their callers' options
// against it; the rule assumes it.
bool optionsValid(const Options& options);

// Where the file's bytes come from. read() may be called from several
// threads at once, each with its own buffer.
class Source {
public:
    virtual ~Source() = default;
    // Up to n bytes at offset into buffer: how many were read, 0 at the end,
    // or -1 after an error, with errno set.
    virtual std::int64_t read(std::uint64_t offset, char* buffer, std::size_t n) = 0;
    // The file's size now; it may change while the file is read.
    virtual std::uint64_t size() = 0;
};

// Up to n bytes at offset into buffer, read on through short reads: how
// many there were (fewer only at the file's end), or -1 after an error, with
// errno set.
inline std::int64_t readFully(Source& source, std::uint64_t offset, char* buffer, std::size_t n) {
    std::size_t have = 0;
    while (have < n) {
        const std::int64_t got = source.read(offset + have, buffer + have, n - have);
        if (got < 0) return -1;
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(have);
}

// Asked now and then, from any of the threads, whether to give up.
using Interrupt = parallel::Interrupt;

// How much is read at once, and how much of the file one chunk (one piece
// of work for a thread) holds. Tests make both tiny, so that window edges
// and chunk cuts fall everywhere.
struct Sizes {
    std::size_t window = std::size_t{1} << 22;
    std::size_t chunk = std::size_t{1} << 23;
};

// Changed: the file is not what the scan found - shorter, or grown after a
// record that no LF ended, or with other records - so the matrix would not
// be the file's.
// Misaligned: a line with a field across a fixed-width column's start.
// Refused: a delimiter or an empty line that a Rule::Refuse refuses.
enum class Status { Ok, UnclosedQuote, ReadError, Interrupted, OutOfMemory, Changed, Misaligned, Refused };

// What Status::Refused refuses.
enum class Refusal { None, ConsecutiveDelimiters, LeadingDelimiter, TrailingDelimiter, EmptyLine };

// A chunk begins at a record's first byte.
struct Cut {
    std::uint64_t offset;
    std::uint64_t record;
};

struct Scan {
    Status status = Status::Ok;
    std::uint64_t quoteLine = 0;  // UnclosedQuote: the line (from 1) where the field starts
    Refusal refused = Refusal::None;  // Refused: the first in the file,
    std::uint64_t refusedLine = 0;    // on this line (from 1)
    int error = 0;                // ReadError: errno
    std::uint64_t rows = 0;
    std::uint64_t fields = 0;  // the most fields a record has
    std::uint64_t fewest = 0;  // the fewest fields a record has
    std::uint64_t cols = 0;    // the table's columns: fields, less the empty ones at the end (the rule above)
    std::vector<std::string> names;  // the last header record's fields, unquoted; one per column
    std::vector<Cut> cuts;           // the chunks, then one past the last: {end of data, rows}
    bool stopped = false;            // at options.rows, at a line end: the file goes on after the data
    std::uint64_t skipped = 0;       // the records before options.firstRow, scanned, not in rows
};

// Where each field of a record goes: the matrix column of table column c,
// or kNotRead. Built from the options' columns once the scan knows the
// table's; false (with the first column out of range in bad) when one is
// beyond it.
struct ColumnMap {
    static constexpr std::uint64_t kNotRead = ~std::uint64_t{0};
    std::vector<std::uint64_t> target;  // per table column
    std::uint64_t cols = 0;             // the matrix's
    std::uint64_t reach = 0;            // one past the last table column read: padding stops there
};
bool mapColumns(const Options& options, const Scan& scan, ColumnMap& map, std::uint64_t& bad);

// On up to `threads` threads (or kThreadsFromEnvironment, threads.h).
// Returns Ok, UnclosedQuote, ReadError (error set to errno), Interrupted,
// OutOfMemory or Changed (shorter than it was when the scan began) in status.
Scan scanTable(Source& source, const Options& options, unsigned threads, Interrupt* interrupt,
               const Sizes& sizes = Sizes());

// A mark (1) or none (0) for each matrix column.
using ColumnMarks = std::vector<unsigned char>;

// Which matrix columns hold text: a field (unquoted, trimmed) that is not
// empty, not a number and not a missing text.
using TextColumns = ColumnMarks;

// What the matrix's doubles do not hold, element by element (c * rows + r),
// in the matrix's order: the imaginary parts of complex fields; where
// options.exactIntegers asks, the exact value of each integer field that
// its double may have rounded.
struct NumberDetails {
    struct Integer {
        std::uint64_t element;
        std::uint64_t magnitude;  // saturated at 2^64 - 1
        bool negative;
    };
    std::vector<Integer> integers;
    // The imaginary part of each complex field, whose element holds the
    // real one.
    struct Imaginary {
        std::uint64_t element;
        double value;
    };
    std::vector<Imaginary> imaginary;
    // The elements, in order, whose quoted fields read as text for their
    // quotes alone (Options::quotedText): their texts are numbers' texts.
    std::vector<std::uint64_t> quotedTexts;
};

// Fills matrix, scan.rows x map.cols in column order (element (r, c) at
// c * rows + r), on up to `threads` threads (or kThreadsFromEnvironment),
// and, when textColumns is given, marks the columns that hold text; when
// dateColumns is given, the date columns (none unless options.dates asks).
// Returns Ok, ReadError (error set to errno), Interrupted, OutOfMemory,
// Misaligned (fixed-width columns that a line does not fit: read it again
// by runs of blanks), or Changed when the file is not the one the scan
// found; it writes only
// within the matrix whatever the file holds. details, where given, gets
// what the doubles do not hold (NumberDetails); without it a complex field
// is text.
Status readTable(Source& source, const Options& options, const Scan& scan, const ColumnMap& map, double* matrix,
                 TextColumns* textColumns, ColumnMarks* dateColumns, unsigned threads, Interrupt* interrupt, int& error,
                 const Sizes& sizes = Sizes(), NumberDetails* details = nullptr);

// The texts of one matrix column, row after row: row r's is
// bytes[ends[r - 1], ends[r]) (from 0 for the first).
struct ColumnTexts {
    std::string bytes;
    std::vector<std::uint64_t> ends;
};

// The fields of one matrix column that are not empty and whose value is
// NaN (texts, missing texts, "NaN"), as readTexts gives them, in row order,
// in pieces (one a chunk of the file, kept as read: not copied into one):
// a piece's k-th is row rows[k], bytes[ends[k - 1], ends[k]). numbers
// counts the column's other fields that are not empty: numbers.
struct FieldTexts {
    struct Piece {
        std::string bytes;
        std::vector<std::uint64_t> rows;
        std::vector<std::uint64_t> ends;
    };
    std::vector<Piece> pieces;
    std::uint64_t numbers = 0;
};

// readTable, and on the way the fields of every matrix column whose value
// is NaN, into texts (one per matrix column). A column that holds text and
// no number has all its texts there, with no pass more.
Status readTableAndTexts(Source& source, const Options& options, const Scan& scan, const ColumnMap& map,
                         double* matrix, TextColumns& textColumns, ColumnMarks* dateColumns,
                         std::vector<FieldTexts>& texts, unsigned threads,
                         Interrupt* interrupt, int& error, const Sizes& sizes = Sizes(),
                         NumberDetails* details = nullptr);

// The line of the file (from 1) on which each row's record begins, as
// scanTable counts the rows (from options.firstRow, up to options.rows), into
// lines: what a message about a row names. One pass from the data's start,
// on one thread. Returns Ok, ReadError (error set to errno), Interrupted or
// UnclosedQuote.
Status rowLines(Source& source, const Options& options, std::vector<std::uint64_t>& lines, Interrupt* interrupt,
                int& error, const Sizes& sizes = Sizes());

// The fields of the matrix columns marked in `wanted`, as written
// (unquoted, "" as '"', unquoted blanks at both ends left out; "" for
// padding), into texts (one per matrix column, empty where not wanted), a
// third pass on up to `threads` threads. Returns as readTable.
Status readTexts(Source& source, const Options& options, const Scan& scan, const ColumnMap& map,
                 const TextColumns& wanted, std::vector<ColumnTexts>& texts, unsigned threads, Interrupt* interrupt,
                 int& error, const Sizes& sizes = Sizes());

// Whether a rows x cols matrix fits a host whose arrays hold at most
// maxIndex elements (and as many rows or columns): the counts come from the
// file, and a host must refuse them before it allocates, not wrap them.
inline bool matrixFits(std::uint64_t rows, std::uint64_t cols, std::uint64_t maxIndex) {
    if (rows > maxIndex || cols > maxIndex) return false;
    return cols == 0 || rows <= maxIndex / cols;
}

}  // namespace tarnsplit::table

#endif
