#include "number_text.h"

#include "integer_text.h"
#include "sixteen_digits.h"

// {fmt}'s Dragonbox gives the shortest digits of a double several times
// faster than std::to_chars does (its digits and layout cost more than the
// search); compiled in, header-only, as fast_float is. Quoted, so that a
// copy beside this file, as the Octave package carries, comes first.
#define FMT_HEADER_ONLY
// The whole table of powers of ten (10 KB) rather than a part of it from
// which the rest is computed: the digits of a random double take a quarter
// less time.
#define FMT_USE_FULL_CACHE_DRAGONBOX 1
#include "fmt/format.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace tarnsplit::write {
namespace {

// The most digits a number has before its point when written plain; beyond
// them it takes the exponent form even where that is longer.
constexpr int kMostPlainDigits = 18;

// Up to 2^53 every whole number is a double (up to 2^24 a single), and its
// integer text is its shortest; such numbers are written as integers.
template <typename Float>
struct Whole {
    static constexpr Float kLargest = Float(std::uint64_t{1} << std::numeric_limits<Float>::digits);
    static constexpr int kLargestExponent = sizeof(Float) == 8 ? 15 : 7;  // of its first digit
};

char* copy(char* out, const char* text, std::size_t size) {
    std::memcpy(out, text, size);
    return out + size;
}

// Writes the number whose significant digits are those of significand,
// which has `length` digits (1 to 17; trailing zeros allowed), the first
// standing for 10^exponent, by the rules of the shortest texts: an integer
// when it is whole and at most Whole<Float>::kLargest, else plain or with an
// exponent, whichever is shorter, plain on a tie (as std::to_chars chooses),
// but never plain with more than kMostPlainDigits before the point.
//
// The significand is moved to the front of 17 digits (padded): the first,
// then sixteen made at once, which also tell how many are significant.
// They are stored whole, with no branch on their count (random doubles
// vary it at random); what lies past the text's end is overwritten by the
// next. out has room for kRoom characters.
template <typename Float>
char* layOut(char* out, bool negative, std::uint64_t significand, int length, int exponent, char decimal) {
    constexpr std::uint64_t kTenTo16 = 10000000000000000ULL;
    *out = '-';
    out += negative ? 1 : 0;
    const std::uint64_t padded = significand * kPowersOfTen[17 - length];
    const char first = static_cast<char>('0' + padded / kTenTo16);
    const SixteenDigits rest(padded % kTenTo16);
    const int count = 1 + rest.significant();
    auto storeSeventeen = [&](char* at) {
        at[0] = first;
        rest.store(at + 1);
    };
    // Plain or with an exponent, decided with one branch: random doubles
    // take the parts of the choice at random. Whole numbers up to kLargest
    // are integers; at its exponent the 17 digits decide.
    constexpr std::uint64_t kLargestPadded =
        static_cast<std::uint64_t>(Whole<Float>::kLargest) * kPowersOfTen[16 - Whole<Float>::kLargestExponent];
    const bool whole = exponent >= count - 1;
    const bool small = (exponent < Whole<Float>::kLargestExponent) |
                       ((exponent == Whole<Float>::kLargestExponent) & (padded <= kLargestPadded));
    const int magnitude = exponent < 0 ? -exponent : exponent;
    const int scientific = count + (count > 1) + 4 + (magnitude >= 100);  // 1.25e-07, 1e+300
    const int plain = whole ? exponent + 1 : exponent >= 0 ? count + 1 : count + 1 - exponent;
    // No integer of more than kMostPlainDigits: R's fread takes a longer
    // one for text (its number reader stops at 18 digits before the point),
    // and the whole column with it.
    if ((whole & small) | ((plain <= scientific) & (exponent < kMostPlainDigits))) {
        if (whole) {  // at most kMostPlainDigits: the seventeen, then a zero
            static_assert(kMostPlainDigits == 18, "one zero after the seventeen digits");
            storeSeventeen(out);
            out[17] = '0';
            return out + exponent + 1;
        }
        if (exponent >= 0) {  // the fraction's digits (at most 16) moved on by one for the point
            storeSeventeen(out);
            char fraction[16];
            std::memcpy(fraction, out + exponent + 1, sizeof fraction);
            out[exponent + 1] = decimal;
            std::memcpy(out + exponent + 2, fraction, sizeof fraction);
            return out + count + 1;
        }
        // 0.000ddd: plain is no longer than the exponent form only with at
        // most three zeros after the point.
        std::memcpy(out, "0.000000", 8);
        out[1] = decimal;
        storeSeventeen(out + 1 - exponent);
        return out + count + 1 - exponent;
    }
    out[0] = first;
    out[1] = decimal;
    rest.store(out + 2);
    out += count > 1 ? count + 1 : 1;
    out[0] = 'e';
    out[1] = exponent < 0 ? '-' : '+';
    // Two digits or three: the hundreds' digit, overwritten by the pair
    // when it is 0.
    const unsigned hundreds = static_cast<unsigned>(magnitude) / 100;
    out[2] = static_cast<char>('0' + hundreds);
    const int wide = hundreds != 0 ? 1 : 0;
    writePair(out + 2 + wide, static_cast<unsigned>(magnitude) % 100);
    return out + 4 + wide;
}

// `precision` significant digits, correctly rounded by to_chars, laid out
// by the rules above.
template <typename Float>
char* writeRounded(char* out, Float value, int precision, char decimal) {
    char text[40];  // -d.<16 digits>e-308
    const char* const end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, precision - 1).ptr;
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::uint64_t significand = 0;
    int count = 0;
    for (; *p != 'e'; ++p) {
        if (*p == '.') continue;
        significand = significand * 10 + static_cast<unsigned>(*p - '0');
        ++count;
    }
    int exponent = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    return layOut<Float>(out, negative, significand, count, exponent, decimal);
}

// A short decimal such as 1234.56 - the common case in tables - found
// without the general search: with k chosen so that |value| 10^k < 2^52,
// the doubles near value are less than 10^-k apart, so at most one
// multiple of 10^-k rounds to value: if w 10^-k does (the division below
// is correctly rounded, so this is exact), no decimal with fewer digits can
// round to value unless it is that one with its trailing zeros left out,
// and it is the text the search would find. w keeps its trailing zeros:
// the layout counts the significant digits as it makes them. False when
// there is no such w (a value of 16 or more digits): the search decides.
bool shortDecimal(double magnitude, std::uint64_t& significand, int& length, int& exponent) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (!(magnitude >= 1e-7 && magnitude < 4503599627370496.0)) return false;  // 2^52; most random bits leave here
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int binary = static_cast<int>(bits >> 52) - 1022;  // magnitude < 2^binary
    const int k = ((52 - binary) * 1233) >> 12;  // about log10 (2^52 / 2^binary), never more
    if (k < 1 || k > 22) return false;
    // Rounded to a whole number by adding 2^52, where doubles are whole, and
    // taking it off: exact, as the product is at most 2^52 (nearbyint is a
    // library call, which saves and restores the floating-point state). Not
    // where sums are held in more precision than a double's (x87).
#if FLT_EVAL_METHOD == 0
    const double scaled = (magnitude * kPowers[k] + 4503599627370496.0) - 4503599627370496.0;
#else
    const double scaled = std::nearbyint(magnitude * kPowers[k]);
#endif
    if (scaled / kPowers[k] != magnitude) return false;
    significand = static_cast<std::uint64_t>(scaled);  // its trailing zeros the layout's to count
    length = digitCount(significand);
    exponent = length - 1 - k;
    return true;
}

// The shortest digits (Dragonbox's: fewest, then nearest; no trailing
// zero), laid out by the rules above. value is finite and not zero.
template <typename Float>
char* writeShortest(char* out, Float value, char decimal) {
    if constexpr (sizeof(Float) == 8) {
        std::uint64_t significand;
        int length, exponent;
        if (shortDecimal(std::fabs(value), significand, length, exponent))
            return layOut<Float>(out, std::signbit(value), significand, length, exponent, decimal);
    }
    const auto shortest = fmt::detail::dragonbox::to_decimal(std::fabs(value));
    const int length = digitCount(shortest.significand);
    return layOut<Float>(out, std::signbit(value), shortest.significand, length, shortest.exponent + length - 1,
                         decimal);
}

template <typename Float>
char* writeFloat(char* out, Float value, const NumberStyle& style) {
    if (std::isnan(value)) return copy(out, "NaN", 3);
    if (std::isinf(value)) return value < 0 ? copy(out, "-Inf", 4) : copy(out, "Inf", 3);
    if (style.precision != kShortest) return writeRounded(out, value, style.precision, style.decimal);
    const Float magnitude = std::fabs(value);
    // Whole, and at most kLargest: a larger magnitude is clamped to kLargest
    // and so fails the comparison. (Compilers may branch on the clamp; doing
    // it on the bits with a conditional move measured no faster.)
    const auto whole = static_cast<std::uint64_t>(std::min(magnitude, Whole<Float>::kLargest));
    if (static_cast<Float>(whole) == magnitude) {
        *out = '-';  // -0 too
        return writeUnsigned(out + (std::signbit(value) ? 1 : 0), whole);
    }
    return writeShortest(out, value, style.decimal);
}

}  // namespace

char* writeDouble(char* out, double value, const NumberStyle& style) { return writeFloat(out, value, style); }

char* writeSingle(char* out, float value, const NumberStyle& style) { return writeFloat(out, value, style); }

template <typename Float>
char* writeComplexOf(char* out, Float real, Float imaginary, const NumberStyle& style) {
    out = writeFloat(out, real, style);
    *out = '+';  // the imaginary part's own '-' where it is negative (-0 too)
    out = writeFloat(out + (std::signbit(imaginary) ? 0 : 1), imaginary, style);
    *out = 'i';
    return out + 1;
}

char* writeComplex(char* out, double real, double imaginary, const NumberStyle& style) {
    return writeComplexOf(out, real, imaginary, style);
}

char* writeComplex(char* out, float real, float imaginary, const NumberStyle& style) {
    return writeComplexOf(out, real, imaginary, style);
}

char* writeInteger(char* out, std::int64_t value) {
    if (value >= 0) return writeUnsigned(out, static_cast<std::uint64_t>(value));
    *out++ = '-';
    return writeUnsigned(out, 0 - static_cast<std::uint64_t>(value));  // the magnitude of INT64_MIN too
}

char* writeInteger(char* out, std::uint64_t value) { return writeUnsigned(out, value); }

}  // namespace tarnsplit::write
