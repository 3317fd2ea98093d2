// The counting passes' two paths (commas, and tokens that start in a stretch)
// give the same count on x86, where both run:
// lengths around each 16-byte step and around the 255-step flush of the lane
// counters, with commas nowhere, everywhere (where a lane counter reaches
// 255) and at random.
#include "comma_count.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

#if defined(__SSE2__)

std::vector<std::size_t> lengthsToTry() {
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 40; ++n) lengths.push_back(n);
    for (std::size_t steps : {255u, 510u, 765u})
        for (std::size_t n = steps * 16 - 17; n <= steps * 16 + 17; ++n) lengths.push_back(n);
    return lengths;
}

TEST(CommaCount, Sse2PathMatchesThePortablePath) {
    std::mt19937 random(7);
    for (std::size_t length : lengthsToTry()) {
        std::string random_text(length, 'x');
        for (char& c : random_text) c = "1,\0 ,5"[random() % 6];
        for (const std::string& text : {std::string(length, ','), std::string(length, '7'), random_text}) {
            EXPECT_EQ(tarnsplit::list::countCommasSse2(text.data(), length),
                      tarnsplit::list::countCommasPortable(text.data(), length))
                << "length " << length << ", text of '" << text.substr(0, 1) << "'...";
            for (bool afterComma : {true, false})
                EXPECT_EQ(tarnsplit::list::countTokenStartsSse2(text.data(), length, afterComma),
                          tarnsplit::list::countTokenStartsPortable(text.data(), length, afterComma))
                    << "token starts, length " << length << ", text of '" << text.substr(0, 1) << "'...";
        }
    }
}

#else

TEST(CommaCount, Sse2PathMatchesThePortablePath) {
    GTEST_SKIP() << "no SSE2 on this machine: only the portable path is built, and the other tests prove it";
}

#endif

}  // namespace
