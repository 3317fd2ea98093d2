// The value of a decimal number written with very many characters.
//
// fast_float stops adding exponent digits at 2^28 and then relies on the
// result being out of range. A number whose digits alone shift its point by
// about as much (0.000...0001e268435456, with 2^28 zeros) breaks that: the
// two cancel wrongly. Long numbers are therefore reduced to a short one of
// the same correctly rounded value, and fast_float rounds that.
//
// The reduction keeps the first kKeptDigits significant digits, writes one
// non-zero "sticky" digit after them if any non-zero digit was dropped, and
// carries the decimal exponent in 64-bit arithmetic that saturates. Every
// point halfway between two doubles has at most 767 significant digits, so
// the dropped digits only ever matter as "exactly here, or a little above".
#ifndef TARNSPLIT_PARSE_LONG_NUMBER_H
#define TARNSPLIT_PARSE_LONG_NUMBER_H

#include "fast_float/fast_float.h"  // quoted: see token_value.h

#include <cstddef>
#include <cstdint>
#include <limits>

namespace tarnsplit {

// Numbers longer than this many characters take the reduction. Far below
// 2^28, so that everything shorter is safe with fast_float alone, and low
// enough that generated and fuzzed texts reach the reduction too.
constexpr std::ptrdiff_t kLongNumber = 1024;

namespace detail {

constexpr int kKeptDigits = 800;
// Where the exponent stops growing: one more digit then makes at most
// 10^18 + 9, which int64 holds. Beyond any length a text in memory can have,
// so a saturated exponent is still far outside the double range after any
// shift that the digits add.
constexpr std::int64_t kExponentCap = 100000000000000000;  // 10^17

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace detail

// [first, last) is exactly the number that fast_float found at first: no
// sign, decimal digits with an optional point, an optional exponent.
// Stores its magnitude, correctly rounded, in value.
//
// The value goes out through a reference, not as a result: on 32-bit x86 a
// double result travels through the x87 unit, whose loads some emulators
// (qemu) round to the host's precision setting.
inline void longNumberValue(const char* first, const char* last, double& value) {
    using detail::isDigit;
    char digits[detail::kKeptDigits + 1 + 24];  // kept digits, sticky digit, 'e', exponent
    int kept = 0;
    bool dropped = false;          // a non-zero digit beyond the kept ones
    std::int64_t point = 0;        // value = 0.d1d2d3... * 10^point
    bool significant = false;      // a non-zero digit has been seen

    const char* p = first;
    for (; p != last && isDigit(*p); ++p) {  // integer part
        if (!significant && *p == '0') continue;
        significant = true;
        ++point;
        if (kept < detail::kKeptDigits) digits[kept++] = *p;
        else dropped |= (*p != '0');
    }
    if (p != last && *p == '.') {
        for (++p; p != last && isDigit(*p); ++p) {  // fraction
            if (!significant && *p == '0') {
                --point;
                continue;
            }
            significant = true;
            if (kept < detail::kKeptDigits) digits[kept++] = *p;
            else dropped |= (*p != '0');
        }
    }
    if (!significant) {
        value = 0.0;
        return;
    }

    if (p != last) {  // fast_float took an exponent: 'e' or 'E', a sign, digits
        ++p;
        const bool negative = (*p == '-');
        if (*p == '-' || *p == '+') ++p;
        std::int64_t exponent = 0;
        for (; p != last; ++p)
            if (exponent < detail::kExponentCap) exponent = 10 * exponent + (*p - '0');
        point += negative ? -exponent : exponent;
    }

    // 10^(point-1) <= value < 10^point: clearly beyond the double range either way.
    if (point > 400 || point < -400) {
        value = point > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return;
    }

    if (dropped) digits[kept++] = '1';
    int length = kept;
    digits[length++] = 'e';
    std::int64_t exponent = point - kept;  // the digits read as an integer
    if (exponent < 0) {
        digits[length++] = '-';
        exponent = -exponent;
    }
    char reversed[24];
    int n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + exponent % 10);
        exponent /= 10;
    } while (exponent != 0);
    while (n > 0) digits[length++] = reversed[--n];

    fast_float::from_chars(digits, digits + length, value);
}

}  // namespace tarnsplit

#endif
