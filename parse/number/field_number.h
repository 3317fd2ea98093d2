// A table field's number where it is more than readNumber reads: an
// exponent that starts with Fortran's 'd' or 'D' ("1.5D+03"), which
// scientific programs write.
//
// Tried only on a field that failed to read as a plain number, so that the
// plain numbers, nearly all of a table, cost nothing more.
#ifndef TARNSPLIT_PARSE_NUMBER_FIELD_NUMBER_H
#define TARNSPLIT_PARSE_NUMBER_FIELD_NUMBER_H

#include "read_number.h"

#include <cstddef>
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

}  // namespace tarnsplit::number

#endif
