#include "rule_cases.h"

#include "reference_row.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace std::string_literals;

std::ostream& operator<<(std::ostream& out, const RuleCase& c) {
    // Long texts shortened: a test's name need not hold a thousand zeros.
    const std::string text = reference::printable(c.text);
    if (text.size() <= 120) return out << '"' << text << '"';
    return out << '"' << text.substr(0, 60) << "..." << text.substr(text.size() - 40) << "\" (" << c.text.size()
               << " bytes)";
}

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// 2^1024 - 2^970, the halfway point between the largest double and 2^1024,
// written out in full; and the same, one unit in the last place less.
#define TARNSPLIT_OVERFLOW_DIGITS                                                                        \
    "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587" \
    "207096330286416692887910946555547851940402630657488671505820681908902000708383676273854845817711" \
    "531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699508093" \
    "042880177904174497"
const char kOverflowThreshold[] = TARNSPLIT_OVERFLOW_DIGITS "792";
const char kBelowOverflowThreshold[] = TARNSPLIT_OVERFLOW_DIGITS "791";
#undef TARNSPLIT_OVERFLOW_DIGITS
const double kNaN = std::nan("");

// A double given by its bits: NaNs with a payload.
double fromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

const std::vector<RuleCase> kFieldCases = {
    {"", {0}},
    {"7", {7}},
    {"1,2,3", {1, 2, 3}},
    {"1, 2 ,3", {1, 2, 3}},
    {"4, 5.5,,x", {4, 5.5, 0, 0}},
    {"1,,3", {1, 3, 0}},  // empty fields pack to the end
    {",5", {5, 0}},
    {"5,", {5, 0}},
    {",", {0, 0}},
    {",,,", {0, 0, 0, 0}},
    {"1, ,3", {1, 0, 3}},  // a field of spaces is a token, in its own place
    {"abc,2", {0, 2}},
    {"2x,3", {2, 3}},
    {"1;2", {1}},
    {"1 2", {1}},
    {"1,5", {1, 5}},  // the comma is never a decimal mark
    {"1,2\0,3"s, {1, 2, 0}},  // tokens stop at a zero byte; the count does not
    {"\0\0\0"s, {0}},
    {"\0,,"s, {0, 0, 0}},
    {"\xff,\x80" "5,5\xe9,\xa0" "6"s, {0, 0, 5, 0}},  // high bytes are neither digits nor space
};

const std::vector<RuleCase> kNumberCases = {
    {" \t\n\v\f\r7", {7}},  // the C locale's white space, all six
    {"2.5e2,-.25", {250, -0.25}},
    {"+5,-5,+-5,- 5,+,-,.,-.", {5, -5, 0, 0, 0, 0, 0, 0}},
    {"-0,+0,-0.0e5", {-0.0, 0.0, -0.0}},
    {"5.,.5,1.e2,1e,1e+,1E-2,1e5x,3e+x", {5, 0.5, 100, 1, 1, 0.01, 1e5, 3}},
    {"007,1e0003,0.000", {7, 1000, 0}},
    {"1e308,1e309,-1e309,1e99999999999999999999", {1e308, kInf, -kInf, kInf}},
    {"1e-400,-1e-400,0e99999999999", {0.0, -0.0, 0.0}},
    {"1.7976931348623157e308,1.7976931348623158e308,1.7976931348623159e308", {DBL_MAX, DBL_MAX, kInf}},
    // Exactly halfway between the largest double and 2^1024 rounds to even,
    // which overflows; a hair below it does not.
    {std::string(kOverflowThreshold) + "," + kBelowOverflowThreshold + ",1." + (kOverflowThreshold + 1) + "e308",
     {kInf, DBL_MAX, kInf}},
    {"4.9406564584124654e-324,2.4703282292062328e-324,2.4703282292062327e-324",
     {4.9406564584124654e-324, 4.9406564584124654e-324, 0.0}},  // around half the smallest subnormal
    {"2.2250738585072011e-308,2.2250738585072014e-308", {2.2250738585072011e-308, DBL_MIN}},
    {"inf,-Infinity,INFINITY,infinit,+inf,in,-i", {kInf, -kInf, kInf, kInf, kInf, 0, 0}},
    {"nan,-NaN,nan(abc_1),nan(,3", {kNaN, -kNaN, kNaN, kNaN, 3}},
    // The characters between the parentheses, read whole as an unsigned
    // integer (decimal, 0x hexadecimal, 0 octal), go into the mantissa below
    // the quiet bit; too large a number saturates; anything else leaves the
    // plain quiet NaN.
    {"nan(123),-NaN(0x7B),nan(0173),nan(0X7b),nan(),nan(0)",
     {fromBits(0x7ff800000000007b), fromBits(0xfff800000000007b), fromBits(0x7ff800000000007b),
      fromBits(0x7ff800000000007b), kNaN, kNaN}},
    {"nan(2251799813685247),nan(2251799813685248),nan(18446744073709551615),nan(99999999999999999999999)",
     {fromBits(0x7fffffffffffffff), kNaN, fromBits(0x7fffffffffffffff), fromBits(0x7fffffffffffffff)}},
    {"nan(08),nan(0x),nan(0xg),nan(12ab_),nan(_1),nan(1 ),nan(" + std::string(1100, '7') + ")",
     {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, fromBits(0x7fffffffffffffff)}},
    {"0x1p3,-0x10,0X,0xg,1x2", {0.0, -0.0, 0.0, 0.0, 1}},  // hexadecimal reads as its prefix "0"
    {"0.1000000000000000055511151231257827021181583404541015625", {0.1}},
    // At most 16 digits times a power of ten up to 10^22: one double
    // multiplication converts them, which an x87 unit rounds twice.
    {"1143506246534187e14,6008520440604289e13,1852881811434639e19",
     {1143506246534187e14, 6008520440604289e13, 1852881811434639e19}},
    {"9007199254740993,9007199254740993.000000000000000000001,9007199254740995", {9007199254740992.0, 9007199254740994.0, 9007199254740996.0}},
    {"12345678901234567890123,0.000000000000000000000000000012345678901234567890123e30",
     {12345678901234567890123.0, 12.345678901234567890123}},
    {"1" + std::string(400, '0') + "e-400," + std::string(350, '9') + "e-350", {1, 1}},
    // Past the long-number threshold, zeros beyond the kept digits must not
    // count as "a little above": an exact tie still rounds to even, and a
    // number just below a halfway point stays below it.
    {"9007199254740993." + std::string(1100, '0') + ",9007199254740995." + std::string(1100, '0') + ",9007199254740993" +
         std::string(1100, '0') + "e-1100,9007199254740992." + std::string(1100, '9'),
     {9007199254740992.0, 9007199254740996.0, 9007199254740992.0, 9007199254740992.0}},
    // Over 1024 characters, with exponents of 20 digits and more.
    {"1" + std::string(1100, '0') + "e99999999999999999999,0." + std::string(1100, '0') +
         "1e-999999999999999999999999,1" + std::string(1100, '0') + "e-00000000000000000000001100",
     {kInf, 0.0, 1.0}},
};

