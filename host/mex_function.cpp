// tarnsplit(s): the row of doubles that the comma-separated text s holds.
#include "host_api.h"
#include "number_list.h"
#include "threads.h"

#include <cstddef>
#include <limits>

namespace {

// Largest text whose buffer size (length + 1) still fits both size_t and the
// host's size type, so that no size below can wrap around.
constexpr std::size_t kMaxTextLength =
    (static_cast<unsigned long long>(std::numeric_limits<tarnsplit::HostSize>::max()) <
     std::numeric_limits<std::size_t>::max())
        ? static_cast<std::size_t>(std::numeric_limits<tarnsplit::HostSize>::max()) - 1
        : std::numeric_limits<std::size_t>::max() - 1;

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    // Slot 0 is written whatever nlhs says: the host always has room for it,
    // and a call without an output still sets the host's answer variable.
    (void)nlhs;
    if (nrhs != 1) mexErrMsgTxt("tarnsplit requires one input argument.");

    const std::size_t length = mxGetN(prhs[0]);
    if (length > kMaxTextLength) mexErrMsgTxt("tarnsplit cannot take a text this long.");
    const std::size_t capacity = length + 1;

    // Zero-filled, so the byte after the copied text is always a zero byte,
    // whatever the copy writes or leaves out. The copy's status is not needed:
    // a cut or refused copy still leaves a terminated text behind.
    char* text = static_cast<char*>(mxCalloc(capacity, 1));
    mxGetString(prhs[0], text, static_cast<tarnsplit::HostSize>(capacity));

    // The row goes to slot 0 as soon as it exists: the host owns it from then
    // on. Large texts are parsed on several threads, which end before the
    // call returns and never call the host.
    tarnsplit::list::readListValues(
        text, length,
        [plhs](std::size_t count) {
            plhs[0] = mxCreateDoubleMatrix(1, static_cast<tarnsplit::HostSize>(count), tarnsplit::kRealMatrix);
            return mxGetPr(plhs[0]);
        },
        tarnsplit::parallel::kThreadsFromEnvironment);

    mxFree(text);
}
