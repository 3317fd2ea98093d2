// The table writer: a matrix as delimited text, one line a row, each
// element a field in its shortest exact text (number_text.h).
//
// The text is made in pieces of about a megabyte, on up to `threads`
// threads, and handed to the output in order, each piece as soon as those
// before it are out: the bytes are the same for any number of threads.
#ifndef TARNSPLIT_PARSE_WRITE_TABLE_H
#define TARNSPLIT_PARSE_WRITE_TABLE_H

#include "date_layout.h"
#include "number_text.h"
#include "record_grammar.h"
#include "table_field.h"
#include "threads.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tarnsplit::write {

// The element types a host's matrices hold.
enum class ElementType : unsigned char {
    Double, Single, Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64, Logical,
    // Each element its real then its imaginary part, as std::complex holds them.
    ComplexDouble, ComplexSingle
};

// A text that stands in an element's place, as it is to be read back
// (unquoted); quoted where the options say. data nullptr: no text, the
// element is written.
struct Text {
    const char* data = nullptr;
    std::size_t size = 0;
    // A number's own text ("02134", "1+2i"), meant to read as that number:
    // not quoted for looking like one.
    bool number = false;
};

// Per column: no texts (empty), or one per row.
using TextColumns = std::vector<std::vector<Text>>;

// A matrix as the host holds it: column by column (Fortran order), rows x
// cols elements of `type` (Logical: one byte, 0 or not) at data, and the
// texts written in some elements' places.
struct Matrix {
    const void* data = nullptr;
    ElementType type = ElementType::Double;
    std::uint64_t rows = 0;
    std::uint64_t cols = 0;
    const TextColumns* texts = nullptr;  // none when nullptr
};

// How a double column is written: as numbers, or as dates (date_text.h):
// ISO days, ISO date-times, or by the options' layout.
enum class DateStyle : unsigned char { Number, Days, DateTimes };

// Which texts are quoted: those that need it (below), all, or none.
enum class Quote : unsigned char { Minimal, All, None };

struct WriteOptions {
    char delimiter = ',';
    NumberStyle number;             // its decimal mark and precision
    std::string missing = "NaN";    // what a NaN is written as
    std::string lineEnd = "\n";
    // The first row starts the file, no names above it: a missing text
    // that reads as text, above numbers, might read as a header there, so
    // a first row of numbers and NaN writes its NaN as empty fields.
    bool firstRowStartsFile = false;
    Quote quote = Quote::Minimal;
    // Per column (none when empty): its doubles as numbers or dates, which
    // count days (datenum) or POSIX seconds; written by the layout where
    // it is not empty, else as ISO.
    std::vector<DateStyle> dates;
    date::DateValue dateValue = date::DateValue::Datenum;
    date::DateLayout dateLayout;
};

// The date style of each of a double matrix's columns that are dates
// (the rest Number): Days where every value is a whole day or NaN, else
// DateTimes. False, with the first element that is no date the layout
// (empty: ISO) writes, nor NaN, in badRow and badCol, where one is: a date
// of the layout's years (date_text.h), as the reader gives them.
bool dateStyles(const Matrix& matrix, const std::vector<std::uint64_t>& dateColumns, date::DateValue kind,
                const date::DateLayout& layout, std::vector<DateStyle>& styles, std::uint64_t& badRow,
                std::uint64_t& badCol);

// What the text written must hold to read back, field by field:
// - a NaN written as an empty field is written as "" in the last column
//   (else a one-column record would be blank, and a delimiter at the end
//   of every record no column);
// - a missing text that starts with '#' or '%' is quoted in the first
//   column, where a reader would take its line for a comment;
// - a header name that reads as a number, a missing text or nothing is
//   quoted, so that the header reads as names;
// - a text is quoted (Quote::Minimal) where it holds the delimiter, a
//   quote, a line end (or, with blanks as the delimiter, a blank), has
//   blanks at an end, starts with '#', '%' or "sep=" in the first column,
//   or is empty where an empty field would be lost (as an empty missing
//   text is); so is a date's text ("2020-01-01 12:00:00" with blanks as
//   the delimiter);
// - a text (not a number's own, Text::number) that a reader would take for
//   a number, a missing text or a date (ReadsAsValue) is quoted, so that a
//   reader that keeps such quoted fields as text (table.h,
//   Options::quotedText) gives it back;
// - one column with a decimal comma: a first line "sep=X" names the
//   delimiter, which no record shows.

// Why options cannot be written readably, or nullptr when they can: the
// delimiter must not be a character numbers or the missing text use (a
// digit, a letter, + - . or the decimal mark), a quote, CR or LF; the
// missing text must hold no delimiter, quote, CR or LF; the line end is
// LF or CR LF.
const char* optionsProblem(const WriteOptions& options);

// How the table reader takes a field's text, unquoted: as nothing (empty,
// a missing text), a number (then its value), or text.
table::FieldKind readAs(const std::string& text, char decimal);
table::FieldKind readAs(const char* text, std::size_t size, char decimal, double& value);

// Whether a reader may take a text, unquoted, for anything but text, by the
// reader's own field rule (table_field.h) at its widest: a number with
// either decimal mark, Fortran exponents ("1d5") or as a complex number
// ("2i"); one of the reader's missing texts or the writer's; an ISO date.
class ReadsAsValue {
public:
    explicit ReadsAsValue(const std::string& missing);

    // Most texts are words: one whose first byte can start no number, date
    // (nor the blanks before one), or whose first two bytes begin none of
    // the words a number may be ("north"), can be only a missing text,
    // told by its first byte and its size first. The rest is asked of the
    // bytes a value may hold, then of the whole rule (byFieldRule).
    bool operator()(const char* text, std::size_t size) const {
        if (size == 0) return true;  // an empty field
        // Without a branch on the text's bytes: most texts take none.
        const unsigned start = start_[static_cast<unsigned char>(text[0])];
        const unsigned second = second_[static_cast<unsigned char>(text[size > 1])];
        const unsigned missing = start & kMissing & static_cast<unsigned>(missingSizes_ >> sizeBit(size));
        return ((start & kValue) | (start & second & kWord) | missing) && byStart(text, size);
    }

    // The reader's field rule alone, asked with either decimal mark: what
    // operator() gives, the long way (its tests compare the two).
    bool byFieldRule(const char* text, std::size_t size) const;

private:
    // What a text's first byte may start: a missing text; a value; a value
    // only as a number's word ("inf", "nan"). second_: kWord where a byte
    // may follow the word's first letter.
    enum : unsigned char { kMissing = 1, kValue = 2, kWord = 4 };
    static table::Options optionsOf(char decimal, const std::string& missing);
    bool isMissing(const char* text, std::size_t size) const {
        if (!(missingSizes_ >> sizeBit(size) & 1)) return false;
        for (const std::string& missing : point_.missing)
            if (missing.size() == size && std::memcmp(missing.data(), text, size) == 0) return true;
        return false;
    }
    // The rest of operator(), out of its callers' line (they keep no
    // register for it): a text whose first byte may start a value or a
    // missing text.
    bool byStart(const char* text, std::size_t size) const;
    bool mayBeValue(const char* text, std::size_t size) const;
    static unsigned sizeBit(std::size_t size) { return size < 63 ? static_cast<unsigned>(size) : 63; }

    unsigned char start_[256] = {};  // by a text's first byte; 0: no value, no missing text
    unsigned char second_[256] = {};
    // What each byte says in a text that may start a value: none holds it
    // (but a NaN's payload), where the field rule's options let a text be
    // told by its bytes (valueBytes_); it may open a NaN's payload; it is
    // either decimal mark.
    enum : unsigned char { kNoValue = 1, kParenthesis = 2, kMark = 4 };
    unsigned char bytes_[256] = {};
    bool valueBytes_ = false;
    std::uint64_t missingSizes_ = 0;  // bit n (n < 63): a missing text of n bytes; bit 63: of 63 or more
    table::Options point_, comma_;
    table::RecordGrammar pointGrammar_, commaGrammar_;
    table::FieldValue pointValue_, commaValue_;
};

// The first element of a complex matrix whose imaginary part is infinite,
// which no text writes readably (number_text.h): false, with it in badRow
// and badCol; true where there is none, or the matrix is not complex.
bool complexWritable(const Matrix& matrix, std::uint64_t& badRow, std::uint64_t& badCol);

// A header line of these names, ended: each name quoted ("" for a quote)
// where it holds the delimiter, a quote, a line end, blanks at an end,
// starts a comment (# or %) or "sep=", or would read as no name (a
// number, with either decimal mark, a missing text, nothing) or holds any
// delimiter a reader may find (, tab ; | space), so that a reader gets it back
// as it is.
std::string headerLine(const std::vector<std::string>& names, const WriteOptions& options);

// What a new file of cols columns starts with: the "sep=" line where one
// is needed, then the header line when names are given.
std::string fileStart(const std::vector<std::string>* names, std::uint64_t cols, const WriteOptions& options);

// Where the text goes. write() gets the pieces in order; it returns false
// when it failed (keeping its reason, errno, itself), and is then called no
// more.
class Output {
public:
    virtual ~Output() = default;
    virtual bool write(const char* bytes, std::size_t size) = 0;
};

enum class Status { Ok, WriteError, Interrupted, OutOfMemory };

// How much text one piece aims at. Tests make it tiny, so that pieces end
// anywhere in a row.
struct Sizes {
    std::size_t piece = std::size_t{1} << 20;
};

// Writes every row of matrix to output. Returns Ok; WriteError when the
// output failed; Interrupted when interrupt asked (both stop the threads
// within a piece); OutOfMemory. Whatever it returns, every thread it
// started has ended.
Status writeTable(const Matrix& matrix, const WriteOptions& options, Output& output, unsigned threads,
                  parallel::Interrupt* interrupt, const Sizes& sizes = Sizes());

}  // namespace tarnsplit::write

#endif
