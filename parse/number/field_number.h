// A table field's number where it is more than readNumber reads: an
// exponent that starts with Fortran's 'd' or 'D' ("1.5D+03"), which
// scientific programs write; a complex number ("1.5-2i"); an integer
// beyond a double's, exactly.
//
// Tried only on a field that failed to read as a plain number, so that the
// plain numbers, nearly all of a table, cost nothing more.
#ifndef TARNSPLIT_PARSE_NUMBER_FIELD_NUMBER_H
#define TARNSPLIT_PARSE_NUMBER_FIELD_NUMBER_H

#include "read_number.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace tarnsplit::number {

// The letters that start an exponent besides 'e' and 'E' (which always do).
struct ExponentLetters {
    bool lowerD = false;
    bool upperD = false;

    bool any() const { return lowerD || upperD; }
    bool takes(char c) const { return (c == 'd' && lowerD) || (c == 'D' && upperD); }
};

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// readNumber, and where it stops at an exponent letter that `letters` takes,
// the number on through that exponent: "3.5d-2" is exactly the double of
// "3.5e-2". The letter counts only after a decimal significand with no
// exponent yet ("1e5d3", "infd2" stop at the 'd'), and only when an
// exponent's digits follow it ("1d" reads "1").
inline const char* readNumberWithExponents(const char* p, const char* last, double& value, char decimal,
                                           ExponentLetters letters) {
    double plain = 0;
    const char* const end = readNumber(p, last, plain, decimal);
    if (end == p) return p;
    value = plain;
    if (end == last || !letters.takes(*end) || !(isDigit(end[-1]) || end[-1] == decimal)) return end;
    for (const char* q = p; q != end; ++q)
        if (*q == 'e' || *q == 'E') return end;
    // The significand and what follows, the letter made an 'e', read again.
    const std::size_t n = static_cast<std::size_t>(last - p);
    char small[128];
    std::string large;
    char* copy = small;
    if (n > sizeof small) {
        large.assign(p, n);
        copy = &large[0];
    } else {
        std::memcpy(small, p, n);
    }
    copy[end - p] = 'e';
    double exponent = 0;
    const char* const stop = readNumber(copy, copy + n, exponent, decimal);
    if (stop - copy <= end - p + 1) return end;  // no exponent's digits after the letter
    value = exponent;
    return p + (stop - copy);
}

inline bool isImaginaryUnit(char c) { return c == 'i' || c == 'j' || c == 'I' || c == 'J'; }

// A complex number, [first, last) whole: "a+bi", "a-bj", or "bi" alone,
// each part a number as readNumberWithExponents reads it, exactly; the
// imaginary one ends in a digit right before its 'i' or 'j' (either case),
// so that a bare "i", "1+i" or "infi" is no number.
inline bool readComplex(const char* first, const char* last, double& real, double& imaginary, char decimal,
                        ExponentLetters letters) {
    // Its last two bytes first: texts, dates and codes fail there, unread.
    if (last - first < 2 || !isImaginaryUnit(last[-1]) || !isDigit(last[-2])) return false;
    double a = 0;
    const char* const end = readNumberWithExponents(first, last, a, decimal, letters);
    if (end == first || end == last) return false;
    if (end + 1 == last && isImaginaryUnit(*end) && isDigit(end[-1])) {
        real = 0;
        imaginary = a;
        return true;
    }
    if (*end != '+' && *end != '-') return false;
    double b = 0;
    const char* const unit = readNumberWithExponents(end, last, b, decimal, letters);
    if (unit == end || unit + 1 != last || !isImaginaryUnit(*unit) || !isDigit(unit[-1])) return false;
    real = a;
    imaginary = b;
    return true;
}

// An integer's exact value, which a double rounds beyond 2^53: its
// magnitude, saturated at 2^64 - 1, and its sign.
struct ExactInteger {
    std::uint64_t magnitude = 0;
    bool negative = false;
};

// Whether [first, last) is an integer written out, an optional sign then
// decimal digits alone, and its value.
inline bool readExactInteger(const char* first, const char* last, ExactInteger& value) {
    value = ExactInteger();
    if (first != last && (*first == '+' || *first == '-')) value.negative = *first++ == '-';
    if (first == last) return false;
    constexpr std::uint64_t kMost = ~std::uint64_t{0};
    for (; first != last; ++first) {
        if (!isDigit(*first)) return false;
        const unsigned digit = static_cast<unsigned>(*first - '0');
        value.magnitude = value.magnitude > (kMost - digit) / 10 ? kMost : value.magnitude * 10 + digit;
    }
    return true;
}

// The integer as a host's 64-bit integers hold it: saturated at their
// ends, as a host's conversions are.
inline std::int64_t toInt64(const ExactInteger& value) {
    constexpr std::uint64_t kLowest = std::uint64_t{1} << 63;  // the magnitude of INT64_MIN
    if (value.negative)
        return value.magnitude >= kLowest ? INT64_MIN : -static_cast<std::int64_t>(value.magnitude);
    return value.magnitude >= kLowest ? INT64_MAX : static_cast<std::int64_t>(value.magnitude);
}
inline std::uint64_t toUInt64(const ExactInteger& value) { return value.negative ? 0 : value.magnitude; }

// Whether a double read from an integer's text may have rounded it: beyond
// 2^53 in magnitude, where not every integer is a double.
inline bool mayRoundInteger(double value) { return !(value < 9007199254740992.0 && value > -9007199254740992.0); }

}  // namespace tarnsplit::number

#endif
