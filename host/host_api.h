// The host operations that mexFunction calls, and the entry itself.
//
// Built as an Octave module (TARNSPLIT_OCTAVE_HOST, set by the mkoctfile
// build), Octave's own declarations are used. Everywhere else - the Windows
// DLL, the test host - these declarations are the module's own: plain C
// functions with the C calling convention, sizes passed as size_t.
#ifndef TARNSPLIT_HOST_API_H
#define TARNSPLIT_HOST_API_H

#include <cstddef>

#ifdef TARNSPLIT_OCTAVE_HOST

#include <mex.h>

namespace tarnsplit {
using HostSize = mwSize;                      // Octave's signed size type
constexpr mxComplexity kRealMatrix = mxREAL;
}  // namespace tarnsplit

#else

struct mxArray;  // opaque: an array owned by the host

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

namespace tarnsplit {
using HostSize = std::size_t;
constexpr int kRealMatrix = 0;
}  // namespace tarnsplit

#endif

#endif
