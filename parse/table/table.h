// The table rule: a delimited text file of numbers becomes a matrix of
// doubles, one row per record, read on several threads at once.
//
// The rule, on the file's bytes:
// - a UTF-8 byte order mark at the very start is skipped, then the first
//   headerLines lines, each up to and including its LF, whatever they hold;
// - the rest is records, each ending at an LF outside quotes; a CR right
//   before that LF, or at the very end of the file, is dropped; a record
//   with nothing in it is no row;
// - a record's fields are split at the delimiter outside quotes; spaces and
//   tabs at both ends of a field are ignored;
// - a field whose first character after those is '"' is quoted: it runs to
//   the closing '"', inside which the delimiter, CR and LF are ordinary and
//   "" stands for one '"'; after the closing quote only blanks may follow,
//   or the field holds no number; its value is read from what is inside.
//   A '"' anywhere else is an ordinary character;
// - an empty field gives emptyValue; a field that is exactly one number, as
//   strtod reads it in the "C" locale (hexadecimal forms aside), gives that
//   double, correctly rounded; anything else gives NaN;
// - the matrix has as many columns as the record with most fields; shorter
//   records are padded with emptyValue.
//
// Two passes over the file, each on several threads: scanTable counts
// records and fields and finds where the file can be cut into chunks at
// record boundaries (quote-aware), so that the host can create the matrix
// at its final size; readTable then parses the chunks at once, each
// straight into its rows of the matrix.
// Records and fields are those of record_grammar.h, the one definition
// that both passes and the header use. Neither pass holds more of the file
// than a window (and the longest field) at a time. Nothing here calls a
// host.
#ifndef TARNSPLIT_PARSE_TABLE_H
#define TARNSPLIT_PARSE_TABLE_H

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tarnsplit::table {

struct Options {
    std::uint64_t headerLines = 0;
    char delimiter = ',';
    double emptyValue = std::numeric_limits<double>::quiet_NaN();
};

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

// Asked now and then, from any of the threads, whether to give up.
class Interrupt {
public:
    virtual ~Interrupt() = default;
    virtual bool requested() = 0;
};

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
enum class Status { Ok, UnclosedQuote, ReadError, Interrupted, OutOfMemory, Changed };

// A chunk begins at a record's first byte.
struct Cut {
    std::uint64_t offset;
    std::uint64_t record;
};

struct Scan {
    Status status = Status::Ok;
    std::uint64_t quoteLine = 0;  // UnclosedQuote: the line (from 1) where the field starts
    int error = 0;                // ReadError: errno
    std::uint64_t rows = 0;
    std::uint64_t cols = 0;
    std::vector<std::string> names;  // the last header line's fields, unquoted
    std::vector<Cut> cuts;           // the chunks, then one past the last: {end of data, rows}
};

// On up to `threads` threads (or kThreadsFromEnvironment, threads.h).
// Returns Ok, UnclosedQuote, ReadError (error set to errno), Interrupted,
// OutOfMemory or Changed (shorter than it was when the scan began) in status.
Scan scanTable(Source& source, const Options& options, unsigned threads, Interrupt* interrupt,
               const Sizes& sizes = Sizes());

// Fills matrix, scan.rows x scan.cols in column order (element (r, c) at
// c * rows + r), on up to `threads` threads (or kThreadsFromEnvironment).
// Returns Ok, ReadError (error set to errno), Interrupted, OutOfMemory, or
// Changed when the file is not the one the scan found; it writes only
// within the matrix whatever the file holds.
Status readTable(Source& source, const Options& options, const Scan& scan, double* matrix, unsigned threads,
                 Interrupt* interrupt, int& error, const Sizes& sizes = Sizes());

// Whether a rows x cols matrix fits a host whose arrays hold at most
// maxIndex elements (and as many rows or columns): the counts come from the
// file, and a host must refuse them before it allocates, not wrap them.
inline bool matrixFits(std::uint64_t rows, std::uint64_t cols, std::uint64_t maxIndex) {
    if (rows > maxIndex || cols > maxIndex) return false;
    return cols == 0 || rows <= maxIndex / cols;
}

}  // namespace tarnsplit::table

#endif
