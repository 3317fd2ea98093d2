// A number's text: the shortest decimal that reads back to exactly it.
//
// A double is written as the digits of std::to_chars, which gives, of all
// the decimals that round to it, one with fewest significant digits (the
// nearest of them), plain or with an exponent, whichever is shorter
// (0.1, 1.5e-07, 1e+300, 5e-324), but with no more than 18 digits before
// the point (1.2345678901234568e+20: R's fread reads a longer integer as
// text). A whole number of at most 2^53 in
// magnitude is written as an integer instead (1000000, -0,
// 9007199254740992), as people write counts and codes; above 2^53 the
// doubles are sparse and the shortest text is the honest one. A single is
// written the same way with a single's shortest digits, as an integer up
// to 2^24.
//
// Every text here is read back by strtod, by our readers and by the usual
// readers of other programs; Inf and -Inf are written so, NaN by the caller
// (it is the table's missing text).
#ifndef TARNSPLIT_PARSE_WRITE_NUMBER_TEXT_H
#define TARNSPLIT_PARSE_WRITE_NUMBER_TEXT_H

#include <cstddef>
#include <cstdint>

namespace tarnsplit::write {

// The most characters a number takes: -2.2250738585072014e-308 is 24.
constexpr std::size_t kLongestNumber = 24;
constexpr std::size_t kLongestComplex = 2 * kLongestNumber + 2;
// The room a number needs while it is written: its digits are moved into
// place by fixed-size copies, which may write past its end (where the next
// text then goes).
constexpr std::size_t kRoom = 48;

// 0: the shortest exact digits. 1-17: that many significant digits,
// correctly rounded (trailing zeros left out), laid out by the same rules.
constexpr int kShortest = 0;
constexpr int kMostDigits = 17;

struct NumberStyle {
    int precision = kShortest;
    char decimal = '.';
};

// Each writes at out, which has room for kRoom characters, and returns the
// end (at most kLongestNumber on). A NaN is written as "NaN"; callers that write another
// text for it test for it first.
char* writeDouble(char* out, double value, const NumberStyle& style);
char* writeSingle(char* out, float value, const NumberStyle& style);
// A complex number as "a+bi" or "a-bi", each part as writeDouble (or
// writeSingle) writes it: "1+2i", "0-0.5i", "-4.5-0.25i", "1e+300+0i". Both
// parts always, so that a column reads as complex and every sign of zero
// comes back. At most kLongestComplex characters. The parts must not be
// NaN, nor the imaginary one infinite (no text of the reader's takes it:
// its 'i' follows a digit).
char* writeComplex(char* out, double real, double imaginary, const NumberStyle& style);
char* writeComplex(char* out, float real, float imaginary, const NumberStyle& style);
char* writeInteger(char* out, std::int64_t value);
char* writeInteger(char* out, std::uint64_t value);

}  // namespace tarnsplit::write

#endif
