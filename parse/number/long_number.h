// The value of a decimal number written with very many characters.
//
// fast_float stops adding exponent digits at 2^28 and then relies on the
// result being out of range. A number whose digits alone shift its point by
// about as much (0.000...0001e268435456, with 2^28 zeros) breaks that: the
// two cancel wrongly. Long numbers are therefore reduced to a short one of
// the same correctly rounded value, and fast_float rounds that.
//
// The reduction keeps the first 800 significant digits, writes one
// non-zero "sticky" digit after them if any non-zero digit was dropped, and
// carries the decimal exponent in 64-bit arithmetic that saturates. Every
// point halfway between two doubles has at most 767 significant digits, so
// the dropped digits only ever matter as "exactly here, or a little above".
#ifndef TARNSPLIT_PARSE_LONG_NUMBER_H
#define TARNSPLIT_PARSE_LONG_NUMBER_H

#include <cstddef>

namespace tarnsplit::number {

// Numbers longer than this many characters take the reduction. Far below
// 2^28, so that everything shorter is safe with fast_float alone, and low
// enough that generated and fuzzed texts reach the reduction too.
constexpr std::ptrdiff_t kLongNumber = 1024;

// [first, last) is exactly what fast_float read at first, without a sign:
// decimal digits with an optional point (the byte `decimal`) and an optional exponent, whose
// magnitude it stores in value, correctly rounded; or inf, infinity,
// nan(...), for which value already holds fast_float's answer and stays.
//
// Out of line, so that the rare long number costs the parser's inner loop
// nothing. The value goes out through a reference, not as a result: on
// 32-bit x86 a double result travels through the x87 unit, whose loads some
// emulators (qemu) round to the host's precision setting.
void longNumberValue(const char* first, const char* last, double& value, char decimal = '.');

}  // namespace tarnsplit::number

#endif
