// Counting passes over a text: the commas, which size the row before
// parsing, and the tokens that start in a stretch of text, which place a
// piece parsed on another thread in the row.
//
// Each has two paths that must agree: sixteen bytes a step with SSE2 (every
// x86-64 machine, and 32-bit x86 as built here), and a byte at a time
// everywhere else. Both are here so that tests can hold one against the
// other on x86.
#ifndef TARNSPLIT_PARSE_COMMA_COUNT_H
#define TARNSPLIT_PARSE_COMMA_COUNT_H

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarnsplit::list {

// Every byte counts, zero bytes and whatever follows them included.
inline std::size_t countCommasPortable(const char* text, std::size_t length) {
    std::size_t commas = 0;
    for (std::size_t i = 0; i < length; ++i) commas += (text[i] == ',');
    return commas;
}

// The tokens that start in text[0, length): bytes other than a comma that
// follow a comma, or start the stretch where the byte before it ends a field
// (afterComma: the text's first byte, or the byte after a cut at a comma).
// The stretch holds no zero byte: tokens end at the first one, so callers
// stop there.
inline std::size_t countTokenStartsPortable(const char* text, std::size_t length, bool afterComma) {
    std::size_t starts = 0;
    bool separated = afterComma;
    for (std::size_t i = 0; i < length; ++i) {
        const bool comma = (text[i] == ',');
        starts += (separated && !comma);
        separated = comma;
    }
    return starts;
}

#if defined(__SSE2__)
// Sums, over text[from, length) sixteen bytes a step, the lanes that
// laneMask(position) marks 0xFF (-1): subtracting the mask counts each
// marked lane up by one. Byte-wide lane counters hold at most 255, so they
// are summed (psadbw) and cleared every 255 steps. Returns where it stopped,
// the last length % 16 bytes being the caller's to count.
template <typename LaneMask>
inline std::size_t countMarkedLanes(std::size_t from, std::size_t length, std::size_t& count, LaneMask laneMask) {
    std::size_t i = from;
    const __m128i zero = _mm_setzero_si128();
    while (length - i >= 16) {
        const std::size_t steps = (length - i) / 16 < 255 ? (length - i) / 16 : 255;
        __m128i lanes = zero;
        for (std::size_t s = 0; s < steps; ++s, i += 16) lanes = _mm_sub_epi8(lanes, laneMask(i));
        const __m128i sums = _mm_sad_epu8(lanes, zero);  // two 64-bit halves, each at most 8 * 255
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
    return i;
}

inline __m128i load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// This pass runs over the whole text before parsing, and done a byte at a
// time it would cost a fifth of the parse.
inline std::size_t countCommasSse2(const char* text, std::size_t length) {
    const __m128i comma = _mm_set1_epi8(',');
    std::size_t commas = 0;
    const std::size_t i =
        countMarkedLanes(0, length, commas, [&](std::size_t at) { return _mm_cmpeq_epi8(load16(text + at), comma); });
    return commas + countCommasPortable(text + i, length - i);
}

// A token starts where a byte is no comma and the byte before it is one:
// two overlapping loads, one a byte behind the other. The first byte, which
// has no byte before it here, is counted on its own.
inline std::size_t countTokenStartsSse2(const char* text, std::size_t length, bool afterComma) {
    if (length == 0) return 0;
    const __m128i comma = _mm_set1_epi8(',');
    std::size_t starts = (afterComma && text[0] != ',');
    const std::size_t i = countMarkedLanes(1, length, starts, [&](std::size_t at) {
        const __m128i before = _mm_cmpeq_epi8(load16(text + at - 1), comma);
        return _mm_andnot_si128(_mm_cmpeq_epi8(load16(text + at), comma), before);
    });
    return starts + countTokenStartsPortable(text + i, length - i, text[i - 1] == ',');
}
#endif

inline std::size_t countCommas(const char* text, std::size_t length) {
#if defined(__SSE2__)
    return countCommasSse2(text, length);
#else
    return countCommasPortable(text, length);
#endif
}

inline std::size_t countTokenStarts(const char* text, std::size_t length, bool afterComma) {
#if defined(__SSE2__)
    return countTokenStartsSse2(text, length, afterComma);
#else
    return countTokenStartsPortable(text, length, afterComma);
#endif
}

}  // namespace tarnsplit::list

#endif
