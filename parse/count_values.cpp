#include "number_list.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::size_t countListValues(const char* text, std::size_t length) {
    std::size_t commas = 0;
    std::size_t i = 0;

#if defined(__SSE2__)
    // Sixteen bytes a step: a comparison gives 0xFF (-1) in each lane that
    // holds a comma, and subtracting it counts that lane up by one. Byte-wide
    // lane counters hold at most 255, so they are summed (psadbw) and cleared
    // every 255 steps. This pass runs over the whole text before parsing, and
    // done a byte at a time it would cost a fifth of the parse.
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i zero = _mm_setzero_si128();
    while (length - i >= 16) {
        const std::size_t steps = (length - i) / 16 < 255 ? (length - i) / 16 : 255;
        __m128i lanes = zero;
        for (std::size_t s = 0; s < steps; ++s, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, comma));
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);  // two 64-bit halves, each at most 8 * 255
        commas += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                  static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
#endif

    // Every byte counts, zero bytes and whatever follows them included.
    for (; i < length; ++i) commas += (text[i] == ',');
    return 1 + commas;
}
