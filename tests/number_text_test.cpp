// Numbers' texts, value by value: the exact text each must give, where the
// form changes (integer, plain, exponent), at the ends of each type's
// range, rounded to fewer digits, and with a decimal comma.
#include "number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

using tarnsplit::write::NumberStyle;

namespace {

struct DoubleCase {
    double value;
    const char* text;
    int precision = tarnsplit::write::kShortest;
    char decimal = '.';
};

std::ostream& operator<<(std::ostream& out, const DoubleCase& c) {
    return out << c.text << " (precision " << c.precision << ")";
}

std::string textOf(double value, int precision = 0, char decimal = '.') {
    char out[tarnsplit::write::kRoom];
    NumberStyle style;
    style.precision = precision;
    style.decimal = decimal;
    return std::string(out, tarnsplit::write::writeDouble(out, value, style));
}

const double kInf = std::numeric_limits<double>::infinity();

const DoubleCase kDoubles[] = {
    // Whole numbers up to 2^53 as integers, above it the shortest text.
    {0, "0"}, {-0.0, "-0"}, {3, "3"}, {-42, "-42"}, {1e6, "1000000"}, {1e15, "1000000000000000"},
    {9007199254740991, "9007199254740991"}, {9007199254740992, "9007199254740992"},
    {-9007199254740992, "-9007199254740992"}, {9007199254740994, "9007199254740994"},
    {1e16, "1e+16"}, {1e21, "1e+21"}, {1e22, "1e+22"}, {1e23, "1e+23"},
    {123456789012345678.0, "123456789012345680"}, {-123456789012345678.0, "-123456789012345680"},
    // Never more than 18 digits before the point, even where plain is shorter.
    {std::ldexp(1.0, 60), "1.152921504606847e+18"}, {std::ldexp(1.0, 63), "9.223372036854776e+18"},
    {123456789012345680000.0, "1.2345678901234568e+20"}, {-1234567890123456800000.0, "-1.2345678901234568e+21"},
    {M_PI * 1e20, "3.1415926535897933e+20", 17},
    // Fractions: plain while it is no longer than the exponent form (ties plain).
    {0.1, "0.1"}, {0.5, "0.5"}, {-2.5, "-2.5"}, {1.0 / 3, "0.3333333333333333"}, {2.0 / 3, "0.6666666666666666"},
    {0.001, "0.001"}, {0.0001, "1e-04"}, {0.00001, "1e-05"}, {0.000123, "0.000123"}, {1.5e-7, "1.5e-07"},
    {123.456, "123.456"}, {4503599627370495.5, "4503599627370495.5"}, {0.30000000000000004, "0.30000000000000004"},
    // The ends of the range.
    {5e-324, "5e-324"}, {2.2250738585072014e-308, "2.2250738585072014e-308"},
    {-2.2250738585072014e-308, "-2.2250738585072014e-308"}, {1.7976931348623157e308, "1.7976931348623157e+308"},
    {1e-300, "1e-300"}, {1e300, "1e+300"}, {kInf, "Inf"}, {-kInf, "-Inf"}, {NAN, "NaN"},
    // Fewer digits, correctly rounded, laid out by the same rules.
    {M_PI, "3.14", 3}, {123456, "123000", 3}, {M_PI * 1e-5, "3.14e-05", 3}, {0.000123456, "0.000123", 3},
    {M_PI * 1e20, "3.14e+20", 3}, {9.995, "9.99", 3}, {9.9951, "10", 3}, {0.5, "0.5", 1}, {0.25, "0.2", 1},
    {1e6, "1000000", 1}, {-0.0, "-0", 5}, {1.0 / 3, "0.33333333333333331", 17}, {0.1, "0.10000000000000001", 17},
    {9007199254740993.0, "9007199254740992", 17}, {1e16, "1e+16", 17}, {5e-324, "4.9e-324", 2},
    {kInf, "Inf", 3}, {1.7976931348623157e308, "2e+308", 1},
    // The decimal comma.
    {2.5, "2,5", 0, ','}, {1.5e-7, "1,5e-07", 0, ','}, {M_PI, "3,14", 3, ','}, {1e6, "1000000", 0, ','},
};

class DoubleTextTest : public testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleTextTest, GivesTheText) {
    const DoubleCase& c = GetParam();
    EXPECT_EQ(textOf(c.value, c.precision, c.decimal), c.text);
}

INSTANTIATE_TEST_SUITE_P(Doubles, DoubleTextTest, testing::ValuesIn(kDoubles));

// Powers of ten at every exponent: the integer form up to 1e15, then the
// exponent form, which is always shorter there; plain down to 1e-3 (a tie).
TEST(NumberText, PowersOfTen) {
    for (int e = -323; e <= 308; ++e) {
        const std::string text = textOf(std::strtod(("1e" + std::to_string(e)).c_str(), nullptr));
        std::string expected;
        if (e >= 0 && e <= 15) expected = "1" + std::string(static_cast<std::size_t>(e), '0');
        else if (e < 0 && e >= -3) expected = "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + "1";
        else expected = (e < 0 ? "1e-" : "1e+") + std::string(std::abs(e) < 10 ? "0" : "") + std::to_string(std::abs(e));
        EXPECT_EQ(text, expected) << "1e" << e;
    }
}

TEST(NumberText, Singles) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.1f, "0.1"}, {3.14159265f, "3.1415927"}, {16777216.0f, "16777216"}, {-0.0f, "-0"},
                 {1e-45f, "1e-45"}, {3.4028235e38f, "3.4028235e+38"}, {1.17549435e-38f, "1.1754944e-38"},
                 {16777217.0f, "16777216"}, {std::ldexp(1.0f, 25), "33554432"}, {std::ldexp(1.0f, 27), "134217730"},
                 {std::ldexp(1.0f, 53), "9.007199e+15"}};
    for (const auto& c : cases) {
        char out[tarnsplit::write::kRoom];
        EXPECT_EQ(std::string(out, tarnsplit::write::writeSingle(out, c.value, NumberStyle())), c.text);
    }
}

TEST(NumberText, Integers) {
    char out[tarnsplit::write::kRoom];
    EXPECT_EQ(std::string(out, tarnsplit::write::writeInteger(out, std::numeric_limits<std::int64_t>::min())),
              "-9223372036854775808");
    EXPECT_EQ(std::string(out, tarnsplit::write::writeInteger(out, std::numeric_limits<std::uint64_t>::max())),
              "18446744073709551615");
}

}  // namespace
