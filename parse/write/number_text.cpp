#include "number_text.h"

#include "integer_text.h"

// {fmt}'s Dragonbox gives the shortest digits of a double several times
// faster than std::to_chars does (its digits and layout cost more than the
// search); compiled in, header-only, as fast_float is. Quoted, so that a
// copy beside this file, as the Octave package carries, comes first.
#define FMT_HEADER_ONLY
#include "fmt/format.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace tarnsplit::write {
namespace {

// Up to 2^53 every whole number is a double (up to 2^24 a single), and its
// integer text is its shortest; such numbers are written as integers.
template <typename Float>
struct Whole {
    static constexpr Float kLargest = Float(std::uint64_t{1} << std::numeric_limits<Float>::digits);
    static constexpr const char* kLargestDigits = sizeof(Float) == 8 ? "9007199254740992" : "16777216";
    static constexpr int kLargestExponent = sizeof(Float) == 8 ? 15 : 7;  // of its first digit
};

char* copy(char* out, const char* text, std::size_t size) {
    std::memcpy(out, text, size);
    return out + size;
}

// The characters `count` significant digits take with an exponent: 1e+300,
// 1.25e-07.
int exponentLength(int count, int exponent) {
    const int magnitude = exponent < 0 ? -exponent : exponent;
    return count + (count > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
}

// Writes the number whose `count` significant digits are those of
// significand (no trailing zero), the first standing for 10^exponent, by the
// rules of the shortest texts: an integer when it is whole and at most
// Whole<Float>::kLargest, else plain or with an exponent, whichever is
// shorter, plain on a tie (as std::to_chars chooses).
//
// The digits are written where they belong and moved by fixed-size copies
// (16 bytes, or 8), which may write past the text's end: out has room for
// kRoom characters.
template <typename Float>
char* layOut(char* out, bool negative, std::uint64_t significand, int count, int exponent, char decimal) {
    *out = '-';
    out += negative ? 1 : 0;
    const bool whole = exponent >= count - 1;
    bool small = exponent < Whole<Float>::kLargestExponent;
    if (whole && exponent == Whole<Float>::kLargestExponent) {
        char padded[kMostDigits];
        const std::size_t size = static_cast<std::size_t>(exponent + 1);
        std::memset(padded, '0', size);
        writeDigits(padded, significand, count);
        small = std::memcmp(padded, Whole<Float>::kLargestDigits, size) <= 0;
    }
    const int plain = whole ? exponent + 1 : exponent >= 0 ? count + 1 : count + 1 - exponent;
    if ((whole && small) || plain <= exponentLength(count, exponent)) {
        if (whole) {  // the digits, then at most 15 zeros
            writeDigits(out, significand, count);
            std::memset(out + count, '0', 16);
            return out + exponent + 1;
        }
        if (exponent >= 0) {  // the digits, the fraction's (at most 16) moved on by one for the point
            writeDigits(out, significand, count);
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
        writeDigits(out + 1 - exponent, significand, count);
        return out + count + 1 - exponent;
    }
    writeDigits(out + 1, significand, count);
    out[0] = out[1];
    if (count > 1) {
        out[1] = decimal;
        out += count + 1;
    } else {
        out += 1;
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    if (magnitude >= 100) {
        *out++ = static_cast<char>('0' + magnitude / 100);
        magnitude %= 100;
    }
    writePair(out, magnitude);
    return out + 2;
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
    for (; count > 1 && significand % 10 == 0; --count) significand /= 10;
    return layOut<Float>(out, negative, significand, count, exponent, decimal);
}

// A short decimal such as 1234.56 - the common case in tables - found
// without the general search: with k chosen so that |value| 10^k < 2^52,
// the doubles near value are less than 10^-k apart, so at most one
// multiple of 10^-k rounds to value: if w 10^-k does (the division below
// is correctly rounded, so this is exact), no decimal with fewer digits can
// round to value unless it is that one with its trailing zeros left out,
// and it is the text the search would find. False when there is no such w
// (a value of 16 or more digits): the search decides.
bool shortDecimal(double magnitude, std::uint64_t& significand, int& count, int& exponent) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (!(magnitude >= 1e-7 && magnitude < 4503599627370496.0)) return false;  // 2^52; most random bits leave here
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int binary = static_cast<int>(bits >> 52) - 1022;  // magnitude < 2^binary
    const int k = ((52 - binary) * 1233) >> 12;  // about log10 (2^52 / 2^binary), never more
    if (k < 1 || k > 22) return false;
    const double scaled = std::nearbyint(magnitude * kPowers[k]);
    if (scaled / kPowers[k] != magnitude) return false;
    std::uint64_t w = static_cast<std::uint64_t>(scaled);
    int fraction = k;
    if (w % 100000000 == 0 && fraction >= 8) w /= 100000000, fraction -= 8;
    if (w % 10000 == 0 && fraction >= 4) w /= 10000, fraction -= 4;
    if (w % 100 == 0 && fraction >= 2) w /= 100, fraction -= 2;
    if (w % 10 == 0 && fraction >= 1) w /= 10, fraction -= 1;
    significand = w;
    count = digitCount(w);
    exponent = count - 1 - fraction;
    return true;
}

// The shortest digits (Dragonbox's: fewest, then nearest; no trailing
// zero), laid out by the rules above. value is finite and not zero.
template <typename Float>
char* writeShortest(char* out, Float value, char decimal) {
    if constexpr (sizeof(Float) == 8) {
        std::uint64_t significand;
        int count, exponent;
        if (shortDecimal(std::fabs(value), significand, count, exponent))
            return layOut<Float>(out, std::signbit(value), significand, count, exponent, decimal);
    }
    const auto shortest = fmt::detail::dragonbox::to_decimal(std::fabs(value));
    const int count = digitCount(shortest.significand);
    return layOut<Float>(out, std::signbit(value), shortest.significand, count, shortest.exponent + count - 1,
                         decimal);
}

template <typename Float>
char* writeFloat(char* out, Float value, const NumberStyle& style) {
    if (std::isnan(value)) return copy(out, "NaN", 3);
    if (std::isinf(value)) return value < 0 ? copy(out, "-Inf", 4) : copy(out, "Inf", 3);
    if (style.precision != kShortest) return writeRounded(out, value, style.precision, style.decimal);
    const Float magnitude = std::fabs(value);
    if (magnitude <= Whole<Float>::kLargest) {
        const auto whole = static_cast<std::uint64_t>(magnitude);
        if (static_cast<Float>(whole) == magnitude) {
            if (std::signbit(value)) *out++ = '-';  // -0 too
            return writeUnsigned(out, whole);
        }
    }
    return writeShortest(out, value, style.decimal);
}

}  // namespace

char* writeDouble(char* out, double value, const NumberStyle& style) { return writeFloat(out, value, style); }

char* writeSingle(char* out, float value, const NumberStyle& style) { return writeFloat(out, value, style); }

char* writeInteger(char* out, std::int64_t value) {
    if (value >= 0) return writeUnsigned(out, static_cast<std::uint64_t>(value));
    *out++ = '-';
    return writeUnsigned(out, 0 - static_cast<std::uint64_t>(value));  // the magnitude of INT64_MIN too
}

char* writeInteger(char* out, std::uint64_t value) { return writeUnsigned(out, value); }

}  // namespace tarnsplit::write
