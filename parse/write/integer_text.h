// An unsigned integer's decimal digits, two at a time from a table, into a
// place whose length is known first: no division by 10 per digit, no
// reversal, no branch per digit. The writer's integers and the whole
// numbers among doubles take it; the significant digits of other numbers
// go sixteen at a time (sixteen_digits.h), which falls back on it.
#ifndef TARNSPLIT_PARSE_WRITE_INTEGER_TEXT_H
#define TARNSPLIT_PARSE_WRITE_INTEGER_TEXT_H

#include <cstdint>
#include <cstring>

namespace tarnsplit::write {

// 10^0 to 10^19, every power of ten a 64-bit integer holds.
inline constexpr std::uint64_t kPowersOfTen[20] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL};

// How many digits value has, 1 to 20: log10 from the highest bit (log10 2 is
// about 1233 / 4096), corrected by one comparison.
inline int digitCount(std::uint64_t value) {
    const int bits = 64 - __builtin_clzll(value | 1);
    const int guess = (bits * 1233) >> 12;
    return guess + ((value | 1) >= kPowersOfTen[guess] ? 1 : 0);  // | 1: zero has a digit too
}

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline void writePair(char* out, unsigned pair) { std::memcpy(out, kDigitPairs + 2 * pair, 2); }

// Exactly eight digits, leading zeros included: four pairs that do not wait
// on each other.
inline void writeEight(char* out, std::uint32_t value) {
    const std::uint32_t high = value / 10000, low = value % 10000;
    writePair(out, high / 100);
    writePair(out + 2, high % 100);
    writePair(out + 4, low / 100);
    writePair(out + 6, low % 100);
}

// Writes value's `count` digits (digitCount(value)) at out, eight at a time
// from the right, then pairs.
inline void writeDigits(char* out, std::uint64_t value, int count) {
    char* end = out + count;
    for (; count > 8; count -= 8, end -= 8) {
        writeEight(end - 8, static_cast<std::uint32_t>(value % 100000000));
        value /= 100000000;
    }
    auto rest = static_cast<std::uint32_t>(value);  // at most eight digits
    for (; rest >= 100; rest /= 100) {
        end -= 2;
        writePair(end, rest % 100);
    }
    if (rest >= 10) writePair(end - 2, rest);
    else end[-1] = static_cast<char>('0' + rest);
}

// The digits of value at out; returns their end.
inline char* writeUnsigned(char* out, std::uint64_t value) {
    const int count = digitCount(value);
    writeDigits(out, value, count);
    return out + count;
}

}  // namespace tarnsplit::write

#endif
