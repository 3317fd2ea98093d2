// __tarnread__ (file, name, value, ...): tarnread itself, under tarnread.m,
// which holds its help and tests. Checks the call and its options, reads the
// file by the table rule (parse/table.h), two passes, on up to
// TARNSPLIT_THREADS threads, and returns the matrix and the header's names.
//
// The file is read with pread into windows, never mapped: a file that
// another program shortens while it is read gives short reads, not SIGBUS.
// Ctrl-C is honoured between windows: the threads stop and are joined, then
// Octave's own interrupt ends the call.
#include "detect.h"
#include "file_source.h"
#include "huge_pages.h"
#include "octave_interrupt.h"
#include "result_matrix.h"
#include "table.h"
#include "table_field.h"
#include "tarnread_options.h"
#include "threads.h"
#include "utf16_source.h"

#include <octave/oct.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void changed(const std::string& file) {
    error_with_id("tarnread:changed", "tarnread: %s changed while it was read; read it again", file.c_str());
}

[[noreturn]] void failed(tarnsplit::table::Status status, int error, const std::string& file,
                         OctaveInterrupt& interrupt) {
    switch (status) {
        case tarnsplit::table::Status::Interrupted: interrupt.raise();
        case tarnsplit::table::Status::Changed: changed(file);
        case tarnsplit::table::Status::OutOfMemory: throw std::bad_alloc();
        case tarnsplit::table::Status::Misaligned:
            error_with_id("tarnread:columns", "tarnread: a line of %s has a field across one of the ColumnStarts",
                          file.c_str());
        default:
            error_with_id("tarnread:read", "tarnread: cannot read %s: %s", file.c_str(), std::strerror(error));
    }
}

// Whether a field whose number is NaN was written as a text: not empty,
// not one of the missing texts, by the options the file was read with.
class TextTest {
public:
    explicit TextTest(const tarnsplit::table::Options& options) : grammar_(options), value_(options) {}
    bool operator()(std::string_view text) const {  // text ends inside its column's bytes, or at their NUL
        const char* const last = text.data() + text.size();
        return value_.kindOf(grammar_, {text.data(), last, last, true, true}) == tarnsplit::table::FieldKind::Text;
    }

private:
    const tarnsplit::table::RecordGrammar grammar_;
    const tarnsplit::table::FieldValue value_;
};

// Equal texts of a column share one Octave value: a column of codes holds
// few distinct ones, and a value made once is far cheaper than one made per
// row.
class SharedTexts {
public:
    const octave_value& of(std::string_view text) {
        auto found = made_.find(text);
        if (found == made_.end()) found = made_.emplace(text, octave_value(std::string(text))).first;
        return found->second;
    }

private:
    std::unordered_map<std::string_view, octave_value> made_;
};

// Numbers as Octave values, the last ones seen shared: a table's counts,
// codes and NaN repeat, and each value made is an allocation and, in a
// large cell array, fresh memory. Direct-mapped, so a column of distinct
// numbers costs a compare a field more than making each.
class SharedNumbers {
public:
    SharedNumbers() : slots_(kSlots) {}
    const octave_value& of(double number) {
        std::uint64_t bits;
        std::memcpy(&bits, &number, sizeof bits);
        Slot& slot = slots_[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kBits)];
        if (slot.bits != bits || !slot.value.is_defined()) {
            slot.bits = bits;
            slot.value = octave_value(number);
        }
        return slot.value;
    }

private:
    static constexpr unsigned kBits = 12;
    static constexpr std::size_t kSlots = std::size_t{1} << kBits;
    struct Slot {
        std::uint64_t bits = 0;
        octave_value value;
    };
    std::vector<Slot> slots_;
};

// The fields of column c from row `from` on, one after another: each one's
// text where numbers (the matrix) has NaN and the field was a text, else
// nullptr.
template <typename Field>
void eachField(const tarnsplit::table::ColumnTexts& column, const double* number, const TextTest& isText,
               octave_idx_type from, octave_idx_type rows, Field field) {
    std::uint64_t start = from == 0 ? 0 : column.ends[static_cast<std::size_t>(from - 1)];
    for (octave_idx_type r = from; r < rows; ++r) {
        const std::uint64_t end = column.ends[static_cast<std::size_t>(r)];
        const std::string_view text(column.bytes.data() + start, static_cast<std::size_t>(end - start));
        field(r - from, !number || (std::isnan(number[r]) && isText(text)) ? &text : nullptr);
        start = end;
    }
}

// The texts of the text columns, a rows-by-1 cell array each, from row
// `from` on; [] for the others. With numbers (the matrix), a field that is
// no text (a number, empty, a missing text) gets "" instead.
Cell textOutput(const std::vector<tarnsplit::table::ColumnTexts>& columns, const tarnsplit::table::TextColumns& marked,
                const double* numbers, const tarnsplit::table::Options& options, octave_idx_type from,
                octave_idx_type rows) {
    const octave_value none{std::string()};
    const TextTest isText(options);
    Cell out(1, static_cast<octave_idx_type>(marked.size()));
    for (std::size_t c = 0; c < marked.size(); ++c) {
        if (!marked[c]) {
            out(c) = octave_value(Matrix());
            continue;
        }
        Cell cells(rows - from, 1);
        octave_value* const cell = cells.fortran_vec();  // the only owner: no copy, no check an element
        SharedTexts texts;
        eachField(columns[c], numbers ? numbers + c * rows : nullptr, isText, from, rows,
                  [&](octave_idx_type r, const std::string_view* text) { cell[r] = text ? texts.of(*text) : none; });
        out(c) = octave_value(cells);
    }
    return out;
}

// A cell array made element after element in column order, each element
// constructed once in place: Octave's Cell (r, c) first fills every element
// with an empty value that each assignment then drops, two atomic reference
// counts more an element, and a table's cell array has millions.
class CellBuilder {
public:
    CellBuilder(octave_idx_type rows, octave_idx_type cols)
        : dims_(rows, cols), count_(dims_.safe_numel()), data_(allocator_.allocate(static_cast<std::size_t>(count_))) {
        preferHugePages(data_, static_cast<std::size_t>(count_) * sizeof(octave_value));
    }
    CellBuilder(const CellBuilder&) = delete;
    CellBuilder& operator=(const CellBuilder&) = delete;
    ~CellBuilder() {
        if (!data_) return;
        for (octave_idx_type k = 0; k < made_; ++k) data_[k].~octave_value();
        allocator_.deallocate(data_, static_cast<std::size_t>(count_));
    }

    void push(const octave_value& value) { new (data_ + made_++) octave_value(value); }

    // Every element pushed: the array takes the memory over.
    Cell finish() {
        octave_value* const data = data_;
        data_ = nullptr;
        return Cell(Array<octave_value>(data, dims_));
    }

private:
    std::allocator<octave_value> allocator_;  // the one the array frees with
    dim_vector dims_;
    octave_idx_type count_;
    octave_value* data_;
    octave_idx_type made_ = 0;
};

// Every field from row `from` on as a cell: its text where it was a text,
// else its number (NaN or EmptyValue where it was empty or missing).
Cell cellOutput(const std::vector<tarnsplit::table::ColumnTexts>& columns, const tarnsplit::table::TextColumns& marked,
                const double* numbers, const tarnsplit::table::Options& options, octave_idx_type from,
                octave_idx_type rows) {
    const octave_idx_type cols = static_cast<octave_idx_type>(marked.size());
    CellBuilder out(rows - from, cols);
    const TextTest isText(options);
    SharedNumbers shared;
    for (octave_idx_type c = 0; c < cols; ++c) {
        const double* const number = numbers + c * rows;
        if (!marked[static_cast<std::size_t>(c)]) {
            for (octave_idx_type r = from; r < rows; ++r) out.push(shared.of(number[r]));
            continue;
        }
        SharedTexts texts;
        eachField(columns[static_cast<std::size_t>(c)], number, isText, from, rows,
                  [&](octave_idx_type r, const std::string_view* text) {
                      out.push(text ? texts.of(*text) : shared.of(number[from + r]));
                  });
    }
    return out.finish();
}

}  // namespace

// The module is compiled with hidden visibility; Octave finds the entry by
// its name, so the entry alone is made visible (and tarnread.map keeps only
// G__tarnread__, the installer, in the dynamic symbol table).
#pragma GCC visibility push(default)
DEFUN_DLD(__tarnread__, args, nargout,
          "-*- texinfo -*-\n@deftypefn {} {[@var{M}, @var{names}, @var{text}, @var{options}] =} __tarnread__ "
          "(@var{file}, @var{name}, @var{value}, @dots{})\nUndocumented internal function of tarnread.\n@end deftypefn")
{
    std::string file;
    tarnread::CallOptions call = tarnread::callOptions(args, file);
    tarnsplit::table::Options& options = call.table;

    // Not blocking: opening a FIFO would wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) error_with_id("tarnread:open", "tarnread: cannot open %s: %s", file.c_str(), std::strerror(errno));
    FileSource fileSource(fd);
    struct stat status;
    if (::fstat(fd, &status) != 0)
        error_with_id("tarnread:open", "tarnread: cannot open %s: %s", file.c_str(), std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        error_with_id("tarnread:folder", "tarnread: %s is a folder, not a file", file.c_str());
    // A device or a pipe may never end (/dev/zero): files only.
    if (!S_ISREG(status.st_mode))
        error_with_id("tarnread:open", "tarnread: cannot open %s: not a regular file", file.c_str());

    // UTF-16 is decoded first, into memory; everything else is read as it
    // is, UTF-8 or any single-byte encoding.
    Utf16Source decoded;
    char mark[2];
    const bool utf16 = tarnsplit::table::readFully(fileSource, 0, mark, 2) == 2 && Utf16Source::marks(mark, 2);
    if (utf16 && !decoded.decode(fileSource))
        error_with_id("tarnread:encoding", "tarnread: %s starts with a UTF-16 byte order mark but is no UTF-16: %s",
                      file.c_str(), std::strerror(errno));
    tarnsplit::table::Source& source = utf16 ? static_cast<tarnsplit::table::Source&>(decoded) : fileSource;

    // What the caller did not say, found from a sample of the file.
    int error = 0;
    bool named = true;  // the header lines end with names (not only a "sep=" line)
    if (tarnsplit::table::detectOptions(source, call.given, options, error, &named) != tarnsplit::table::Status::Ok)
        error_with_id("tarnread:read", "tarnread: cannot read %s: %s", file.c_str(), std::strerror(error));

    OctaveInterrupt interrupt("tarnread");
    // Asked for only by a file large enough to be split: a system call,
    // dear on a VM, that small files need not make.
    const unsigned threads = tarnsplit::parallel::kThreadsFromEnvironment;
    // Read by fixed-width columns where they were found, and again by runs
    // of blanks where a line turns out not to fit them.
    tarnsplit::table::Scan scan;
    tarnsplit::table::ColumnMap map;
    std::unique_ptr<ResultMatrix> matrix;
    const bool wantText = nargout >= 3;
    tarnsplit::table::TextColumns textColumns;
    for (;;) {
        scan = tarnsplit::table::scanTable(source, options, threads, &interrupt);
        if (scan.status == tarnsplit::table::Status::UnclosedQuote)
            error_with_id("tarnread:quote", "tarnread: %s: the quoted field that starts on line %llu is never closed",
                          file.c_str(), static_cast<unsigned long long>(scan.quoteLine));
        if (scan.status != tarnsplit::table::Status::Ok) failed(scan.status, scan.error, file, interrupt);

        tarnread::resolveColumns(call, scan.names);
        std::uint64_t bad = 0;
        if (!tarnsplit::table::mapColumns(options, scan, map, bad))
            error_with_id("tarnread:columns",
                          "tarnread: column %llu is not in %s, which has %llu columns (or it is chosen twice)",
                          static_cast<unsigned long long>(bad + 1), file.c_str(),
                          static_cast<unsigned long long>(scan.cols));

        // Too large a matrix ends the call with Octave's out-of-memory error,
        // before the counts are cast to Octave's index type (32 bits in some
        // builds) and before anything is allocated.
        if (!tarnsplit::table::matrixFits(scan.rows, map.cols,
                                          static_cast<std::uint64_t>(std::numeric_limits<octave_idx_type>::max())))
            throw std::bad_alloc();
        matrix.reset();
        matrix = std::make_unique<ResultMatrix>(static_cast<octave_idx_type>(scan.rows),
                                                static_cast<octave_idx_type>(map.cols));
        const tarnsplit::table::Status read = tarnsplit::table::readTable(
            source, options, scan, map, matrix->data(), wantText ? &textColumns : nullptr, threads, &interrupt, error);
        if (read == tarnsplit::table::Status::Misaligned && !call.given.fixedStarts) {
            options.fixedStarts.clear();
            continue;
        }
        if (read != tarnsplit::table::Status::Ok) failed(read, error, file, interrupt);
        break;
    }
    const octave_idx_type rows = static_cast<octave_idx_type>(scan.rows);
    // Rows: those before the first asked for were read, and are left out.
    const octave_idx_type from = std::min(static_cast<octave_idx_type>(std::min<std::uint64_t>(call.firstRow, scan.rows)), rows);

    // The names of the matrix's columns: the header's, of those chosen.
    std::vector<std::string> names;
    if (options.headerLines > 0 && named) {
        if (options.columns.empty()) {
            names = scan.names;
        } else {
            for (std::uint64_t c : options.columns) names.push_back(c < scan.names.size() ? scan.names[c] : std::string());
        }
    }
    const double* const numbers = matrix->data();  // before the value shares it (no copy then)
    octave_value values = matrix->value();
    if (from > 0) values = octave_value(values.matrix_value().extract_n(from, 0, rows - from, values.columns()));
    octave_value_list out = ovl(values, names.empty() ? octave_value(Cell()) : octave_value(tarnread::textRow(names)));
    if (wantText) {
        std::vector<tarnsplit::table::ColumnTexts> columns;  // a pass more, only for columns that hold text
        if (call.texts == tarnread::CallOptions::Texts::All) textColumns.assign(textColumns.size(), 1);
        const bool anyText = std::find(textColumns.begin(), textColumns.end(), 1) != textColumns.end();
        // Where numbers stand as numbers, their texts are not needed.
        const bool onlyTexts = call.texts == tarnread::CallOptions::Texts::NonNumeric ||
                               call.texts == tarnread::CallOptions::Texts::Cells;
        const tarnsplit::table::Status got =
            anyText ? tarnsplit::table::readTexts(source, options, scan, map, textColumns, onlyTexts ? numbers : nullptr,
                                                  columns, threads, &interrupt, error)
                    : tarnsplit::table::Status::Ok;
        if (got != tarnsplit::table::Status::Ok) failed(got, error, file, interrupt);
        if (call.texts == tarnread::CallOptions::Texts::Cells)
            out(2) = octave_value(cellOutput(columns, textColumns, numbers, options, from, rows));
        else
            out(2) = octave_value(textOutput(columns, textColumns, onlyTexts ? numbers : nullptr, options, from, rows));
    }
    if (nargout >= 4) out(3) = octave_value(tarnread::usedOptions(call));

    // Rewritten in place while it was read, with the same records: the
    // matrix may mix the two texts, though every count matched.
    struct stat after;
    if (!utf16 && (::fstat(fd, &after) != 0 || after.st_size != status.st_size ||
                   after.st_mtim.tv_sec != status.st_mtim.tv_sec || after.st_mtim.tv_nsec != status.st_mtim.tv_nsec))
        changed(file);
    return out;
}
#pragma GCC visibility pop
