// A result matrix in memory that nothing has written yet, for functions
// whose own work writes every element: tarnread's table, tarnsplit's row.
//
// Octave's Matrix (r, c) writes a zero into every element first, and on a
// VM those first writes cost more than the whole parse: a fault per 4 KB
// page, 130 ms for a 48 MB result on the one we measure on. Here the caller
// is the only writer, and the memory is asked for as transparent huge pages
// before it, one fault per 2 MB where the system allows them (only a hint: a
// refusal is harmless). The caller writes every element before the matrix
// is seen.
#ifndef TARNSPLIT_HOST_OCTAVE_RESULT_MATRIX_H
#define TARNSPLIT_HOST_OCTAVE_RESULT_MATRIX_H

#include <octave/oct.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include <sys/mman.h>
#include <unistd.h>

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

#endif
