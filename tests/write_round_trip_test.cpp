// Millions of doubles and singles - random bit patterns, subnormals, short
// decimals, whole numbers - written and read back by the C library's
// strtod/strtof: every text must give back its number's bits, and no text
// of fewer significant digits may (the nearest one of n-1 digits, printf's
// %.{n-1}g, must not); a fraction's text must be std::to_chars's. Rounded
// texts must be what %.{p}g rounds to. The
// count comes from TARNSPLIT_ROUND_TRIPS (ctest asks for millions natively,
// fewer under an emulator).
#include "number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

using tarnsplit::write::NumberStyle;

namespace {

std::uint64_t roundTrips() {
    const char* text = std::getenv("TARNSPLIT_ROUND_TRIPS");
    return text ? std::strtoull(text, nullptr, 10) : 100000;
}

// The significant digits of a number's text: no sign, point, exponent,
// leading or trailing zeros.
int significantDigits(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c == 'e') break;
        if (c >= '0' && c <= '9') digits += c;
    }
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 1;
    return static_cast<int>(digits.find_last_not_of('0') - first + 1);
}

template <typename Float>
Float randomValue(std::mt19937_64& random) {
    using Bits = std::conditional_t<sizeof(Float) == 8, std::uint64_t, std::uint32_t>;
    Float value;
    switch (random() % 5) {
        case 0: {  // short decimals: k / 10^j
            value = static_cast<Float>(static_cast<double>(random() % 100000) / std::pow(10.0, random() % 8));
            break;
        }
        case 1:  // whole numbers of every size
            value = static_cast<Float>(static_cast<double>(random() >> (random() % 64)));
            break;
        case 2: {  // subnormals and the smallest normals
            const Bits bits = static_cast<Bits>(random() % (Bits{1} << (sizeof(Float) == 8 ? 53 : 24)));
            std::memcpy(&value, &bits, sizeof value);
            break;
        }
        default: {
            const Bits bits = static_cast<Bits>(random());
            std::memcpy(&value, &bits, sizeof value);
        }
    }
    return random() % 2 ? -value : value;
}

template <typename Float>
Float readBack(const char* text) {
    if constexpr (sizeof(Float) == 8) return std::strtod(text, nullptr);
    else return std::strtof(text, nullptr);
}

template <typename Float>
std::string textOf(Float value, const NumberStyle& style) {
    char out[tarnsplit::write::kRoom];
    char* const end = sizeof(Float) == 8 ? tarnsplit::write::writeDouble(out, static_cast<double>(value), style)
                                         : tarnsplit::write::writeSingle(out, static_cast<float>(value), style);
    return std::string(out, end);
}

template <typename Float>
void checkRoundTrips(std::uint64_t count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::uint64_t failures = 0;
    for (std::uint64_t k = 0; k < count && failures < 10; ++k) {
        const Float value = randomValue<Float>(random);
        if (!std::isfinite(value)) continue;
        const std::string text = textOf(value, NumberStyle());
        const Float back = readBack<Float>(text.c_str());
        if (std::memcmp(&back, &value, sizeof value) != 0) {
            ADD_FAILURE() << text << " does not read back to " << std::hexfloat << value;
            ++failures;
            continue;
        }
        // A fraction's text is std::to_chars's, which picks the same digits
        // (fewest, then nearest) and the same form (shorter, plain on a tie).
        if (std::trunc(value) != value) {
            char expected[64];
            const std::string standard(expected, std::to_chars(expected, expected + sizeof expected, value).ptr);
            if (text != standard) {
                ADD_FAILURE() << text << " is not std::to_chars's " << standard;
                ++failures;
            }
        }
        const int digits = significantDigits(text);
        char shorter[320];  // %g of at most 17 digits fits in 32; the compiler counts 310
        if (digits > 1) {
            std::snprintf(shorter, sizeof shorter, "%.*g", digits - 1, static_cast<double>(value));
            if (readBack<Float>(shorter) == value) {
                ADD_FAILURE() << text << " is not the shortest: " << shorter << " reads back too";
                ++failures;
            }
        }
        // Rounded to p digits: what printf rounds to, and a decimal comma
        // changes nothing else.
        NumberStyle rounded;
        rounded.precision = 1 + static_cast<int>(random() % tarnsplit::write::kMostDigits);
        rounded.decimal = random() % 2 ? ',' : '.';
        std::string text2 = textOf(value, rounded);
        for (char& c : text2) {
            if (c == ',') c = '.';
        }
        std::snprintf(shorter, sizeof shorter, "%.*g", rounded.precision, static_cast<double>(value));
        if (readBack<Float>(text2.c_str()) != readBack<Float>(shorter) || significantDigits(text2) > rounded.precision) {
            ADD_FAILURE() << text2 << " is not " << shorter << " (" << rounded.precision << " digits)";
            ++failures;
        }
    }
}

TEST(WriteRoundTrip, Doubles) { checkRoundTrips<double>(roundTrips(), 1); }

TEST(WriteRoundTrip, Singles) { checkRoundTrips<float>(roundTrips() / 4, 2); }

}  // namespace
