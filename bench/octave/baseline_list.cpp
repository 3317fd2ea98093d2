// The list rule's two operations written the plain way (baseline_rule.h),
// linked in place of parse/ into the benchmark's baseline module, whose
// mexFunction is the module's own, unchanged. Never shipped.
#include "baseline_rule.h"
#include "number_list.h"

std::size_t tarnsplit::list::countListValues(const char* text, std::size_t length) { return baselineCount(text, length); }

void tarnsplit::list::parseListValues(char* text, std::size_t, double* row) { baselineParse(text, row); }

// strtok keeps its place in one hidden pointer: one thread only.
void tarnsplit::list::parseListValuesInPieces(char* text, std::size_t length, double* row, unsigned, std::size_t) {
    tarnsplit::list::parseListValues(text, length, row);
}
