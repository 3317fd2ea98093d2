#include "number_text.h"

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

// to_chars writes the decimal mark as '.': another one replaces it.
char* withDecimal(char* first, char* last, char decimal) {
    if (decimal != '.') {
        if (char* point = static_cast<char*>(std::memchr(first, '.', static_cast<std::size_t>(last - first))))
            *point = decimal;
    }
    return last;
}

// The characters `count` significant digits take with an exponent: 1e+300,
// 1.25e-07.
int exponentLength(int count, int exponent) {
    const int magnitude = exponent < 0 ? -exponent : exponent;
    return count + (count > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
}

// Writes the number whose significant digits are digits[0, count) (no
// trailing zero unless it is the only digit), the first standing for
// 10^exponent, by the rules of the shortest texts: an integer when it is
// whole and at most Whole<Float>::kLargest, else plain or with an exponent,
// whichever is shorter, plain on a tie (as std::to_chars chooses).
template <typename Float>
char* layOut(char* out, bool negative, const char* digits, int count, int exponent, char decimal) {
    if (negative) *out++ = '-';
    const bool whole = exponent >= count - 1;
    bool small = exponent < Whole<Float>::kLargestExponent;
    if (whole && exponent == Whole<Float>::kLargestExponent) {
        char padded[kMostDigits];
        const std::size_t size = static_cast<std::size_t>(exponent + 1);
        std::memset(padded, '0', size);
        std::memcpy(padded, digits, static_cast<std::size_t>(count));
        small = std::memcmp(padded, Whole<Float>::kLargestDigits, size) <= 0;
    }
    const int plain = whole ? exponent + 1 : exponent >= 0 ? count + 1 : count + 1 - exponent;
    if ((whole && small) || plain <= exponentLength(count, exponent)) {
        if (whole) {
            out = copy(out, digits, static_cast<std::size_t>(count));
            std::memset(out, '0', static_cast<std::size_t>(exponent + 1 - count));
            return out + (exponent + 1 - count);
        }
        if (exponent >= 0) {
            out = copy(out, digits, static_cast<std::size_t>(exponent + 1));
            *out++ = decimal;
            return copy(out, digits + exponent + 1, static_cast<std::size_t>(count - exponent - 1));
        }
        *out++ = '0';
        *out++ = decimal;
        std::memset(out, '0', static_cast<std::size_t>(-exponent - 1));
        out += -exponent - 1;
        return copy(out, digits, static_cast<std::size_t>(count));
    }
    *out++ = digits[0];
    if (count > 1) {
        *out++ = decimal;
        out = copy(out, digits + 1, static_cast<std::size_t>(count - 1));
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) *out++ = '0';
    return std::to_chars(out, out + 3, magnitude).ptr;
}

// The shortest digits, or `precision` significant digits correctly
// rounded, by to_chars, then laid out by the rules above.
template <typename Float>
char* writeDigits(char* out, Float value, int precision, char decimal) {
    char text[40];  // -d.<16 digits>e-308
    const std::to_chars_result written =
        precision == kShortest
            ? std::to_chars(text, text + sizeof text, value, std::chars_format::scientific)
            : std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, precision - 1);
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    char digits[kMostDigits + 1];
    int count = 0;
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits[count++] = *p;
    }
    int exponent = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), written.ptr, exponent);
    while (count > 1 && digits[count - 1] == '0') --count;
    return layOut<Float>(out, negative, digits, count, exponent, decimal);
}

template <typename Float>
char* writeFloat(char* out, Float value, const NumberStyle& style) {
    if (std::isnan(value)) return copy(out, "NaN", 3);
    if (std::isinf(value)) return value < 0 ? copy(out, "-Inf", 4) : copy(out, "Inf", 3);
    // Above 2^53 every double is whole, and to_chars would write one plain
    // with all of its exact digits (123456789012345683968): the layout
    // writes the shortest digits (123456789012345680000).
    if (style.precision != kShortest || !(std::fabs(value) <= Whole<Float>::kLargest))
        return writeDigits(out, value, style.precision, style.decimal);
    const auto whole = static_cast<std::int64_t>(value);
    if (static_cast<Float>(whole) == value) {
        if (whole == 0 && std::signbit(value)) *out++ = '-';
        return std::to_chars(out, out + kLongestNumber, whole).ptr;
    }
    // A fraction: to_chars's shortest digits, plain or with an exponent as
    // the layout would choose, written in one step.
    return withDecimal(out, std::to_chars(out, out + kLongestNumber, value).ptr, style.decimal);
}

}  // namespace

char* writeDouble(char* out, double value, const NumberStyle& style) { return writeFloat(out, value, style); }

char* writeSingle(char* out, float value, const NumberStyle& style) { return writeFloat(out, value, style); }

char* writeInteger(char* out, std::int64_t value) { return std::to_chars(out, out + kLongestNumber, value).ptr; }

char* writeInteger(char* out, std::uint64_t value) { return std::to_chars(out, out + kLongestNumber, value).ptr; }

}  // namespace tarnsplit::write
