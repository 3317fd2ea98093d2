// The table writer's pieces: each a run of elements in row order, made into
// text by one thread in a buffer of its own, and handed to the output in
// order by whichever thread made the piece whose turn it is. The others go
// on making pieces meanwhile, so the output is busy while text is made.
#include "write_table.h"

#include "date_text.h"
#include "quote_rule.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace tarnsplit::write {
namespace {

char* copy(char* out, const std::string& text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// A number written with a decimal comma that could as well be a whole
// number with its thousands grouped ("1,234", "-15,678") gets a fourth
// decimal, 0: a reader must not take 1.234 for 1234, nor give up on it.
// [out, end) is the number's text; returns its new end.
inline char* unlikeThousands(char* out, char* end) {
    const char* p = out + (*out == '-');
    const std::ptrdiff_t lead = end - p - 4;  // digits before the comma
    if (lead < 1 || lead > 3 || p[lead] != ',' || *p == '0') return end;
    for (const char* q = p; q != end; ++q)
        if ((*q < '0' || *q > '9') && q != p + lead) return end;
    *end = '0';
    return end + 1;
}

// What a NaN is written as in the first, the last and the other columns
// (write_table.h says why they differ).
//
// It also holds the rules that say which texts must be quoted, for their
// bytes (QuoteRule) and for looking like values to a reader
// (ReadsAsValue), made once for every piece.
struct MissingTexts {
    MissingTexts(const std::string& missing, std::uint64_t cols, char delimiter)
        : middle(missing), last(missing), quoteRule(delimiter), readsAsValue(missing) {
        const std::string quoted = '"' + missing + '"';
        if (missing.empty()) last = quoted;
        if (missing.empty() && delimiter == ' ') middle = quoted;  // runs of blanks are one delimiter
        const bool comment = !missing.empty() && (missing[0] == '#' || missing[0] == '%');
        first = comment || (missing.empty() && (cols == 1 || delimiter == ' ')) ? quoted : missing;
    }
    const std::string& of(std::uint64_t col, std::uint64_t cols) const {
        return col == 0 ? first : col + 1 == cols ? last : middle;
    }
    std::size_t longest() const { return std::max(first.size(), last.size()); }

    std::string first, middle, last;
    QuoteRule quoteRule;
    ReadsAsValue readsAsValue;
};

template <typename T>
struct IsComplex : std::false_type {};
template <typename T>
struct IsComplex<std::complex<T>> : std::true_type {};

// A date column's element as a double (never complex: the host refuses
// dates of a complex matrix).
template <typename T>
double realPart(T value) {
    if constexpr (IsComplex<T>::value) return static_cast<double>(value.real());
    else return static_cast<double>(value);
}

// One element's field, in column col of cols: NaN as that column's
// missing text (looked up only for a NaN: the common path takes none).
template <typename T>
char* writeElement(char* out, T value, const WriteOptions& options, const MissingTexts& missing, std::uint64_t col,
                   std::uint64_t cols) {
    if constexpr (std::is_same_v<T, bool>) {
        *out = value ? '1' : '0';
        return out + 1;
    } else if constexpr (IsComplex<T>::value) {
        if (value.real() != value.real() || value.imag() != value.imag()) return copy(out, missing.of(col, cols));
        return writeComplex(out, value.real(), value.imag(), options.number);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (value != value) return copy(out, missing.of(col, cols));
        char* const end = std::is_same_v<T, double> ? writeDouble(out, static_cast<double>(value), options.number)
                                                    : writeSingle(out, static_cast<float>(value), options.number);
        return options.number.decimal == ',' ? unlikeThousands(out, end) : end;
    } else if constexpr (std::is_signed_v<T>) {
        return writeInteger(out, static_cast<std::int64_t>(value));
    } else {
        return writeInteger(out, static_cast<std::uint64_t>(value));
    }
}

// The most bytes a text may take: every character a quote, doubled, and
// the two quotes around.
std::size_t textMost(const Text& text) { return 2 * text.size + 2; }
std::size_t textMost(std::size_t size) { return 2 * size + 2; }

// Whether a text in column col of cols must be quoted to read back as it
// is (write_table.h lists why).
bool textNeedsQuotes(const Text& text, const WriteOptions& options, const MissingTexts& missing, std::uint64_t col,
                     std::uint64_t cols) {
    if (text.size == 0) return col + 1 == cols || options.delimiter == ' ';  // as an empty missing text
    return missing.quoteRule.needsQuotes(text.data, text.size, col == 0) ||
           (!text.number && missing.readsAsValue(text.data, text.size));
}

// size bytes from `from` to out, which may overlap (a date made in place),
// and their end there. Most texts are short words: up to 16 bytes are
// moved by loads of both ends made before any store, where a call to
// memmove would cost more than the move.
inline char* moveText(char* out, const char* from, std::size_t size) {
    if (size >= 8 && size <= 16) {
        std::uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + size - 8, 8);
        std::memcpy(out, &head, 8);
        std::memcpy(out + size - 8, &tail, 8);
    } else if (size >= 4 && size < 8) {
        std::uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + size - 4, 4);
        std::memcpy(out, &head, 4);
        std::memcpy(out + size - 4, &tail, 4);
    } else if (size > 0 && size < 4) {
        const char first = from[0], middle = from[size / 2], last = from[size - 1];
        out[0] = first;
        out[size / 2] = middle;
        out[size - 1] = last;
    } else if (size > 16) {
        std::memmove(out, from, size);
    }
    return out + size;
}

// A text quoted, "" for each quote in it. Out of writeText's line: the
// unquoted words that most texts are then pay no register kept for it.
__attribute__((noinline)) char* writeQuoted(char* out, const Text& text) {
    const char* const from = text.data;
    const std::size_t size = text.size;
    const auto at = [](const char* p) { return reinterpret_cast<std::uintptr_t>(p); };
    if (at(from) >= at(out) + textMost(size) || at(from) + size <= at(out)) {  // apart: one pass
        *out++ = '"';
        for (std::size_t k = 0; k < size; ++k) {
            if (from[k] == '"') *out++ = '"';
            *out++ = from[k];
        }
        *out++ = '"';
        return out;
    }
    // Backwards: the text stands at out already (a date made in place).
    std::size_t quotes = 0;
    for (std::size_t k = 0; k < size; ++k) quotes += from[k] == '"';
    char* const end = out + size + quotes + 2;
    char* q = end;
    *--q = '"';
    for (std::size_t k = size; k-- > 0;) {
        const char c = from[k];
        *--q = c;
        if (c == '"') *--q = '"';
    }
    *out = '"';
    return end;
}

char* writeText(char* out, const Text& text, const WriteOptions& options, const MissingTexts& missing,
                std::uint64_t col, std::uint64_t cols) {
    const bool quoted = options.quote == Quote::All ||
                        (options.quote == Quote::Minimal && textNeedsQuotes(text, options, missing, col, cols));
    if (quoted) return writeQuoted(out, text);
    return moveText(out, text.data, text.size);
}

// A date column's element: its date, as a text quoted as any other (a
// blank or a '/' in it may be the delimiter), or its missing text.
char* writeDate(char* out, double value, const WriteOptions& options, const MissingTexts& missing, std::uint64_t col,
                std::uint64_t cols) {
    if (value != value) return copy(out, missing.of(col, cols));
    // Made where it goes, one byte on: quoted, it moves by the opening quote.
    char* const text = out + 1;
    const char* const end = !options.dateLayout.empty()
                                ? date::layoutText(text, value, options.dateValue, options.dateLayout)
                                : date::isoDateText(text, value, options.dateValue, options.dates[col] == DateStyle::Days);
    // A date's own text: quoted for the delimiter, not for reading as a date.
    return writeText(out, Text{text, static_cast<std::size_t>(end - text), true}, options, missing, col, cols);
}

// The text in element (row, col)'s place, or nullptr.
const Text* textAt(const Matrix& matrix, std::uint64_t row, std::uint64_t col) {
    const std::vector<Text>& column = (*matrix.texts)[col];
    if (column.empty() || column[row].data == nullptr) return nullptr;
    return &column[row];
}

// Elements [first, last) in row order: their fields, with a delimiter
// between fields and the line end after each row's last; with texts, each
// element's text where it has one.
template <typename T, bool kTexts>
char* writeElements(char* out, const Matrix& matrix, std::uint64_t first, std::uint64_t last,
                    const WriteOptions& options, const MissingTexts& missing) {
    const T* const data = static_cast<const T*>(matrix.data);
    std::uint64_t row = first / matrix.cols;
    std::uint64_t col = first % matrix.cols;
    for (std::uint64_t e = first; e < last; ++e) {
        const Text* const text = kTexts && matrix.texts ? textAt(matrix, row, col) : nullptr;
        if (text) out = writeText(out, *text, options, missing, col, matrix.cols);
        else if (kTexts && !IsComplex<T>::value && !options.dates.empty() && options.dates[col] != DateStyle::Number)
            out = writeDate(out, realPart(data[col * matrix.rows + row]), options, missing, col, matrix.cols);
        else out = writeElement(out, data[col * matrix.rows + row], options, missing, col, matrix.cols);
        if (++col < matrix.cols) {
            *out++ = options.delimiter;
        } else {
            col = 0;
            ++row;
            out = copy(out, options.lineEnd);
        }
    }
    return out;
}

template <bool kTexts>
char* writePieceOf(char* out, const Matrix& m, std::uint64_t first, std::uint64_t last, const WriteOptions& o,
                   const MissingTexts& t) {
    switch (m.type) {
        case ElementType::Double: return writeElements<double, kTexts>(out, m, first, last, o, t);
        case ElementType::Single: return writeElements<float, kTexts>(out, m, first, last, o, t);
        case ElementType::Int8: return writeElements<std::int8_t, kTexts>(out, m, first, last, o, t);
        case ElementType::UInt8: return writeElements<std::uint8_t, kTexts>(out, m, first, last, o, t);
        case ElementType::Int16: return writeElements<std::int16_t, kTexts>(out, m, first, last, o, t);
        case ElementType::UInt16: return writeElements<std::uint16_t, kTexts>(out, m, first, last, o, t);
        case ElementType::Int32: return writeElements<std::int32_t, kTexts>(out, m, first, last, o, t);
        case ElementType::UInt32: return writeElements<std::uint32_t, kTexts>(out, m, first, last, o, t);
        case ElementType::Int64: return writeElements<std::int64_t, kTexts>(out, m, first, last, o, t);
        case ElementType::UInt64: return writeElements<std::uint64_t, kTexts>(out, m, first, last, o, t);
        case ElementType::Logical: return writeElements<bool, kTexts>(out, m, first, last, o, t);
        case ElementType::ComplexDouble: return writeElements<std::complex<double>, kTexts>(out, m, first, last, o, t);
        case ElementType::ComplexSingle: return writeElements<std::complex<float>, kTexts>(out, m, first, last, o, t);
    }
    return out;
}

char* writePiece(char* out, const Matrix& m, std::uint64_t first, std::uint64_t last, const WriteOptions& o,
                 const MissingTexts& t) {
    return m.texts || !o.dates.empty() ? writePieceOf<true>(out, m, first, last, o, t)
                                        : writePieceOf<false>(out, m, first, last, o, t);
}

// The most bytes elements [first, last) may take, each at most fieldMost
// but for its text.
std::size_t pieceMost(const Matrix& m, std::uint64_t first, std::uint64_t last, std::size_t fieldMost) {
    std::size_t most = static_cast<std::size_t>(last - first) * fieldMost;
    if (!m.texts) return most;
    for (std::uint64_t e = first; e < last; ++e)
        if (const Text* text = textAt(m, e / m.cols, e % m.cols)) most += textMost(*text);
    return most;
}

// The pieces' buffers, kept for the next piece: no more are made than
// pieces may be in hand at once, and a buffer touched once is not touched
// fresh again.
class Buffers {
public:
    explicit Buffers(std::size_t size) : size_(size) {}

    // nullptr when out of memory.
    char* take() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!free_.empty()) {
            char* buffer = free_.back();
            free_.pop_back();
            return buffer;
        }
        try {
            free_.reserve(all_.size() + 1);
            all_.push_back(std::make_unique<char[]>(size_));
            return all_.back().get();
        } catch (const std::bad_alloc&) {
            return nullptr;
        } catch (const std::length_error&) {
            return nullptr;
        }
    }

    void give(char* buffer) {
        std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(buffer);  // room reserved by take()
    }

private:
    std::size_t size_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<char[]>> all_;
    std::vector<char*> free_;
};

// A piece's text, made and waiting for its turn: in one of the buffers,
// or in one of its own where its texts outgrow them.
struct Made {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::unique_ptr<char[]> own;
};

struct Job {
    Job(const Matrix& matrix, const WriteOptions& options, const MissingTexts& missing, Output& output,
        parallel::Interrupt* interrupt, std::uint64_t begin, std::uint64_t elements, std::uint64_t perPiece,
        std::size_t fieldMost, std::size_t pieces, std::size_t ahead)
        : matrix(matrix), options(options), missing(missing), output(output), interrupt(interrupt), begin(begin),
          elements(elements), perPiece(perPiece), fieldMost(fieldMost), bufferSize(perPiece * fieldMost + kRoom),
          ahead(ahead), buffers(bufferSize), made(pieces) {}

    const Matrix& matrix;
    const WriteOptions& options;
    const MissingTexts& missing;
    Output& output;
    parallel::Interrupt* interrupt;
    const std::uint64_t begin;     // the first element the pieces hold
    const std::uint64_t elements;  // all of the matrix's
    const std::uint64_t perPiece;  // elements a piece holds
    const std::size_t fieldMost;   // the most bytes an element but a text takes
    const std::size_t bufferSize;
    const std::size_t ahead;       // pieces past the next to write that may be made: bounds the buffers
    Buffers buffers;

    std::mutex mutex;              // guards what follows
    std::condition_variable room;  // next moved on
    std::vector<Made> made;        // by piece, until written
    std::size_t next = 0;          // the piece to write next
    bool writing = false;          // a thread is writing pieces out
    std::atomic<bool> stop{false};
    Status status = Status::Ok;    // the first failure

    void fail(Status why) {
        std::lock_guard<std::mutex> lock(mutex);
        failLocked(why);
    }
    void failLocked(Status why) {
        if (status == Status::Ok) status = why;
        stop.store(true);
        room.notify_all();
    }

    bool stopping() {
        if (interrupt && interrupt->requested()) fail(Status::Interrupted);
        return stop.load(std::memory_order_relaxed);
    }

    void operator()(std::size_t piece) {
        if (stopping() || !awaitRoom(piece)) return;
        const std::uint64_t first = begin + piece * perPiece;
        const std::uint64_t last = std::min(elements, first + perPiece);
        Made result;
        const std::size_t most = pieceMost(matrix, first, last, fieldMost) + kRoom;
        if (most > bufferSize) {
            try {
                result.own = std::make_unique<char[]>(most);
            } catch (const std::bad_alloc&) {
                return fail(Status::OutOfMemory);
            }
            result.buffer = result.own.get();
        } else {
            result.buffer = buffers.take();
            if (!result.buffer) return fail(Status::OutOfMemory);
        }
        const char* const end = writePiece(result.buffer, matrix, first, last, options, missing);
        result.size = static_cast<std::size_t>(end - result.buffer);

        std::unique_lock<std::mutex> lock(mutex);
        made[piece] = std::move(result);
        // The thread that makes the next piece writes it, and every piece
        // made after it that is waiting; the others go on making theirs.
        if (piece != next || writing) return;
        writing = true;
        while (!stop.load() && next < made.size() && made[next].buffer) {
            Made out = std::move(made[next]);
            made[next] = Made();
            lock.unlock();
            const bool written = output.write(out.buffer, out.size);
            if (!out.own) buffers.give(out.buffer);
            out.own.reset();
            lock.lock();
            if (!written) {
                failLocked(Status::WriteError);
                break;
            }
            ++next;
            room.notify_all();
        }
        writing = false;
    }

    // Until the piece is within `ahead` of the next to write; false when the
    // job stops first. Wakes every millisecond to pass the host's interrupt on.
    bool awaitRoom(std::size_t piece) {
        std::unique_lock<std::mutex> lock(mutex);
        while (piece >= next + ahead && !stop.load()) {
            room.wait_for(lock, std::chrono::milliseconds(1));
            if (interrupt) {
                lock.unlock();
                stopping();
                lock.lock();
            }
        }
        return !stop.load();
    }
};

// Whether the matrix's first row has a NaN, and no text in any cell.
bool firstRowMissing(const Matrix& matrix) {
    bool any = false;
    for (std::uint64_t c = 0; c < matrix.cols; ++c) {
        if (matrix.texts && textAt(matrix, 0, c)) return false;
        const std::uint64_t at = c * matrix.rows;
        const double* const doubles = static_cast<const double*>(matrix.data);
        const float* const singles = static_cast<const float*>(matrix.data);
        const bool nan = matrix.type == ElementType::Double   ? std::isnan(doubles[at])
                         : matrix.type == ElementType::Single ? std::isnan(singles[at])
                         : matrix.type == ElementType::ComplexDouble
                             ? std::isnan(doubles[2 * at]) || std::isnan(doubles[2 * at + 1])
                         : matrix.type == ElementType::ComplexSingle
                             ? std::isnan(singles[2 * at]) || std::isnan(singles[2 * at + 1])
                             : false;
        any = any || nan;
    }
    return any;
}

}  // namespace

bool dateStyles(const Matrix& matrix, const std::vector<std::uint64_t>& dateColumns, date::DateValue kind,
                const date::DateLayout& layout, std::vector<DateStyle>& styles, std::uint64_t& badRow,
                std::uint64_t& badCol) {
    styles.assign(matrix.cols, DateStyle::Number);
    const double* const data = static_cast<const double*>(matrix.data);
    for (std::uint64_t c : dateColumns) {
        if (c >= matrix.cols) continue;
        bool wholeDays = true;
        std::size_t bad = 0;
        if (!date::datesWritable(data + c * matrix.rows, static_cast<std::size_t>(matrix.rows), kind, layout, wholeDays,
                                 bad)) {
            badRow = bad;
            badCol = c;
            return false;
        }
        styles[c] = wholeDays ? DateStyle::Days : DateStyle::DateTimes;
    }
    return true;
}

Status writeTable(const Matrix& matrix, const WriteOptions& options, Output& output, unsigned threads,
                  parallel::Interrupt* interrupt, const Sizes& sizes) {
    if (matrix.rows == 0 || matrix.cols == 0) return Status::Ok;
    const MissingTexts missing(options.missing, matrix.cols, options.delimiter);
    const std::size_t dateMost = textMost(options.dateLayout.empty() ? date::kIsoDateMost
                                                                     : date::layoutTextMost(options.dateLayout));
    const std::size_t fieldMost =
        std::max({matrix.type == ElementType::ComplexDouble || matrix.type == ElementType::ComplexSingle
                      ? kLongestComplex
                      : kLongestNumber,
                  missing.longest(), options.dates.empty() ? 0 : dateMost}) +
        options.lineEnd.size();
    const std::uint64_t elements = matrix.rows * matrix.cols;
    std::uint64_t begin = 0;
    if (options.firstRowStartsFile && readAs(options.missing, options.number.decimal) == table::FieldKind::Text &&
        firstRowMissing(matrix)) {
        // Written apart, NaN as empty fields: a first record with such a
        // text above numbers might read as names, one without text never.
        try {
            const MissingTexts empty(std::string(), matrix.cols, options.delimiter);
            // Its numbers and dates as any row's: fieldMost bytes each.
            std::string row(pieceMost(matrix, 0, matrix.cols, fieldMost) + kRoom, '\0');
            const char* const end = writePiece(&row[0], matrix, 0, matrix.cols, options, empty);
            if (!output.write(row.data(), static_cast<std::size_t>(end - row.data()))) return Status::WriteError;
        } catch (const std::bad_alloc&) {
            return Status::OutOfMemory;
        } catch (const std::length_error&) {
            return Status::OutOfMemory;
        }
        begin = matrix.cols;
        if (begin == elements) return Status::Ok;
    }
    const std::uint64_t perPiece = std::max<std::uint64_t>(1, sizes.piece / fieldMost);
    const std::size_t pieces = static_cast<std::size_t>((elements - begin + perPiece - 1) / perPiece);
    const unsigned used = parallel::threadsFor(threads, pieces > 1);
    // Twice the threads: a thread whose piece is made before the one to
    // write next goes on to another instead of waiting.
    Job job(matrix, options, missing, output, interrupt, begin, elements, perPiece, fieldMost, pieces,
            2 * std::size_t{used});
    auto poll = [&job] { job.stopping(); };
    parallel::runPieces(used, pieces, job, poll);
    return job.status;
}

}  // namespace tarnsplit::write
