// A result matrix in memory that nothing has written yet, for functions
// whose own work writes every element: tarnread's table, tarnsplit's row.
//
// Octave's Matrix (r, c) writes a zero into every element first, and on a
// VM those first writes cost more than the whole parse (huge_pages.h). Here
// the caller is the only writer, into memory asked for as huge pages. The
// caller writes every element before the matrix is seen.
#ifndef TARNSPLIT_HOST_OCTAVE_RESULT_MATRIX_H
#define TARNSPLIT_HOST_OCTAVE_RESULT_MATRIX_H

#include "huge_pages.h"

#include <octave/oct.h>

#include <cstddef>
#include <cstdint>
#include <memory>

class ResultMatrix {
public:
    ResultMatrix(octave_idx_type rows, octave_idx_type cols) {
        // safe_numel and allocate throw Octave's error or std::bad_alloc,
        // which Octave reports as out of memory; so would the ArrayRep.
        const dim_vector dims(rows, cols);
        const octave_idx_type count = dims.safe_numel();
        std::allocator<double> allocator;
        double* data = allocator.allocate(static_cast<std::size_t>(count));
        preferHugePages(data, static_cast<std::size_t>(count) * sizeof(double));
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
    Array<double> array_;
};

#endif
