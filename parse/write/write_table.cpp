// The table writer's pieces: each a run of elements in row order, made into
// text by one thread in a buffer of its own, then handed to the output when
// its turn comes (every piece before it written). A thread waiting for its
// turn has a piece ready; the others go on making theirs, so the output is
// busy while the text is made.
#include "write_table.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace tarnsplit::write {
namespace {

char* copy(char* out, const std::string& text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* writeElement(char* out, double value, const WriteOptions& options) {
    if (value != value) return copy(out, options.missing);
    return writeDouble(out, value, options.number);
}
char* writeElement(char* out, float value, const WriteOptions& options) {
    if (value != value) return copy(out, options.missing);
    return writeSingle(out, value, options.number);
}
char* writeElement(char* out, bool value, const WriteOptions&) {
    *out = value ? '1' : '0';
    return out + 1;
}
template <typename Integer>
char* writeElement(char* out, Integer value, const WriteOptions&) {
    if constexpr (std::is_signed_v<Integer>) return writeInteger(out, static_cast<std::int64_t>(value));
    else return writeInteger(out, static_cast<std::uint64_t>(value));
}

// Elements [first, last) in row order: their fields, with a delimiter
// between fields and the line end after each row's last.
template <typename T>
char* writeElements(char* out, const Matrix& matrix, std::uint64_t first, std::uint64_t last,
                    const WriteOptions& options) {
    const T* const data = static_cast<const T*>(matrix.data);
    std::uint64_t row = first / matrix.cols;
    std::uint64_t col = first % matrix.cols;
    for (std::uint64_t e = first; e < last; ++e) {
        out = writeElement(out, data[col * matrix.rows + row], options);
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

char* writePiece(char* out, const Matrix& m, std::uint64_t first, std::uint64_t last, const WriteOptions& o) {
    switch (m.type) {
        case ElementType::Double: return writeElements<double>(out, m, first, last, o);
        case ElementType::Single: return writeElements<float>(out, m, first, last, o);
        case ElementType::Int8: return writeElements<std::int8_t>(out, m, first, last, o);
        case ElementType::UInt8: return writeElements<std::uint8_t>(out, m, first, last, o);
        case ElementType::Int16: return writeElements<std::int16_t>(out, m, first, last, o);
        case ElementType::UInt16: return writeElements<std::uint16_t>(out, m, first, last, o);
        case ElementType::Int32: return writeElements<std::int32_t>(out, m, first, last, o);
        case ElementType::UInt32: return writeElements<std::uint32_t>(out, m, first, last, o);
        case ElementType::Int64: return writeElements<std::int64_t>(out, m, first, last, o);
        case ElementType::UInt64: return writeElements<std::uint64_t>(out, m, first, last, o);
        case ElementType::Logical: return writeElements<bool>(out, m, first, last, o);
    }
    return out;
}

// The pieces' buffers, kept for the next piece: no more are ever made than
// threads run at once, and a buffer touched once is not touched fresh again.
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

struct Job {
    Job(const Matrix& matrix, const WriteOptions& options, Output& output, parallel::Interrupt* interrupt,
        std::uint64_t perPiece, std::size_t bufferSize)
        : matrix(matrix), options(options), output(output), interrupt(interrupt),
          elements(matrix.rows * matrix.cols), perPiece(perPiece), buffers(bufferSize) {}

    const Matrix& matrix;
    const WriteOptions& options;
    Output& output;
    parallel::Interrupt* interrupt;
    std::uint64_t elements;       // all of the matrix's
    std::uint64_t perPiece;       // elements a piece holds
    Buffers buffers;

    std::mutex mutex;             // guards next and wakes the threads waiting for their turn
    std::condition_variable turn;
    std::size_t next = 0;         // the piece whose turn it is to be written
    std::atomic<bool> stop{false};
    Status status = Status::Ok;   // the first failure; written under mutex

    void fail(Status why) {
        std::lock_guard<std::mutex> lock(mutex);
        if (status == Status::Ok) status = why;
        stop.store(true);
        turn.notify_all();
    }

    bool stopping() {
        if (interrupt && interrupt->requested()) fail(Status::Interrupted);
        return stop.load(std::memory_order_relaxed);
    }

    void operator()(std::size_t piece) {
        if (stopping()) return;
        char* const buffer = buffers.take();
        if (!buffer) return fail(Status::OutOfMemory);
        const std::uint64_t first = piece * perPiece;
        const std::uint64_t last = std::min(elements, first + perPiece);
        const char* const end = writePiece(buffer, matrix, first, last, options);
        if (awaitTurn(piece)) {
            if (output.write(buffer, static_cast<std::size_t>(end - buffer))) {
                std::lock_guard<std::mutex> lock(mutex);
                next = piece + 1;
                turn.notify_all();
            } else {
                fail(Status::WriteError);
            }
        }
        buffers.give(buffer);
    }

    // Until every piece before this one is written; false when the job
    // stops first. Wakes every millisecond to pass the host's interrupt on.
    bool awaitTurn(std::size_t piece) {
        std::unique_lock<std::mutex> lock(mutex);
        while (next != piece) {
            if (stop.load()) return false;
            turn.wait_for(lock, std::chrono::milliseconds(1));
            if (next != piece && interrupt) {
                lock.unlock();
                stopping();
                lock.lock();
            }
        }
        return !stop.load();
    }
};

}  // namespace

Status writeTable(const Matrix& matrix, const WriteOptions& options, Output& output, unsigned threads,
                  parallel::Interrupt* interrupt, const Sizes& sizes) {
    if (matrix.rows == 0 || matrix.cols == 0) return Status::Ok;
    const std::size_t fieldMost = std::max(kLongestNumber, options.missing.size()) + options.lineEnd.size();
    const std::uint64_t perPiece = std::max<std::uint64_t>(1, sizes.piece / fieldMost);
    Job job(matrix, options, output, interrupt, perPiece, static_cast<std::size_t>(perPiece) * fieldMost);
    const std::size_t pieces = static_cast<std::size_t>((job.elements + perPiece - 1) / perPiece);
    auto poll = [&job] { job.stopping(); };
    parallel::runPieces(parallel::threadsFor(threads, pieces > 1), pieces, job, poll);
    return job.status;
}

}  // namespace tarnsplit::write
