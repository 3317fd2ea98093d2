// The number conversion that both rules share: the longest leading decimal
// number, as the C library's strtod reads it in the "C" locale, correctly
// rounded.
//
// Kept inline in a header because it is the parser's inner loop.
#ifndef TARNSPLIT_PARSE_NUMBER_READ_NUMBER_H
#define TARNSPLIT_PARSE_NUMBER_READ_NUMBER_H

#include "long_number.h"
#include "nan_payload.h"

// Quoted, so that a copy of fast_float beside this file, as the Octave
// package carries one, wins over any other on the include path.
#include "fast_float/fast_float.h"

// On 32-bit x86 a compiler does double arithmetic on the x87 unit unless told
// otherwise, and then fast_float's exact-multiplication path rounds twice:
// "1143506246534187e14" comes out one unit in the last place off. GCC and
// clang define __SSE2_MATH__ only where SSE2 does the double arithmetic.
#if (defined(__i386__) || defined(_M_IX86)) && !defined(__SSE2_MATH__)
#error "32-bit x86: build with -msse2 -mfpmath=sse, or numbers are misread (x87 double rounding)"
#endif

namespace tarnsplit::number {

// The white space that strtod skips in the "C" locale. Written out rather than
// taken from isspace(), whose answer depends on the process's locale.
inline bool isCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads the number that starts exactly at p, within [p, last), into value
// and returns the position just after it; returns p, leaving value alone,
// when no number starts there.
//
// Accepted: an optional sign, then a decimal number with an optional point and
// exponent, or inf, infinity, nan, nan(chars) in any case. Values beyond the
// double range become infinity or a (signed) zero; hexadecimal forms are not
// numbers, so "0x1p3" reads as its decimal prefix "0". The decimal mark is
// `decimal` ('.' unless a table says ','), whatever the locale. No byte at
// or after last is read: [p, last) may end where the text's memory does.
inline const char* readNumber(const char* p, const char* last, double& value, char decimal = '.') {
    const char* const start = p;
    if (p == last) return start;
    // fast_float takes no '+' and reads a '-' itself; handle the sign here so
    // both are treated alike, and so that a second sign ("+-5") is no number.
    const bool negative = (*p == '-');
    if (*p == '-' || *p == '+') {
        ++p;
        if (p != last && (*p == '-' || *p == '+')) return start;
    }

    double magnitude;
    const fast_float::from_chars_result r = fast_float::from_chars_advanced(
        p, last, magnitude, fast_float::parse_options(fast_float::chars_format::general, decimal));
    if (r.ptr == p) return start;
    // A number this long may reach fast_float's own limits (see
    // long_number.h); one test, rarely taken.
    if (__builtin_expect(r.ptr - p > kLongNumber, 0)) longNumberValue(p, r.ptr, magnitude, decimal);
    // Only "nan(chars)" ends in ')': its characters between "nan(" and ")" may
    // give the NaN a payload.
    if (__builtin_expect(r.ptr[-1] == ')', 0)) nanPayload(p + 4, r.ptr - 1, magnitude);
    // Round-to-nearest-even is symmetric, so negating the rounded magnitude is
    // exactly the rounding of the negative number.
    value = negative ? -magnitude : magnitude;
    return r.ptr;
}

// Whether a number readNumber reads with this decimal mark may start with
// c: a sign, a digit, the mark, or the first letter of "inf", "infinity" or
// "nan" (any case). The wider numbers built on it (Fortran exponents, the
// parts of a complex one, field_number.h) start as it does. For callers
// that meet mostly words and want to rule them out unread.
inline bool mayStartNumber(char c, char decimal) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == decimal || c == 'i' || c == 'I' || c == 'n' ||
           c == 'N';
}

// Whether c may stand anywhere in a number readNumber reads with this
// decimal mark, or one of the wider numbers built on it (field_number.h:
// Fortran exponents, complex numbers), but for a NaN's payload ("nan(" and
// any letters, digits or '_' then): a digit, a sign, the mark, an exponent
// letter (e, d), an imaginary unit (i, j) or a letter of "inf",
// "infinity" or "nan", in either case.
inline bool mayBeInNumber(char c, char decimal) {
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == decimal) return true;
    switch (c | 0x20) {  // a letter in lower case (only 'A' to 'Z' become 'a' to 'z')
        case 'e': case 'd': case 'i': case 'j': case 'n': case 'f': case 't': case 'y': case 'a': return true;
        default: return false;
    }
}

// Whether c may follow the first letter of a word startsNumberWord takes:
// the second letter of "inf" or "nan", in either case.
inline bool maySecondInNumberWord(char c) { return (c | 0x20) == 'n' || (c | 0x20) == 'a'; }

// Whether the letters at [p, last) may begin a number readNumber reads:
// "inf" or "nan" in any case, the only numbers that begin with a letter.
inline bool startsNumberWord(const char* p, const char* last) {
    if (last - p < 3) return false;
    const char a = static_cast<char>(p[0] | 0x20), b = static_cast<char>(p[1] | 0x20), c = static_cast<char>(p[2] | 0x20);
    return (a == 'i' && b == 'n' && c == 'f') || (a == 'n' && b == 'a' && c == 'n');
}

}  // namespace tarnsplit::number

#endif
