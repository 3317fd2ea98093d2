// tarnsplit_baseline(s): the same rule with strtok and atof, built as an
// Octave module of its own for `make bench-octave`. Never shipped.
#include "baseline_rule.h"
#include "host_api.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    (void)nlhs;
    if (nrhs != 1) mexErrMsgTxt("tarnsplit_baseline requires one input argument.");
    const std::size_t length = mxGetN(prhs[0]);
    char* text = static_cast<char*>(mxCalloc(length + 1, 1));
    mxGetString(prhs[0], text, static_cast<tarnsplit::HostSize>(length + 1));
    const std::size_t count = baselineCount(text, length);
    plhs[0] = mxCreateDoubleMatrix(1, static_cast<tarnsplit::HostSize>(count), tarnsplit::kRealMatrix);
    baselineParse(text, mxGetPr(plhs[0]));
    mxFree(text);
}
