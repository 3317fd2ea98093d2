// Counting the commas of a text: the pass that sizes the row before parsing.
//
// Two paths that must agree: sixteen bytes a step with SSE2 (every x86-64
// machine, and 32-bit x86 as built here), and a byte at a time everywhere
// else. Both are here so that tests can hold one against the other on x86.
#ifndef TARNSPLIT_PARSE_COMMA_COUNT_H
#define TARNSPLIT_PARSE_COMMA_COUNT_H

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarnsplit {

// Every byte counts, zero bytes and whatever follows them included.
inline std::size_t countCommasPortable(const char* text, std::size_t length) {
    std::size_t commas = 0;
    for (std::size_t i = 0; i < length; ++i) commas += (text[i] == ',');
    return commas;
}

#if defined(__SSE2__)
// A comparison gives 0xFF (-1) in each lane that holds a comma, and
// subtracting it counts that lane up by one. Byte-wide lane counters hold at
// most 255, so they are summed (psadbw) and cleared every 255 steps. This
// pass runs over the whole text before parsing, and done a byte at a time it
// would cost a fifth of the parse. The last length % 16 bytes go the
// portable way.
inline std::size_t countCommasSse2(const char* text, std::size_t length) {
    std::size_t commas = 0;
    std::size_t i = 0;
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
    return commas + countCommasPortable(text + i, length - i);
}
#endif

inline std::size_t countCommas(const char* text, std::size_t length) {
#if defined(__SSE2__)
    return countCommasSse2(text, length);
#else
    return countCommasPortable(text, length);
#endif
}

}  // namespace tarnsplit

#endif
