// The table's second pass: the chunks that the scan found, parsed at once on
// several threads, each straight into its rows of the matrix.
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

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The bytes of a window: [data, end), then a zero byte that keeps every read
// one past a field's end within the buffer. atEnd: nothing follows end in
// the chunk.
struct Window {
    const char* data;
    const char* end;
    bool atEnd;
};

// Parses records out of a window into the matrix. A record that runs past
// the window's end (while more of the chunk follows) is left for the next
// window, which begins with it.
class RecordReader {
public:
    RecordReader(const Options& options, const Scan& scan, double* matrix)
        : delimiter_(options.delimiter), empty_(options.emptyValue), matrix_(matrix), rows_(scan.rows),
          cols_(scan.cols) {
        // A delimiter that can be part of a number ("1e5" with 'e') rules out
        // reading a number before its field's end is known.
        static const char kNumberChars[] = "eEiInNfFtTyYaA()_xXpP";
        numberFirst_ = std::strchr(kNumberChars, delimiter_) == nullptr;
    }

    // Parses the records of the window, from row on, at most until rowEnd.
    // Returns where the first record not read begins.
    const char* read(const Window& w, std::uint64_t& row, std::uint64_t rowEnd) {
        const char* p = w.data;
        while (row < rowEnd && p < w.end) {
            const char* next = record(w, p, row);
            if (!next) break;  // runs past the window
            p = next;
        }
        return p;
    }

private:
    bool endsRecord(const char* t, const Window& w) const {
        if (t == w.end) return true;
        if (*t == '\n') return true;
        return *t == '\r' && (t + 1 == w.end ? w.atEnd : t[1] == '\n');
    }

    // One record at p: its values into row (unless it is empty, which is no
    // row). Returns the first byte after it, or nullptr when it runs past a
    // window that is not the chunk's last.
    const char* record(const Window& w, const char* p, std::uint64_t& row) {
        // Empty: an LF at once, or a CR before an LF (or the end).
        if (*p == '\n') return p + 1;
        if (*p == '\r' && (p + 1 == w.end ? w.atEnd : p[1] == '\n')) return p + 1 == w.end ? w.end : p + 2;

        std::uint64_t col = 0;
        for (;;) {
            double value;
            const char* t = field(w, p, value);
            if (!t) return nullptr;
            if (col < cols_) matrix_[col * rows_ + row] = value;
            ++col;
            if (t == w.end) {
                if (!w.atEnd) return nullptr;
                p = t;
                break;
            }
            if (*t == delimiter_) {
                p = t + 1;
                continue;
            }
            // An LF, or a CR before it or before the end.
            p = (*t == '\r') ? (t + 1 == w.end ? t + 1 : t + 2) : t + 1;
            break;
        }
        for (; col < cols_; ++col) matrix_[col * rows_ + row] = empty_;
        ++row;
        return p;
    }

    // One field at p: its value, and where it ends (at its delimiter, at the
    // LF or CR that ends the record, or at the window's end); nullptr when it
    // runs past a window that is not the chunk's last.
    const char* field(const Window& w, const char* p, double& value) {
        while (isBlank(*p, delimiter_)) ++p;  // the zero byte after the window stops this
        if (p == w.end) {
            if (!w.atEnd) return nullptr;
            value = empty_;
            return p;
        }
        const char c = *p;
        if (c == delimiter_ || endsRecord(p, w)) {
            value = empty_;
            return p;
        }
        if (c == '"') return quoted(w, p, value);
        if (numberFirst_ && c != '\r' && !number::isCSpace(c)) {
            // The common case: a number, then blanks, then the field's end.
            const char* const number = number::readNumber(p, w.end, value);
            if (number != p) {
                const char* t = number;
                while (isBlank(*t, delimiter_)) ++t;
                if (t == w.end && !w.atEnd) return nullptr;
                if (*t == delimiter_ || endsRecord(t, w)) return t;
            }
        }
        // Anything else: find the field's end, then read it whole.
        const char* const t = fieldEnd(w, p);
        if (!t) return nullptr;
        const char* last = t;
        if (last != p && last[-1] == '\r' && (t == w.end || *t == '\n')) --last;  // the CR of a line end
        while (last != p && isBlank(last[-1], delimiter_)) --last;
        value = fieldValue(p, last, empty_);
        return t;
    }

    // A quoted field at p: its value is read from what is inside; after the
    // closing quote only blanks may follow, or it holds no number.
    const char* quoted(const Window& w, const char* p, double& value) {
        const char* s = p + 1;
        bool doubled = false;
        const char* close;
        for (;;) {
            close = static_cast<const char*>(std::memchr(s, '"', static_cast<std::size_t>(w.end - s)));
            if (!close) {
                if (!w.atEnd) return nullptr;
                value = kNaN;  // never closed: only if the file changed after the scan
                return w.end;
            }
            if (close + 1 == w.end && !w.atEnd) return nullptr;  // "" or the close: the next byte decides
            if (close + 1 != w.end && close[1] == '"') {
                doubled = true;
                s = close + 2;
                continue;
            }
            break;
        }
        // A '"' inside makes no number.
        if (doubled) {
            value = kNaN;
        } else {
            const char* first = p + 1;
            const char* last = close;
            while (first != last && isBlank(*first, delimiter_)) ++first;
            while (last != first && isBlank(last[-1], delimiter_)) --last;
            value = fieldValue(first, last, empty_);
        }
        const char* t = close + 1;
        while (isBlank(*t, delimiter_)) ++t;
        if (t == w.end && !w.atEnd) return nullptr;
        if (*t == delimiter_ || endsRecord(t, w)) return t;
        value = kNaN;  // more after the closing quote; quotes are ordinary now
        return fieldEnd(w, t);
    }

    // Where an unquoted stretch of a field ends: at the delimiter, at the LF,
    // or at the window's end; nullptr when the field runs past a window that
    // is not the chunk's last.
    const char* fieldEnd(const Window& w, const char* t) const {
        while (t != w.end && *t != delimiter_ && *t != '\n') ++t;
        return (t == w.end && !w.atEnd) ? nullptr : t;
    }

    char delimiter_;
    double empty_;
    bool numberFirst_;
    double* matrix_;
    std::uint64_t rows_;
    std::uint64_t cols_;
};

struct Job {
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
        } catch (const std::bad_alloc&) {  // a record too long for memory: no exception may leave a thread
            fail(Status::OutOfMemory, ENOMEM);
        }
    }

    void readChunk(std::size_t k) {
        const Cut& from = scan.cuts[k];
        const Cut& to = scan.cuts[k + 1];
        std::uint64_t offset = from.offset;
        std::uint64_t row = from.record;
        RecordReader reader(options, scan, matrix);
        // A window, or the whole chunk where that is less.
        const std::uint64_t span = to.offset - from.offset;
        std::vector<char> buffer((span < sizes.window ? static_cast<std::size_t>(span) : sizes.window) + 1);
        while (row < to.record && offset < to.offset && !stop.load(std::memory_order_relaxed)) {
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
                if (got == 0) break;
                have += static_cast<std::size_t>(got);
            }
            if (have == 0) break;  // the file is shorter than it was
            buffer[have] = '\0';
            const Window w{buffer.data(), buffer.data() + have, offset + have >= to.offset || have < want};
            const char* next = reader.read(w, row, to.record);
            if (next == w.data) {
                if (w.atEnd) break;
                buffer.resize(2 * buffer.size());  // a record longer than the window
                continue;
            }
            offset += static_cast<std::uint64_t>(next - w.data);
        }
        // Rows the file no longer has a record for.
        for (; row < to.record; ++row)
            for (std::uint64_t col = 0; col < scan.cols; ++col) matrix[col * scan.rows + row] = options.emptyValue;
    }
};

}  // namespace

Status readTable(Source& source, const Options& options, const Scan& scan, double* matrix, unsigned threads,
                 Interrupt* interrupt, int& error, const Sizes& sizes) {
    Job job{source, options, scan, matrix, interrupt, sizes};
    const std::size_t chunks = scan.cuts.size() < 2 ? 0 : scan.cuts.size() - 1;
    auto work = [&job](std::size_t k) { job.chunk(k); };
    parallel::runPieces(parallel::threadsFor(threads, chunks > 1), chunks, work);
    error = job.error.load();
    return static_cast<Status>(job.status.load());
}

}  // namespace tarnsplit::table
