// The table's second pass: the chunks that the scan found, parsed at once on
// several threads, each straight into its rows of the matrix.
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

#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

namespace tarnsplit::table {

namespace {

// The bytes of a window: [data, end), then a zero byte. atEnd: nothing
// follows end in the chunk.
struct Window {
    const char* data;
    const char* end;
    bool atEnd;
};

// Parses a chunk's records into the matrix, window after window, going on
// where the last window stopped: within a record, at a field's start.
class RecordReader {
public:
    RecordReader(const Options& options, const Scan& scan, double* matrix, std::uint64_t row, std::uint64_t rowEnd)
        : grammar_(options.delimiter), numberFirst_(grammar_.delimiterOutsideNumbers()), empty_(options.emptyValue),
          matrix_(matrix), rows_(scan.rows), cols_(scan.cols), row_(row), rowEnd_(rowEnd) {}

    // Parses what the window holds. Returns where the first byte not taken
    // is (a field, or an empty record's CR, that runs on past the window),
    // or nullptr when the bytes are not the ones the scan counted.
    const char* read(const Window& w) {
        const char* p = w.data;
        while (p != w.end) {
            if (!inRecord_) {
                // A record with nothing in it but its line end is no row.
                if (*p == '\n') {
                    ++p;
                    continue;
                }
                if (*p == '\r') {
                    if (p + 1 == w.end) {
                        if (!w.atEnd) return p;
                        ++p;  // a CR at the very end
                        continue;
                    }
                    if (p[1] == '\n') {
                        p += 2;
                        continue;
                    }
                }
                if (row_ == rowEnd_) return nullptr;  // more records than the scan found
                inRecord_ = true;
                col_ = 0;
            }
            // The record's fields from col_ on, in locals while they run.
            const char delimiter = grammar_.delimiter();
            std::uint64_t col = col_;
            double* element = matrix_ + col * rows_ + row_;
            for (;;) {
                if (col == cols_) return nullptr;  // more fields than the scan found
                // The common case first: a number from the field's first
                // byte to its delimiter or LF, converted on the way.
                const char* t = numberFirst_ ? number::readNumber(p, w.end, *element) : p;
                if (t == p || t == w.end || (*t != delimiter && *t != '\n')) {
                    RecordGrammar::Field field;
                    if (!grammar_.lexField(p, w.end, w.atEnd, field)) {
                        col_ = col;
                        return p;
                    }
                    *element = valueOf(field);
                    t = field.end;
                }
                ++col;
                element += rows_;
                p = t;
                if (p == w.end) break;  // the file's end
                if (*p++ != delimiter) break;  // the LF
                if (p == w.end) {
                    if (!w.atEnd) {
                        col_ = col;
                        return p;
                    }
                    // "1," at the very end: an empty last field.
                    if (col == cols_) return nullptr;
                    *element = empty_;
                    ++col;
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
    double valueOf(const RecordGrammar::Field& field) const {
        if (!field.plain) return std::numeric_limits<double>::quiet_NaN();
        if (!field.quoted) return fieldValue(field.first, field.last, empty_);
        const char* first = field.first;
        while (first != field.last && grammar_.isBlank(*first)) ++first;
        return fieldValue(first, grammar_.trimEnd(first, field.last), empty_);
    }

    // The record ends: the columns it has no field for are padded.
    void endRecord() {
        for (; col_ < cols_; ++col_) matrix_[col_ * rows_ + row_] = empty_;
        ++row_;
        inRecord_ = false;
    }

    RecordGrammar grammar_;
    bool numberFirst_;
    double empty_;
    double* matrix_;
    std::uint64_t rows_;
    std::uint64_t cols_;
    std::uint64_t row_;
    std::uint64_t rowEnd_;
    std::uint64_t col_ = 0;
    bool inRecord_ = false;
};

// What the chunks of one read share: the file, the matrix and how it went.
struct ChunkReading {
    Source& source;
    const Options& options;
    const Scan& scan;
    double* matrix;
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

    void chunk(std::size_t k) {
        try {
            readChunk(k);
        } catch (const std::bad_alloc&) {  // a field too long for memory: no exception may leave a thread
            fail(Status::OutOfMemory, ENOMEM);
        }
    }

    void readChunk(std::size_t k) {
        const Cut& from = scan.cuts[k];
        const Cut& to = scan.cuts[k + 1];
        RecordReader reader(options, scan, matrix, from.record, to.record);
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
            std::size_t have = 0;
            while (have < want) {  // a short read is not the end: read on
                const std::int64_t got = source.read(offset + have, buffer.data() + have, want - have);
                if (got < 0) {
                    fail(Status::ReadError, errno);
                    return;
                }
                if (got == 0) {
                    fail(Status::Changed, 0);  // the file is shorter than the scan found it
                    return;
                }
                have += static_cast<std::size_t>(got);
            }
            buffer[have] = '\0';
            const Window w{buffer.data(), buffer.data() + have, offset + have == to.offset};
            const char* const next = reader.read(w);
            if (!next) {
                fail(Status::Changed, 0);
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
};

// Whether the file still ends where the scan found its end, or has grown
// after a last line end: bytes added after a record that no LF ended would
// have made it another record.
bool endUnchanged(Source& source, const Scan& scan, int& error) {
    const std::uint64_t end = scan.cuts.empty() ? 0 : scan.cuts.back().offset;
    char bytes[2];
    const std::uint64_t from = end > 0 ? end - 1 : 0;
    std::int64_t got = source.read(from, bytes, end > 0 ? 2 : 1);
    if (got < 0) {
        error = errno;
        return false;
    }
    const std::int64_t before = end > 0 ? 1 : 0;
    if (got < before) return false;                        // shorter
    return got == before || (end > 0 && bytes[0] == '\n');  // no more, or more after an LF
}

}  // namespace

Status readTable(Source& source, const Options& options, const Scan& scan, double* matrix, unsigned threads,
                 Interrupt* interrupt, int& error, const Sizes& sizes) {
    ChunkReading reading{source, options, scan, matrix, interrupt, sizes};
    const std::size_t chunks = scan.cuts.size() < 2 ? 0 : scan.cuts.size() - 1;
    auto work = [&reading](std::size_t k) { reading.chunk(k); };
    auto poll = [interrupt] {
        if (interrupt) interrupt->requested();
    };
    parallel::runPieces(parallel::threadsFor(threads, chunks > 1), chunks, work, poll);
    error = reading.error.load();
    const Status status = static_cast<Status>(reading.status.load());
    if (status != Status::Ok) return status;
    if (!endUnchanged(source, scan, error)) return error != 0 ? Status::ReadError : Status::Changed;
    return Status::Ok;
}

}  // namespace tarnsplit::table
