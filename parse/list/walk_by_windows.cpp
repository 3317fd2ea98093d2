#include "list_walks.h"

#if defined(__SSE2__)
#include "skip_commas.h"
#include "list_token.h"

#include <emmintrin.h>

#include <cstdint>

namespace tarnsplit::list {

namespace {

constexpr std::ptrdiff_t kWindow = 32;

// Bit i set where window byte i equals `byte`.
inline std::uint32_t bytesEqual(__m128i low, __m128i high, __m128i byte) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, byte))) |
           static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, byte))) << 16;
}

}  // namespace

void parseByWindows(char* text, std::size_t length, double* row) {
    char* p = text;
    const char* const last = text + length;  // *last is the zero byte that ends the buffer
    const __m128i comma = _mm_set1_epi8(','), zero = _mm_setzero_si128();

    if (*p == ',') p = skipCommas(p + 1, last);
    // Here p is at a token's first byte, or at the zero byte after the last.
    while (last - p >= kWindow) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const std::uint32_t commas = bytesEqual(low, high, comma);
        const std::uint32_t zeros = bytesEqual(low, high, zero);
        char* end;
        if (__builtin_expect((commas | zeros) != 0, 1)) {
            end = p + __builtin_ctz(commas | zeros);
            if (zeros >> (end - p) & 1) break;  // the last token, or none: the branch walk ends the text
        } else {
            end = p + kWindow;  // a token longer than the window
            while (*end != ',' && *end != '\0') ++end;
            if (*end == '\0') break;
        }
        // Given its end, the conversion stops there without looking further.
        readTokenValue(p, end, *row++);
        *end = '\0';  // cut the token in place, as strtok does

        // The next token starts at the first byte that is no comma and
        // follows one: beyond this token's end, as no byte before it is a
        // comma. Where the window holds no such byte, the commas after the
        // token run on past it.
        const std::uint32_t starts = ~commas & (commas << 1);
        p = starts != 0 ? p + __builtin_ctz(starts) : skipCommas(end + 1, last);
    }
    parseByBranches(p, static_cast<std::size_t>(last - p), row);
}
}  // namespace tarnsplit::list

#endif
