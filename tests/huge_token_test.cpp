// Numbers written with hundreds of millions of characters: digit runs and
// exponents long enough to reach the converter's own limits, where a digit
// count and an exponent of the same size must still cancel exactly. Each text
// is built once and compared with the reference bit for bit.
//
// A test of its own: it needs a few hundred MB and a few seconds, too much
// for the sanitizer and emulated builds that run the unit tests.
#include "reference_row.h"
#include "row_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::size_t kLimit = std::size_t{1} << 28;  // where the converter stops adding exponent digits
constexpr std::size_t kMany = 300000000;

const std::string kHalfwayAbove1 = "1.00000000000000011102230246251565404236316680908203125";

std::string zeros(std::size_t n) { return std::string(n, '0'); }

struct HugeCase {
    const char* what;
    std::string text;
    std::vector<double> row;
};

TEST(HugeTokens, ReadAsTheCLibraryReadsThem) {
    const HugeCase cases[] = {
        {"a tiny fraction times a huge power overflows", "0." + zeros(kLimit - 1) + "1e2684354560", {kInf}},
        {"a huge integer times a tiny power underflows", "1" + zeros(kLimit) + "e-2684354560", {0.0}},
        {"digits and exponent cancel to exactly 1", "1" + zeros(kMany) + "e-300000000", {1.0}},
        {"and to exactly -1 from the other side", "-0." + zeros(kMany - 1) + "1e300000000", {-1.0}},
        {"an exponent with hundreds of millions of leading zeros", "1.5e-" + zeros(kMany) + "3", {0.0015}},
        {"a long fraction under a large exponent", "0." + zeros(kMany) + "123456789e300000005", {12345.6789}},
        // Halfway between 1 and the next double rounds to even, down to 1;
        // a non-zero digit 300 million places further on tips it up.
        {"a digit far past a halfway point still rounds up", kHalfwayAbove1 + zeros(kMany) + "1", {1.0000000000000002}},
        {"more fields follow a huge token", "1" + zeros(kMany) + "e-300000000, 2,,3x", {1.0, 2.0, 3.0, 0.0}},
    };
    for (const HugeCase& c : cases) {
        const std::vector<double> got = rowOf(c.text);
        EXPECT_TRUE(reference::sameRow(got, c.row)) << c.what << ": got " << reference::describe(got);
        const std::vector<double> want = reference::row(c.text);
        EXPECT_TRUE(reference::sameRow(want, c.row)) << c.what << ": the reference gives " << reference::describe(want);
    }
}

}  // namespace
