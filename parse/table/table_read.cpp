// The table's second pass: the chunks that the scan found, parsed at once on
// several threads, each straight into its rows of the matrix; and, asked
// for apart, the texts of the columns that hold text.
//
// A chunk is read a window at a time. Fields are taken whole
// (record_grammar.h) and converted within their own bounds, so that no
// conversion can run past a delimiter, whatever the delimiter is. A field
// that runs past a window's end is read again at the start of the next
// window, which is therefore never more than a field behind: a record of
// any length costs its bytes once, and only a field longer than the window
// makes the window grow.
#include "record_grammar.h"
#include "table.h"
#include "table_field.h"
#include "threads.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <stdexcept>

namespace tarnsplit::table {

namespace {

// The bytes of a window: [data, end), then a zero byte. atEnd: nothing
// follows end in the chunk.
struct Window {
    const char* data;
    const char* end;
    bool atEnd;
};

// The matrix columns whose role is Given: those options.dateColumns names.
ColumnMarks givenDateColumns(const Options& options, const ColumnMap& map) {
    const std::vector<DateRole> roles = dateRoles(options, map);
    ColumnMarks given(map.cols, 0);
    for (std::size_t c = 0; c < roles.size(); ++c) given[c] = roles[c] == DateRole::Given;
    return given;
}

// Whether the number pass keeps a field's text (FieldTexts), when it is
// not empty: a text, a missing text, or a number that is NaN.
bool keepsText(FieldKind kind, double value) {
    return kind == FieldKind::Text || kind == FieldKind::Blank || value != value;
}

// Where a chunk's fields go: the matrix, as numbers. Each field at its
// first byte p: returns its end, or nullptr when it runs on past the window.
//
// With texts, it also keeps the fields that are not empty and have no
// number but NaN ("NaN" is a number, and a text column may hold it: "NAN"
// is an airport), and counts the rest: the common case, a number, costs a
// test more. kExact: integers that their doubles may round are kept exactly
// too (Options::exactIntegers); a sink of its own, so that the common read
// costs not even that test.
template <bool kExact>
class NumberSink {
public:
    // chunkRows: the rows the chunk holds.
    NumberSink(const Options& options, const Scan& scan, const ColumnMap& map, double* matrix,
               const RecordGrammar& grammar, bool keepTexts, std::uint64_t chunkRows, bool keepImaginary)
        : value_(options), map_(map), matrix_(matrix), rows_(scan.rows), text_(map.cols, 0),
          roles_(dateRoles(options, map)), numberFirst_(map.cols, 0), keepTexts_(keepTexts), chunkRows_(chunkRows),
          keepImaginary_(keepImaginary), quotedText_(options.quotedText || options.quotesAlwaysText),
          always_(options.quotesAlwaysText), thousands_(options.thousands) {
        for (std::uint64_t c = 0; c < map.cols; ++c)
            numberFirst_[c] = grammar.delimiterOutsideNumbers() && !value_.wholeFieldsFirst(roles_[c]);
        if (keepTexts) {
            texts_.resize(map.cols);
            blanks_.assign(map.cols, 0);
        }
        if (options.dates != Options::Dates::Text) {
            dates_.assign(map.cols, 0);
            voids_.assign(map.cols, 0);
        }
        // A NaN's text kept, or counted as a missing date: not on the common path.
        nanAside_ = keepTexts || !dates_.empty();
    }

    const char* field(const RecordGrammar& grammar, std::uint64_t col, std::uint64_t row, const char* p,
                      const Window& w) {
        const std::uint64_t target = map_.target[col];
        RecordGrammar::Field field;
        if (target == ColumnMap::kNotRead) return grammar.lexField(p, w.end, w.atEnd, field) ? field.end : nullptr;
        double& element = matrix_[target * rows_ + row];
        // The common case first: a number from the field's first byte to
        // its end, converted on the way.
        if (numberFirst_[target]) {
            const char* const t = number::readNumber(p, w.end, element, grammar.decimal());
            if (t != p && t != w.end && grammar.endsField(*t) && !(nanAside_ && std::isnan(element))) {
                if (kExact && number::mayRoundInteger(element)) keepInteger(p, t, target, row);
                unquoted_ = true;
                return t;
            }
        }
        if (!grammar.lexField(p, w.end, w.atEnd, field)) return nullptr;
        convert(grammar, target, row, field, element);
        return field.end;
    }

    // A whole field, lexed already (a fixed-width column's).
    void put(const RecordGrammar& grammar, std::uint64_t col, std::uint64_t row, const RecordGrammar::Field& field) {
        const std::uint64_t target = map_.target[col];
        if (target == ColumnMap::kNotRead) return;
        convert(grammar, target, row, field, matrix_[target * rows_ + row]);
    }

    // The record's columns from col on have no field.
    void pad(std::uint64_t col, std::uint64_t row) {
        for (; col < map_.reach; ++col) {
            const std::uint64_t target = map_.target[col];
            if (target == ColumnMap::kNotRead) continue;
            matrix_[target * rows_ + row] = value_.empty();
            if (!blanks_.empty()) ++blanks_[target];
            if (!voids_.empty()) ++voids_[target];
        }
    }

    const TextColumns& textColumns() const { return text_; }
    std::vector<FieldTexts::Piece>& texts() { return texts_; }
    // Per matrix column, the fields that were empty, and the padding.
    const std::vector<std::uint64_t>& blanks() const { return blanks_; }
    // Per matrix column, where dates are asked for: the dates, and the
    // fields that were empty or missing texts, and the padding.
    const std::vector<std::uint64_t>& dates() const { return dates_; }
    const std::vector<std::uint64_t>& voids() const { return voids_; }
    std::vector<NumberDetails::Integer>& integers() { return integers_; }
    std::vector<NumberDetails::Imaginary>& imaginary() { return imaginary_; }
    // Where options.quotedText asks: the elements whose quoted fields were
    // read as text for their quotes, and whether a field that is neither
    // empty nor missing was read unquoted (on the common path too: a store
    // more, no test).
    std::vector<std::uint64_t>& quotedTexts() { return quotedTexts_; }
    bool unquoted() const { return unquoted_; }

private:
    // The number [first, last) of element (row, target), where it is an
    // integer written out.
    void keepInteger(const char* first, const char* last, std::uint64_t target, std::uint64_t row) {
        number::ExactInteger exact;
        if (number::readExactInteger(first, last, exact))
            integers_.push_back({target * rows_ + row, exact.magnitude, exact.negative});
    }

    void convert(const RecordGrammar& grammar, std::uint64_t target, std::uint64_t row,
                 const RecordGrammar::Field& field, double& element) {
        NumberText number;
        FieldKind kind = value_.read(grammar, field, element, roles_[target], &number);
        if (quotedText_) {
            if (!field.quoted) {
                unquoted_ = unquoted_ || kind != FieldKind::Blank;
            } else if (kind != FieldKind::Text && quotesKeepText(grammar, field, value_.decimal(), thousands_, always_)) {
                kind = FieldKind::Text;
                element = std::numeric_limits<double>::quiet_NaN();
                number.complex = false;
                quotedTexts_.push_back(target * rows_ + row);
            }
        }
        if (number.complex && kind == FieldKind::Number) {
            if (keepImaginary_) {
                imaginary_.push_back({target * rows_ + row, number.imaginary});
            } else {
                kind = FieldKind::Text;
                element = std::numeric_limits<double>::quiet_NaN();
            }
        } else if (kExact && kind == FieldKind::Number && number::mayRoundInteger(element)) {
            keepInteger(number.first, number.last, target, row);
        }
        if (kind == FieldKind::Text) text_[target] = 1;
        if (!dates_.empty()) {
            // "NaN" is a missing date as an empty field is (a writer's mark
            // for a missing value, in a column of dates as anywhere).
            if (kind == FieldKind::Date) ++dates_[target];
            if (kind == FieldKind::Blank || (kind == FieldKind::Number && std::isnan(element))) ++voids_[target];
        }
        if (!keepTexts_ || !keepsText(kind, element)) return;
        FieldTexts::Piece& texts = texts_[target];
        const std::size_t before = texts.bytes.size();
        grammar.appendText(field, texts.bytes);
        if (texts.bytes.size() == before) {
            ++blanks_[target];
            return;
        }
        // A text column keeps a text a row: room for them all at once, not
        // grown and copied (a missing text in a number column may well be
        // the only one).
        if (texts.rows.empty() && kind == FieldKind::Text) {
            texts.rows.reserve(chunkRows_);
            texts.ends.reserve(chunkRows_);
        }
        texts.rows.push_back(row);
        texts.ends.push_back(texts.bytes.size());
    }

    FieldValue value_;
    const ColumnMap& map_;
    double* matrix_;
    std::uint64_t rows_;
    TextColumns text_;
    std::vector<DateRole> roles_;       // by matrix column
    ColumnMarks numberFirst_;           // by matrix column: a number read on the way first
    bool keepTexts_;
    bool nanAside_;
    std::uint64_t chunkRows_;
    std::vector<FieldTexts::Piece> texts_;
    std::vector<std::uint64_t> blanks_;
    std::vector<std::uint64_t> dates_;
    std::vector<std::uint64_t> voids_;
    std::vector<NumberDetails::Integer> integers_;
    bool keepImaginary_;
    std::vector<NumberDetails::Imaginary> imaginary_;
    bool quotedText_;
    bool always_;
    char thousands_;
    std::vector<std::uint64_t> quotedTexts_;
    bool unquoted_ = false;
};

// Where a chunk's fields go when texts are asked for: the wanted columns'
// texts, row after row.
class TextSink {
public:
    TextSink(const ColumnMap& map, const TextColumns& wanted) : map_(map), wanted_(wanted), texts_(map.cols) {}

    const char* field(const RecordGrammar& grammar, std::uint64_t col, std::uint64_t row, const char* p,
                      const Window& w) {
        RecordGrammar::Field field;
        if (!grammar.lexField(p, w.end, w.atEnd, field)) return nullptr;
        put(grammar, col, row, field);
        return field.end;
    }

    void put(const RecordGrammar& grammar, std::uint64_t col, std::uint64_t, const RecordGrammar::Field& field) {
        const std::uint64_t target = map_.target[col];
        if (target != ColumnMap::kNotRead && wanted_[target]) {
            ColumnTexts& texts = texts_[target];
            grammar.appendText(field, texts.bytes);
            texts.ends.push_back(texts.bytes.size());
        }
    }

    void pad(std::uint64_t col, std::uint64_t) {
        for (; col < map_.reach; ++col) {
            const std::uint64_t target = map_.target[col];
            if (target != ColumnMap::kNotRead && wanted_[target])
                texts_[target].ends.push_back(texts_[target].bytes.size());
        }
    }

    std::vector<ColumnTexts>& texts() { return texts_; }

private:
    const ColumnMap& map_;
    const TextColumns& wanted_;
    std::vector<ColumnTexts> texts_;
};

// Parses a chunk's records into its sink, window after window, going on
// where the last window stopped: within a record, at a field's start, or
// within a comment line.
template <typename Sink>
class RecordReader {
public:
    RecordReader(const RecordGrammar& grammar, const Scan& scan, Sink& sink, std::uint64_t row, std::uint64_t rowEnd,
                 bool emptyRows)
        : grammar_(grammar), sink_(sink), fields_(scan.fields), row_(row), rowEnd_(rowEnd), emptyRows_(emptyRows) {}

    // Parses what the window holds. Returns where the first byte not taken
    // is (a field, or a comment text, that runs on past the window), or
    // nullptr when the bytes are not the ones the scan counted.
    const char* read(const Window& w) {
        const char* p = w.data;
        const bool whitespace = grammar_.whitespace();
        const bool joins = grammar_.joins();
        while (p != w.end) {
            if (inComment_) {
                while (p != w.end && !RecordGrammar::isLineEnd(*p)) ++p;
                if (p == w.end) break;
                inComment_ = false;
                lineEndDue_ = true;
            }
            if (!inRecord_) {
                // Blank records, comment lines and empty ones between line
                // ends are no rows, unless empty lines are kept: then a
                // line end here that is not the one of the record before
                // it, nor the LF of a CR LF, ends an empty line.
                const char* const start = p;
                p = grammar_.skipLead(p, w.end);
                if (p != start) afterCr_ = false;
                if (p == w.end) break;
                if (RecordGrammar::isLineEnd(*p)) {
                    if (emptyRows_ && !lineEndDue_ && !(*p == '\n' && afterCr_)) {
                        if (row_ == rowEnd_) return nullptr;
                        sink_.pad(0, row_);
                        ++row_;
                    }
                    lineEndDue_ = false;
                    afterCr_ = *p == '\r';
                    ++p;
                    continue;
                }
                afterCr_ = false;
                switch (grammar_.commentAt(p, w.end, w.atEnd)) {
                    case RecordGrammar::kMore: return p;
                    case RecordGrammar::kYes:
                        inComment_ = true;
                        p += grammar_.comment().size();
                        continue;
                    case RecordGrammar::kNo: break;
                }
                if (row_ == rowEnd_) return nullptr;  // more records than the scan found
                inRecord_ = true;
                col_ = 0;
            }
            std::uint64_t col = col_;
            for (;;) {
                // Blanks between fields, or before the line end; where
                // delimiters are joined, those after the first.
                if (whitespace || (joins && col > 0)) {
                    p = whitespace ? grammar_.skipBlanks(p, w.end) : grammar_.skipSeparators(p, w.end);
                    if (p == w.end) {
                        if (!w.atEnd) {
                            col_ = col;
                            return p;
                        }
                        break;
                    }
                    if (RecordGrammar::isLineEnd(*p)) break;
                }
                if (col == fields_) return nullptr;  // more fields than the scan found
                const char* const t = sink_.field(grammar_, col, row_, p, w);
                if (t == nullptr) {
                    col_ = col;
                    return p;
                }
                ++col;
                p = t;
                if (p == w.end || RecordGrammar::isLineEnd(*p)) break;
                ++p;  // the delimiter, or a blank
                if (!whitespace && p == w.end) {
                    if (!w.atEnd) {
                        col_ = col;
                        return p;
                    }
                    // "1," at the very end: an empty last field, which
                    // the padding writes.
                    if (col == fields_) return nullptr;
                    break;
                }
            }
            col_ = col;
            endRecord();
        }
        return p;
    }

    // Whether the chunk gave exactly the rows the scan counted, every record
    // ended.
    bool complete() const { return row_ == rowEnd_ && !inRecord_; }

private:
    // The record ends: the columns it has no field for are padded. (Its
    // line end is left for the next record's start to skip.)
    void endRecord() {
        sink_.pad(col_, row_);
        ++row_;
        inRecord_ = false;
        lineEndDue_ = true;
    }

    const RecordGrammar& grammar_;
    Sink& sink_;
    std::uint64_t fields_;
    std::uint64_t row_;
    std::uint64_t rowEnd_;
    std::uint64_t col_ = 0;
    bool inRecord_ = false;
    bool inComment_ = false;
    bool emptyRows_;
    bool lineEndDue_ = false;  // the next line end is that of the record (or comment) before it
    bool afterCr_ = false;     // the line end before was a CR
};

// Parses a chunk's lines by fixed-width columns (fixed_width.h), a whole
// line at a time: the window holds at least one, or grows. Blank lines and
// comment lines are no rows, as for runs of blanks.
template <typename Sink>
class FixedRecordReader {
public:
    FixedRecordReader(const RecordGrammar& grammar, const Scan&, Sink& sink, std::uint64_t row, std::uint64_t rowEnd,
                      bool emptyRows)
        : grammar_(grammar), sink_(sink), row_(row), rowEnd_(rowEnd), emptyRows_(emptyRows) {}

    // Returns where the first line not taken starts, or nullptr when the
    // bytes are not the ones the scan counted or a line does not fit.
    const char* read(const Window& w) {
        const char* p = w.data;
        while (p != w.end) {
            if (afterCr_ && *p == '\n') {  // the LF of a CR LF
                afterCr_ = false;
                ++p;
                continue;
            }
            const char* lineEnd = p;
            while (lineEnd != w.end && !RecordGrammar::isLineEnd(*lineEnd)) ++lineEnd;
            if (lineEnd == w.end && !w.atEnd) return p;
            const char* const first = grammar_.skipBlanks(p, lineEnd);
            bool take = first != lineEnd;
            if (!take && emptyRows_ && lineEnd != w.end) {  // an empty line, a row
                if (row_ == rowEnd_) return nullptr;
                sink_.pad(0, row_);
                ++row_;
            }
            if (take) {
                const RecordGrammar::Match comment = grammar_.commentAt(first, lineEnd, true);
                take = comment != RecordGrammar::kYes;
            }
            if (take) {
                if (row_ == rowEnd_) return nullptr;
                std::uint64_t col = 0;
                auto put = [&](const char* a, const char* b) {
                    sink_.put(grammar_, col++, row_, RecordGrammar::Field{a, b, b, false, true});
                };
                if (!eachFixedField(p, lineEnd, grammar_.fixedStarts(), put)) {
                    misaligned_ = true;
                    return nullptr;
                }
                ++row_;
            }
            afterCr_ = lineEnd != w.end && *lineEnd == '\r';
            p = lineEnd == w.end ? lineEnd : lineEnd + 1;
        }
        return p;
    }

    bool complete() const { return row_ == rowEnd_; }
    bool misaligned() const { return misaligned_; }

private:
    const RecordGrammar& grammar_;
    Sink& sink_;
    std::uint64_t row_;
    std::uint64_t rowEnd_;
    bool emptyRows_;
    bool afterCr_ = false;  // the line before ended at a CR
    bool misaligned_ = false;
};

template <typename Sink>
bool misaligned(const RecordReader<Sink>&) {
    return false;
}
template <typename Sink>
bool misaligned(const FixedRecordReader<Sink>& reader) {
    return reader.misaligned();
}

// What the chunks of one read share: the file and how it went.
struct ChunkReading {
    Source& source;
    const Options& options;
    const Scan& scan;
    Interrupt* interrupt;
    const Sizes& sizes;
    std::atomic<bool> stop{false};
    std::atomic<int> status{static_cast<int>(Status::Ok)};
    std::atomic<int> error{0};

    void fail(Status why, int errorNumber) {
        int ok = static_cast<int>(Status::Ok);
        if (status.compare_exchange_strong(ok, static_cast<int>(why))) error.store(errorNumber);
        stop.store(true);
    }

    template <typename Sink>
    void readChunk(std::size_t k, Sink& sink) {
        if (options.fixedStarts.empty()) readChunkBy<RecordReader<Sink>>(k, sink);
        else readChunkBy<FixedRecordReader<Sink>>(k, sink);
    }

    template <typename Reader, typename Sink>
    void readChunkBy(std::size_t k, Sink& sink) {
        const Cut& from = scan.cuts[k];
        const Cut& to = scan.cuts[k + 1];
        const RecordGrammar grammar(options);
        Reader reader(grammar, scan, sink, from.record, to.record, options.emptyLines == Options::Rule::Keep);
        // A window, or the whole chunk where that is less.
        const std::uint64_t span = to.offset - from.offset;
        std::vector<char> buffer((span < sizes.window ? static_cast<std::size_t>(span) : sizes.window) + 1);
        std::uint64_t offset = from.offset;
        while (offset < to.offset) {
            if (stop.load(std::memory_order_relaxed)) return;
            if (interrupt && interrupt->requested()) {
                fail(Status::Interrupted, 0);
                return;
            }
            const std::uint64_t left = to.offset - offset;
            const std::size_t want = left < buffer.size() - 1 ? static_cast<std::size_t>(left) : buffer.size() - 1;
            const std::int64_t got = readFully(source, offset, buffer.data(), want);
            if (got < 0) {
                fail(Status::ReadError, errno);
                return;
            }
            if (static_cast<std::size_t>(got) < want) {
                fail(Status::Changed, 0);  // the file is shorter than the scan found it
                return;
            }
            const std::size_t have = want;
            buffer[have] = '\0';
            const Window w{buffer.data(), buffer.data() + have, offset + have == to.offset};
            const char* const next = reader.read(w);
            if (!next) {
                fail(misaligned(reader) ? Status::Misaligned : Status::Changed, 0);
                return;
            }
            if (next == w.data) {  // a field longer than the window
                buffer.resize(2 * buffer.size());
                continue;
            }
            offset += static_cast<std::uint64_t>(next - w.data);
        }
        if (!reader.complete()) fail(Status::Changed, 0);
    }

    // work(k) for every chunk k on up to `threads` threads; the calling
    // thread polls for a stop while it waits, and an interrupt it sees
    // there fails the read even when every chunk is past its last check. No
    // exception may leave a thread: memory that runs out (a field too long
    // for it, a sink's vectors; on 32 bits a buffer past what a vector may
    // hold, length_error) fails the read.
    template <typename Work>
    Status run(unsigned threads, Work work, int& errorOut) {
        auto guarded = [this, &work](std::size_t k) {
            try {
                work(k);
            } catch (const std::bad_alloc&) {
                fail(Status::OutOfMemory, ENOMEM);
            } catch (const std::length_error&) {
                fail(Status::OutOfMemory, ENOMEM);
            }
        };
        auto poll = [this] {
            if (interrupt && interrupt->requested()) fail(Status::Interrupted, 0);
        };
        const std::size_t chunks = chunkCount();
        parallel::runPieces(parallel::threadsFor(threads, chunks > 1), chunks, guarded, poll);
        errorOut = error.load();
        return static_cast<Status>(status.load());
    }

    std::size_t chunkCount() const { return scan.cuts.size() < 2 ? 0 : scan.cuts.size() - 1; }
};

// Whether the file still ends where the scan found its end, or has grown
// after a last line end: bytes added after a record that no line end ended
// would have made it another record.
bool endUnchanged(Source& source, const Scan& scan, int& error) {
    if (scan.stopped) return true;  // the data end at a line end, whatever follows
    const std::uint64_t end = scan.cuts.empty() ? 0 : scan.cuts.back().offset;
    char bytes[2];
    const std::uint64_t from = end > 0 ? end - 1 : 0;
    std::int64_t got = source.read(from, bytes, end > 0 ? 2 : 1);
    if (got < 0) {
        error = errno;
        return false;
    }
    const std::int64_t before = end > 0 ? 1 : 0;
    if (got < before) return false;  // shorter
    // No more, or more after an LF (after a CR, an LF would be that line end's).
    return got == before || (end > 0 && bytes[0] == '\n');
}

Status finished(Status status, Source& source, const Scan& scan, int& error) {
    if (status != Status::Ok) return status;
    if (!endUnchanged(source, scan, error)) return error != 0 ? Status::ReadError : Status::Changed;
    return Status::Ok;
}

// Each field of a column's texts (readTexts), with its row.
template <typename Each>
void eachField(const ColumnTexts& column, Each each) {
    std::uint64_t from = 0;
    for (std::uint64_t r = 0; r < column.ends.size(); ++r) {
        const char* const last = column.bytes.data() + column.ends[r];
        each(r, RecordGrammar::Field{column.bytes.data() + from, last, last, true, true});  // *last: the NUL at most
        from = column.ends[r];
    }
}

// The dates of the marked columns, found, but in columns that are no date
// columns, read again as a column of role None reads them: text (NaN, its
// column holding text), or the number a layout took for a date
// ("20200101"). Their fields are found by a pass over those columns'
// texts, left in texts.
Status undoDates(Source& source, const Options& options, const Scan& scan, const ColumnMap& map, double* matrix,
                 const TextColumns& columns, TextColumns* textColumns, std::vector<ColumnTexts>& texts,
                 unsigned threads, Interrupt* interrupt, int& error, const Sizes& sizes) {
    const Status status = readTexts(source, options, scan, map, columns, texts, threads, interrupt, error, sizes);
    if (status != Status::Ok) return status;
    const RecordGrammar grammar(options);
    const FieldValue value(options);
    for (std::size_t c = 0; c < map.cols; ++c) {
        if (!columns[c]) continue;
        eachField(texts[c], [&](std::uint64_t r, const RecordGrammar::Field& field) {
            double date;
            if (value.read(grammar, field, date, DateRole::Found) == FieldKind::Date &&
                value.read(grammar, field, matrix[c * scan.rows + r], DateRole::None) == FieldKind::Text &&
                textColumns)
                (*textColumns)[c] = 1;
        });
    }
    return Status::Ok;
}

// A column's kept texts made again from all its texts, after undoDates:
// its dates that are text now are kept too.
FieldTexts keptAgain(const ColumnTexts& column, const Options& options, const double* values) {
    const RecordGrammar grammar(options);
    const FieldValue value(options);
    FieldTexts kept;
    FieldTexts::Piece piece;
    eachField(column, [&](std::uint64_t r, const RecordGrammar::Field& field) {
        if (field.first == field.last) return;  // empty: neither kept nor a number
        double v;
        if (!keepsText(value.read(grammar, field, v, DateRole::None), values[r])) {
            ++kept.numbers;
            return;
        }
        piece.bytes.append(field.first, field.last);
        piece.rows.push_back(r);
        piece.ends.push_back(piece.bytes.size());
    });
    if (!piece.rows.empty()) kept.pieces.push_back(std::move(piece));
    return kept;
}

// The chunks' details (NumberDetails) as one list in the matrix's order.
template <typename Detail>
void gather(std::vector<std::vector<Detail>>& chunks, std::vector<Detail>& all) {
    all.clear();
    for (std::vector<Detail>& chunk : chunks) all.insert(all.end(), chunk.begin(), chunk.end());
    std::sort(all.begin(), all.end(), [](const Detail& a, const Detail& b) { return a.element < b.element; });
}

// What the read found of Options::quotedText's rule: the elements that
// are text for their quotes, and whether any field neither empty nor
// missing was read unquoted.
struct QuotedFields {
    std::vector<std::uint64_t> texts;
    bool unquoted = false;
};

// readTable, with each chunk's texts kept where texts is given.
Status readNumbersOnce(Source& source, const Options& options, const Scan& scan, const ColumnMap& map, double* matrix,
                       TextColumns* textColumns, ColumnMarks* dateColumns, std::vector<FieldTexts>* texts,
                       unsigned threads, Interrupt* interrupt, int& error, const Sizes& sizes, NumberDetails* details,
                       QuotedFields& quoted) {
    ChunkReading reading{source, options, scan, interrupt, sizes};
    const RecordGrammar grammar(options);
    std::vector<TextColumns> marks(reading.chunkCount());  // each chunk's, merged after
    std::vector<std::vector<FieldTexts::Piece>> parts(texts ? reading.chunkCount() : 0);
    std::vector<std::vector<std::uint64_t>> blanks(parts.size());
    const bool dates = options.dates != Options::Dates::Text;
    std::vector<std::uint64_t> dateCount(dates ? map.cols : 0), voidCount(dateCount.size());
    std::mutex counting;
    const bool exact = options.exactIntegers && details;
    std::vector<std::vector<NumberDetails::Integer>> integers(exact ? reading.chunkCount() : 0);
    std::vector<std::vector<NumberDetails::Imaginary>> imaginary(details ? reading.chunkCount() : 0);
    const bool quotedText = options.quotedText || options.quotesAlwaysText;
    std::vector<std::vector<std::uint64_t>> quotedTexts(quotedText ? reading.chunkCount() : 0);
    std::atomic<bool> unquoted{false};
    auto readInto = [&](auto& sink, std::size_t k) {
        reading.readChunk(k, sink);
        if (quotedText) {
            quotedTexts[k] = std::move(sink.quotedTexts());
            if (sink.unquoted()) unquoted.store(true);
        }
        if (exact) integers[k] = std::move(sink.integers());
        if (details) imaginary[k] = std::move(sink.imaginary());
        if (textColumns) marks[k] = sink.textColumns();
        if (texts) {
            parts[k] = std::move(sink.texts());
            blanks[k] = sink.blanks();
        }
        if (dates) {
            const std::lock_guard<std::mutex> lock(counting);
            for (std::size_t c = 0; c < map.cols; ++c) {
                dateCount[c] += sink.dates()[c];
                voidCount[c] += sink.voids()[c];
            }
        }
    };
    auto work = [&](std::size_t k) {
        const std::uint64_t chunkRows = scan.cuts[k + 1].record - scan.cuts[k].record;
        if (exact) {
            NumberSink<true> sink(options, scan, map, matrix, grammar, texts != nullptr, chunkRows, details);
            readInto(sink, k);
        } else {
            NumberSink<false> sink(options, scan, map, matrix, grammar, texts != nullptr, chunkRows, details);
            readInto(sink, k);
        }
    };
    Status status = reading.run(threads, work, error);
    if (details && status == Status::Ok) {
        try {  // the chunks' details, each chunk's in row order, into the matrix's
            gather(integers, details->integers);
            gather(imaginary, details->imaginary);
        } catch (const std::bad_alloc&) {
            return Status::OutOfMemory;
        }
    }
    if (quotedText && status == Status::Ok) {
        quoted.unquoted = unquoted.load() || options.quotesAlwaysText;
        try {
            for (std::vector<std::uint64_t>& chunk : quotedTexts)
                quoted.texts.insert(quoted.texts.end(), chunk.begin(), chunk.end());
            std::sort(quoted.texts.begin(), quoted.texts.end());
        } catch (const std::bad_alloc&) {
            return Status::OutOfMemory;
        }
        // Read again, without the rule, by the caller: nothing more of
        // this read is kept.
        if (!quoted.texts.empty() && !quoted.unquoted) return status;
        if (details) details->quotedTexts = quoted.texts;
    }
    if (textColumns) {
        textColumns->assign(map.cols, 0);
        for (const TextColumns& chunkMarks : marks)
            for (std::size_t c = 0; c < chunkMarks.size(); ++c) (*textColumns)[c] |= chunkMarks[c];
    }
    // A date column: every field a date, or empty, missing or NaN. Dates
    // elsewhere are text.
    if (dateColumns) dateColumns->assign(map.cols, 0);
    ColumnMarks mixed(map.cols, 0);  // found dates, in columns that are no date columns
    std::vector<ColumnTexts> undone;
    if (dates && !options.dateColumns.empty()) {
        if (dateColumns) *dateColumns = givenDateColumns(options, map);
    } else if (dates && status == Status::Ok) {
        for (std::size_t c = 0; c < map.cols; ++c) {
            if (dateCount[c] == 0) continue;
            const bool allDates = dateCount[c] + voidCount[c] == scan.rows;
            if (dateColumns) (*dateColumns)[c] = allDates;
            mixed[c] = !allDates;
        }
        if (std::find(mixed.begin(), mixed.end(), 1) != mixed.end())
            status = undoDates(source, options, scan, map, matrix, mixed, textColumns, undone, threads, interrupt,
                               error, sizes);
    }
    if (texts && status == Status::Ok) {
        try {  // the chunks' texts, one after another
            texts->assign(map.cols, FieldTexts());
            for (std::size_t c = 0; c < map.cols; ++c) {
                FieldTexts& column = (*texts)[c];
                if (mixed[c]) {  // the number pass kept none of its dates' texts
                    column = keptAgain(undone[c], options, matrix + c * scan.rows);
                    continue;
                }
                column.numbers = scan.rows;  // less each field that is kept or empty
                for (std::size_t k = 0; k < parts.size(); ++k) {
                    column.numbers -= blanks[k][c] + parts[k][c].rows.size();
                    if (!parts[k][c].rows.empty()) column.pieces.push_back(std::move(parts[k][c]));
                }
            }
        } catch (const std::bad_alloc&) {
            return Status::OutOfMemory;
        }
    }
    return finished(status, source, scan, error);
}

// readNumbersOnce, and again without Options::quotedText where the fields
// read had quoted numbers and no unquoted field: a file that quotes every
// field reads as numbers. Only such a file is read twice.
Status readNumbers(Source& source, const Options& options, const Scan& scan, const ColumnMap& map, double* matrix,
                   TextColumns* textColumns, ColumnMarks* dateColumns, std::vector<FieldTexts>* texts,
                   unsigned threads, Interrupt* interrupt, int& error, const Sizes& sizes, NumberDetails* details) {
    if (details) *details = NumberDetails();
    QuotedFields quoted;
    const Status status = readNumbersOnce(source, options, scan, map, matrix, textColumns, dateColumns, texts, threads,
                                          interrupt, error, sizes, details, quoted);
    if (status != Status::Ok || !options.quotedText || quoted.texts.empty() || quoted.unquoted) return status;
    Options plain = options;
    plain.quotedText = false;
    if (details) *details = NumberDetails();
    return readNumbersOnce(source, plain, scan, map, matrix, textColumns, dateColumns, texts, threads, interrupt, error,
                           sizes, details, quoted);
}

}  // namespace

Status readTable(Source& source, const Options& options, const Scan& scan, const ColumnMap& map, double* matrix,
                 TextColumns* textColumns, ColumnMarks* dateColumns, unsigned threads, Interrupt* interrupt, int& error, const Sizes& sizes,
                 NumberDetails* details) {
    return readNumbers(source, options, scan, map, matrix, textColumns, dateColumns, nullptr, threads, interrupt, error,
                       sizes, details);
}

Status readTableAndTexts(Source& source, const Options& options, const Scan& scan, const ColumnMap& map,
                         double* matrix, TextColumns& textColumns, ColumnMarks* dateColumns,
                         std::vector<FieldTexts>& texts, unsigned threads,
                         Interrupt* interrupt, int& error, const Sizes& sizes, NumberDetails* details) {
    return readNumbers(source, options, scan, map, matrix, &textColumns, dateColumns, &texts, threads, interrupt, error,
                       sizes, details);
}

Status readTexts(Source& source, const Options& options, const Scan& scan, const ColumnMap& map,
                 const TextColumns& wanted, std::vector<ColumnTexts>& texts, unsigned threads, Interrupt* interrupt,
                 int& error, const Sizes& sizes) {
    ChunkReading reading{source, options, scan, interrupt, sizes};
    std::vector<std::vector<ColumnTexts>> parts(reading.chunkCount());
    auto work = [&](std::size_t k) {
        TextSink sink(map, wanted);
        reading.readChunk(k, sink);
        parts[k] = std::move(sink.texts());
    };
    Status status = reading.run(threads, work, error);
    if (status != Status::Ok) return status;
    try {  // the chunks' texts, one after another
        texts.assign(map.cols, ColumnTexts());
        for (std::size_t c = 0; c < map.cols; ++c) {
            if (!wanted[c]) continue;
            ColumnTexts& column = texts[c];
            column.ends.reserve(scan.rows);
            for (std::vector<ColumnTexts>& part : parts) {
                const std::uint64_t base = column.bytes.size();
                column.bytes += part[c].bytes;
                for (std::uint64_t end : part[c].ends) column.ends.push_back(base + end);
                part[c] = ColumnTexts();
            }
        }
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    } catch (const std::length_error&) {
        return Status::OutOfMemory;
    }
    return finished(status, source, scan, error);
}

}  // namespace tarnsplit::table
