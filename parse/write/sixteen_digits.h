// Sixteen decimal digits at once, leading zeros included, held as a value
// until stored: the digits of every number the writer lays out from a
// significand pass through here, so it is written for speed.
//
// With SSE2 (every x86-64, and the 32-bit x86 builds) the two halves of
// eight digits are split in vector lanes: a half is divided by 10^4 with
// one 32-bit multiplication, each four-digit quarter by 10^3, 10^2, 10 and
// 1 at once with 16-bit multiplications by their reciprocals, and each
// digit is what is left of its lane after ten times the lane before it
// (Wojciech Mula's method). Where the last digit other than 0 stands is
// then one comparison of all sixteen. Without SSE2, two-digit pairs from a
// table.
#ifndef TARNSPLIT_PARSE_WRITE_SIXTEEN_DIGITS_H
#define TARNSPLIT_PARSE_WRITE_SIXTEEN_DIGITS_H

#include "integer_text.h"

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tarnsplit::write {

#ifdef __SSE2__

class SixteenDigits {
public:
    // The digits of value < 10^16.
    explicit SixteenDigits(std::uint64_t value)
        : text_(_mm_add_epi8(_mm_packus_epi16(eightDigitLanes(static_cast<std::uint32_t>(value / 100000000)),
                                              eightDigitLanes(static_cast<std::uint32_t>(value % 100000000))),
                             _mm_set1_epi8('0'))) {}

    void store(char* out) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(out), text_); }

    // How many digits there are up to the last that is not 0 (0 when all are).
    int significant() const {
        const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(text_, _mm_set1_epi8('0'))));
        const unsigned others = ~zeros & 0xFFFFu;
        return others == 0 ? 0 : 32 - __builtin_clz(others);
    }

private:
    // The eight digits of value < 10^8 in the eight 16-bit lanes, the first
    // in lane 0.
    static __m128i eightDigitLanes(std::uint32_t value) {
        const __m128i x = _mm_cvtsi32_si128(static_cast<int>(value));
        // x / 10^4, as x * ceil(2^45 / 10^4) >> 45, exact for x < 10^8.
        const __m128i high = _mm_srli_epi64(_mm_mul_epu32(x, _mm_set1_epi32(static_cast<int>(0xd1b71759))), 45);
        const __m128i low = _mm_sub_epi32(x, _mm_mul_epu32(high, _mm_set1_epi32(10000)));
        // Each quarter, times 4, in four lanes: abcd abcd abcd abcd efgh ...
        const __m128i quarters = _mm_slli_epi64(_mm_unpacklo_epi16(high, low), 2);
        const __m128i doubled = _mm_unpacklo_epi16(quarters, quarters);
        const __m128i spread = _mm_unpacklo_epi32(doubled, doubled);
        // abcd / 1000, / 100, / 10, / 1 in the four lanes (a, ab, abc, abcd):
        // a multiplication's high half by 2^k / 10^n, then by 2^j to shift
        // (the lanes are unsigned: -0x8000 is 2^15).
        const __m128i scaled =
            _mm_mulhi_epu16(spread, _mm_setr_epi16(8389, 5243, 13108, -0x8000, 8389, 5243, 13108, -0x8000));
        const __m128i prefixes = _mm_mulhi_epu16(
            scaled, _mm_setr_epi16(1 << 7, 1 << 11, 1 << 13, -0x8000, 1 << 7, 1 << 11, 1 << 13, -0x8000));
        // abc - 10 ab = c: each lane less ten times the lane before it.
        const __m128i tens = _mm_slli_epi64(_mm_mullo_epi16(prefixes, _mm_set1_epi16(10)), 16);
        return _mm_sub_epi16(prefixes, tens);
    }

    __m128i text_;
};

#else

class SixteenDigits {
public:
    explicit SixteenDigits(std::uint64_t value) {
        writeEight(text_, static_cast<std::uint32_t>(value / 100000000));
        writeEight(text_ + 8, static_cast<std::uint32_t>(value % 100000000));
    }

    void store(char* out) const { std::memcpy(out, text_, sizeof text_); }

    int significant() const {
        int n = 16;
        while (n > 0 && text_[n - 1] == '0') --n;
        return n;
    }

private:
    char text_[16];
};

#endif

}  // namespace tarnsplit::write

#endif
