// __tarnread__ (file, name, value, ...): tarnread itself, under tarnread.m,
// which holds its help and tests. Checks the call and its options, reads the
// file by the table rule (parse/table.h), two passes, on up to
// TARNSPLIT_THREADS threads, and returns the matrix and the header's names.
//
// The file is read with pread into windows, never mapped: a file that
// another program shortens while it is read gives short reads, not SIGBUS.
// Ctrl-C is honoured between windows: the threads stop and are joined, then
// Octave's own interrupt ends the call.
#include "file_source.h"
#include "table.h"
#include "threads.h"

#include <octave/oct.h>
#include <octave/file-ops.h>
#include <octave/quit.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include <fcntl.h>
#include <pthread.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Octave notes any signal it catches - Ctrl-C, but also SIGCHLD when a child
// process ends, SIGPIPE, SIGFPE - in octave_signal_caught, which only its
// own thread may handle. That thread lets Octave handle it: octave_quit ()
// throws for an interrupt and for nothing else. What it throws is kept, the
// other threads are told to stop, and it is thrown again once they are
// joined.
class OctaveInterrupt : public tarnsplit::table::Interrupt {
public:
    OctaveInterrupt() : octaveThread_(pthread_self()) {}

    bool requested() override {
        if (octave_signal_caught && pthread_equal(pthread_self(), octaveThread_)) {
            try {
                octave_quit();
            } catch (...) {
                if (!caught_) caught_ = std::current_exception();
                stop_.store(true);
            }
        }
        return stop_.load(std::memory_order_relaxed);
    }

    // After the threads have ended: Octave's own interrupt.
    [[noreturn]] void raise() {
        if (caught_) std::rethrow_exception(caught_);
        error_with_id("Octave:interrupt", "tarnread: interrupted");
    }

private:
    pthread_t octaveThread_;
    std::atomic<bool> stop_{false};
    std::exception_ptr caught_;  // written and read on Octave's thread only
};

[[noreturn]] void changed(const std::string& file) {
    error_with_id("tarnread:changed", "tarnread: %s changed while it was read; read it again", file.c_str());
}

// The result's memory, not yet written. Octave's Matrix (r, c) writes a
// zero into every element first, and on a VM those first writes cost more
// than the whole parse: a fault per 4 KB page, 130 ms for a 48 MB result on
// the one we measure on. Here the read is the only writer, and the memory is
// asked for as transparent huge pages before it, one fault per 2 MB where
// the system allows them (only a hint: a refusal is harmless). The read
// writes every element, padding included, before the matrix is seen.
class ResultMatrix {
public:
    ResultMatrix(octave_idx_type rows, octave_idx_type cols) {
        // safe_numel and allocate throw Octave's error or std::bad_alloc,
        // which Octave reports as out of memory; so would the ArrayRep.
        const dim_vector dims(rows, cols);
        const octave_idx_type count = dims.safe_numel();
        std::allocator<double> allocator;
        double* data = allocator.allocate(static_cast<std::size_t>(count));
        preferHugePages(data, static_cast<std::size_t>(count));
        try {
            array_ = Array<double>(data, dims);  // takes ownership, frees with the same allocator
        } catch (...) {
            allocator.deallocate(data, static_cast<std::size_t>(count));
            throw;
        }
    }

    double* data() { return array_.fortran_vec(); }  // the only owner: no copy
    octave_value value() const { return octave_value(NDArray(array_)); }

private:
    static void preferHugePages(double* data, std::size_t count) {
#if defined(MADV_HUGEPAGE)
        constexpr std::size_t kWorthIt = std::size_t{4} << 20;
        const std::size_t bytes = count * sizeof(double);
        if (bytes < kWorthIt) return;
        const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
        const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
        if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
        (void)data;
        (void)count;
#endif
    }

    Array<double> array_;
};

std::uint64_t headerLines(double value) {
    if (!(value > 0)) return 0;
    return value >= 1.8e19 ? UINT64_MAX : static_cast<std::uint64_t>(value);
}

[[noreturn]] void optionError(const char* message) { error_with_id("tarnread:option", "tarnread: %s", message); }

bool isRealScalar(const octave_value& value) { return value.isnumeric() && value.isreal() && value.numel() == 1; }

bool isRowText(const octave_value& value) { return value.is_string() && value.ndims() == 2 && value.rows() == 1; }

// The call tarnread (file, name, value, ...), checked here rather than in
// tarnread.m: each check costs an interpreted m-file a few microseconds,
// which on a small file was more than reading it.
tarnsplit::table::Options callOptions(const octave_value_list& args, std::string& file) {
    if (args.length() < 1 || args.length() % 2 != 1) print_usage("tarnread");
    if (!(args(0).is_string() && (isRowText(args(0)) || args(0).isempty())))
        optionError("FILE must be a file name, a text of one row");
    file = args(0).isempty() ? std::string() : octave::sys::file_ops::tilde_expand(args(0).string_value());

    tarnsplit::table::Options options;
    for (octave_idx_type k = 1; k < args.length(); k += 2) {
        const octave_value& value = args(k + 1);
        if (!isRowText(args(k)))
            error_with_id("tarnread:option",
                          "tarnread: argument %d must be an option name (HeaderLines, Delimiter or EmptyValue)",
                          static_cast<int>(k + 1));
        const std::string name = args(k).string_value();
        if (strcasecmp(name.c_str(), "HeaderLines") == 0) {
            const double lines = isRealScalar(value) ? value.double_value() : -1;
            if (!(lines >= 0 && lines == std::trunc(lines))) optionError("HeaderLines must be an integer >= 0");
            options.headerLines = headerLines(lines);
        } else if (strcasecmp(name.c_str(), "Delimiter") == 0) {
            const std::string delimiter = value.is_string() && value.numel() == 1 ? value.string_value() : std::string();
            static const char kRefused[] = "0123456789.+-\" \r\n";
            if (delimiter.size() != 1 ||
                std::memchr(kRefused, delimiter[0], sizeof kRefused - 1) != nullptr)
                optionError("Delimiter must be one character, not a digit, '.', '+', '-', '\"', a space, CR or LF");
            options.delimiter = delimiter[0];
        } else if (strcasecmp(name.c_str(), "EmptyValue") == 0) {
            if (!isRealScalar(value)) optionError("EmptyValue must be a real scalar");
            options.emptyValue = value.double_value();
        } else {
            error_with_id("tarnread:option", "tarnread: unknown option '%s' (HeaderLines, Delimiter or EmptyValue)",
                          name.c_str());
        }
    }
    return options;
}

}  // namespace

// The module is compiled with hidden visibility; Octave finds the entry by
// its name, so the entry alone is made visible (and tarnread.map keeps only
// G__tarnread__, the installer, in the dynamic symbol table).
#pragma GCC visibility push(default)
DEFUN_DLD(__tarnread__, args, ,
          "-*- texinfo -*-\n@deftypefn {} {[@var{M}, @var{names}] =} __tarnread__ (@var{file}, @var{name}, "
          "@var{value}, @dots{})\nUndocumented internal function of tarnread.\n@end deftypefn")
{
    std::string file;
    const tarnsplit::table::Options options = callOptions(args, file);

    // Not blocking: opening a FIFO would wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) error_with_id("tarnread:open", "tarnread: cannot open %s: %s", file.c_str(), std::strerror(errno));
    FileSource source(fd);
    struct stat status;
    if (::fstat(fd, &status) != 0)
        error_with_id("tarnread:open", "tarnread: cannot open %s: %s", file.c_str(), std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        error_with_id("tarnread:folder", "tarnread: %s is a folder, not a file", file.c_str());
    // A device or a pipe may never end (/dev/zero): files only.
    if (!S_ISREG(status.st_mode))
        error_with_id("tarnread:open", "tarnread: cannot open %s: not a regular file", file.c_str());

    OctaveInterrupt interrupt;
    // Asked for only by a file large enough to be split: a system call,
    // dear on a VM, that small files need not make.
    const unsigned threads = tarnsplit::parallel::kThreadsFromEnvironment;
    const tarnsplit::table::Scan scan = tarnsplit::table::scanTable(source, options, threads, &interrupt);
    switch (scan.status) {
        case tarnsplit::table::Status::Ok: break;
        case tarnsplit::table::Status::Interrupted: interrupt.raise();
        case tarnsplit::table::Status::Changed: changed(file);
        case tarnsplit::table::Status::UnclosedQuote:
            error_with_id("tarnread:quote", "tarnread: %s: the quoted field that starts on line %llu is never closed",
                          file.c_str(), static_cast<unsigned long long>(scan.quoteLine));
        case tarnsplit::table::Status::OutOfMemory: throw std::bad_alloc();
        default:
            error_with_id("tarnread:read", "tarnread: cannot read %s: %s", file.c_str(), std::strerror(scan.error));
    }

    // Too large a matrix ends the call with Octave's out-of-memory error,
    // before the counts are cast to Octave's index type (32 bits in some
    // builds) and before anything is allocated.
    if (!tarnsplit::table::matrixFits(scan.rows, scan.cols,
                                      static_cast<std::uint64_t>(std::numeric_limits<octave_idx_type>::max())))
        throw std::bad_alloc();
    ResultMatrix matrix(static_cast<octave_idx_type>(scan.rows), static_cast<octave_idx_type>(scan.cols));
    int error = 0;
    const tarnsplit::table::Status read = tarnsplit::table::readTable(
        source, options, scan, matrix.data(), threads, &interrupt, error);
    switch (read) {
        case tarnsplit::table::Status::Ok: break;
        case tarnsplit::table::Status::Interrupted: interrupt.raise();
        case tarnsplit::table::Status::Changed: changed(file);
        case tarnsplit::table::Status::OutOfMemory: throw std::bad_alloc();
        default:
            error_with_id("tarnread:read", "tarnread: cannot read %s: %s", file.c_str(), std::strerror(error));
    }

    Cell names(1, static_cast<octave_idx_type>(scan.names.size()));
    for (std::size_t k = 0; k < scan.names.size(); ++k) names(k) = octave_value(scan.names[k]);
    if (options.headerLines == 0) names = Cell();
    return ovl(matrix.value(), names);
}
#pragma GCC visibility pop
