// The list rule's two operations written the plain way (baseline_rule.h),
// linked in place of parse/ into the benchmark's baseline module, whose
// mexFunction is the module's own, unchanged. Never shipped.
#include "baseline_rule.h"
#include "number_list.h"

std::size_t tarnsplit::list::countListValues(const char* text, std::size_t length) { return baselineCount(text, length); }

// strtok cuts its text and keeps its place in one hidden pointer: one thread
// only. The text is the mex entry's own zero-ended copy (mxCalloc), which may
// be written. It returns every token it wrote: the rest of the row is the
// host's zeros, which the entry writes once more.
std::size_t tarnsplit::list::parseListValuesInPieces(const char* text, std::size_t, double* row, unsigned, std::size_t) {
    return static_cast<std::size_t>(baselineParse(const_cast<char*>(text), row) - row);
}
