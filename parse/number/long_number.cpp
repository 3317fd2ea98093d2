#include "long_number.h"

#include "fast_float/fast_float.h"  // quoted: see read_number.h

#include <cstdint>
#include <limits>

namespace tarnsplit::number {

namespace {

constexpr int kKeptDigits = 800;
// Where the exponent stops growing: one more digit then makes at most
// 10^18 + 9, which int64 holds. Beyond any length a text in memory can have,
// so a saturated exponent is still far outside the double range after any
// shift that the digits add.
constexpr std::int64_t kExponentCap = 100000000000000000;  // 10^17

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Writes n in decimal at out and returns the end. By hand rather than with
// std::to_chars, whose digit table is a GNU unique symbol that the module
// would export.
char* writeDecimal(char* out, std::int64_t n) {
    if (n < 0) *out++ = '-';
    std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    char reversed[20];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) *out++ = reversed[--count];
    return out;
}

}  // namespace

void longNumberValue(const char* first, const char* last, double& value, char decimal) {
    char digits[kKeptDigits + 1 + 24];  // kept digits, sticky digit, 'e', exponent
    int kept = 0;
    bool dropped = false;          // a non-zero digit beyond the kept ones
    std::int64_t point = 0;        // value = 0.d1d2d3... * 10^point
    bool significant = false;      // a non-zero digit has been seen

    if (!isDigit(*first) && *first != decimal) return;  // a long nan(...)

    // A significant digit: kept while there is room, else only noted.
    auto keep = [&](char digit) {
        significant = true;
        if (kept < kKeptDigits) digits[kept++] = digit;
        else dropped |= (digit != '0');
    };

    const char* p = first;
    for (; p != last && isDigit(*p); ++p) {  // integer part: leading zeros count for nothing
        if (!significant && *p == '0') continue;
        ++point;
        keep(*p);
    }
    if (p != last && *p == decimal) {
        for (++p; p != last && isDigit(*p); ++p) {  // fraction: leading zeros lower the point
            if (!significant && *p == '0') --point;
            else keep(*p);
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
            if (exponent < kExponentCap) exponent = 10 * exponent + (*p - '0');
        point += negative ? -exponent : exponent;
    }

    // 10^(point-1) <= value < 10^point: clearly beyond the double range either way.
    if (point > 400 || point < -400) {
        value = point > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return;
    }

    if (dropped) digits[kept++] = '1';
    digits[kept] = 'e';
    // The digits read as an integer: the exponent is point - kept.
    const char* const end = writeDecimal(digits + kept + 1, point - kept);
    fast_float::from_chars(digits, end, value);
}

}  // namespace tarnsplit::number
