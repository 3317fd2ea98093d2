// The host operations that mexFunction calls, and the entry itself.
//
// Built as an Octave module (TARNSPLIT_OCTAVE_HOST, set by the mkoctfile
// build), Octave's own declarations are used. Everywhere else - the Windows
// DLL, the test host - these declarations are the module's own: plain C
// functions with the C calling convention, sizes passed as size_t.
//
// The module is compiled with hidden visibility, so that the rule's and
// fast_float's symbols stay inside it: exported, they would be shared with
// any other module of the process that has the same names (fast_float's
// tables among them), and GNU unique symbols would keep it from unloading.
// The declarations here are the exception, so that mexFunction alone is
// exported (on Windows the .def file says so).
#ifndef TARNSPLIT_HOST_API_H
#define TARNSPLIT_HOST_API_H

#include <cstddef>

#ifdef TARNSPLIT_OCTAVE_HOST

#pragma GCC visibility push(default)
#include <mex.h>
#pragma GCC visibility pop

namespace tarnsplit {
using HostSize = mwSize;                      // Octave's signed size type
constexpr mxComplexity kRealMatrix = mxREAL;
}  // namespace tarnsplit

#else

struct mxArray;  // opaque: an array owned by the host

#if !defined(_WIN32)
#pragma GCC visibility push(default)
#endif
extern "C" {
std::size_t mxGetN(const mxArray* array);                    // column count
void* mxCalloc(std::size_t count, std::size_t size);         // zero-filled host memory
int mxGetString(const mxArray* array, char* buffer, std::size_t capacity);
mxArray* mxCreateDoubleMatrix(std::size_t rows, std::size_t columns, int complexity);
double* mxGetPr(const mxArray* array);
void mxFree(void* block);
[[noreturn]] void mexErrMsgTxt(const char* message);         // ends the host's call

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
}
#if !defined(_WIN32)
#pragma GCC visibility pop
#endif

namespace tarnsplit {
using HostSize = std::size_t;
constexpr int kRealMatrix = 0;
}  // namespace tarnsplit

#endif

#endif
