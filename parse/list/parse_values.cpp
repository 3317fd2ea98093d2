#include "comma_count.h"
#include "list_walks.h"
#include "number_list.h"

namespace tarnsplit::list {

// One piece, one thread: where the text ends at a zero byte is decided there.
std::size_t parseListValues(const char* text, std::size_t length, double* row) {
    return parseListValuesInPieces(text, length, row, 1);
}

double* parseTokens(const char* first, const char* last, double* row) {
#if defined(__SSE2__)
    if (commaRunsAtRandom(first, static_cast<std::size_t>(last - first))) return parseByWindows(first, last, row);
#endif
    return parseByBranches(first, last, row);
}

#if defined(__SSE2__)
bool commaRunsAtRandom(const char* text, std::size_t length) {
    if (length < 64) return false;  // too short for the walk to matter, or to judge
    const std::size_t sample = length < kWalkSampleBytes ? length : kWalkSampleBytes;
    const __m128i comma = _mm_set1_epi8(',');
    const auto commasAt = [&](std::size_t at) { return _mm_cmpeq_epi8(load16(text + at), comma); };
    const auto tokenStartsAt = [&](std::size_t at) { return _mm_andnot_si128(commasAt(at), commasAt(at - 1)); };
    // Counted from byte 2 on, so that two bytes before each are in the text.
    std::size_t starts = 0, afterRuns = 0;
    countMarkedLanes(2, sample, starts, tokenStartsAt);
    countMarkedLanes(2, sample, afterRuns, [&](std::size_t at) { return _mm_and_si128(tokenStartsAt(at), commasAt(at - 2)); });
    return afterRuns * 5 > starts;
}
#endif

}  // namespace tarnsplit::list
