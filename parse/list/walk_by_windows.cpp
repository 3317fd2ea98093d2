#include "list_walks.h"

#if defined(__SSE2__)
#include "skip_commas.h"
#include "list_token.h"

#include <emmintrin.h>

#include <cstdint>

namespace tarnsplit::list {

namespace {

constexpr std::ptrdiff_t kWindow = 32;

// Bit i set where window byte i is a comma.
inline std::uint32_t commasIn(const char* window, __m128i comma) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 16));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, comma))) |
           static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, comma))) << 16;
}

}  // namespace

double* parseByWindows(const char* first, const char* last, double* row) {
    const char* p = first;
    const __m128i comma = _mm_set1_epi8(',');

    if (p != last && *p == ',') p = skipCommas(p + 1, last);
    // Here p is at a token's first byte, or at last. Windows are loaded only
    // where all 32 bytes lie before last; the branch walk takes the rest.
    while (last - p >= kWindow) {
        const std::uint32_t commas = commasIn(p, comma);
        const char* end;
        if (__builtin_expect(commas != 0, 1)) {
            end = p + __builtin_ctz(commas);
        } else {
            end = p + kWindow;  // a token longer than the window
            while (end != last && *end != ',') ++end;
            if (end == last) break;  // the last token: the branch walk ends the text
        }
        // Given its end, the conversion stops there without looking further.
        readTokenValue(p, end, *row++);

        // The next token starts at the first byte that is no comma and
        // follows one: beyond this token's end, as no byte before it is a
        // comma. Where the window holds no such byte, the commas after the
        // token run on past it.
        const std::uint32_t starts = ~commas & (commas << 1);
        p = starts != 0 ? p + __builtin_ctz(starts) : skipCommas(end + 1, last);
    }
    return parseByBranches(p, last, row);
}
}  // namespace tarnsplit::list

#endif
