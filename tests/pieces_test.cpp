// A text parsed in pieces on several threads gives the one-thread row, bit
// for bit, wherever the cuts fall: pieces as small as one byte are forced,
// so that with 1 to 8 threads the cuts land before, at and after zero bytes,
// inside runs of commas and between every kind of token. Run under
// AddressSanitizer and ThreadSanitizer as well.
#include "reference_row.h"
#include "row_of.h"
#include "text_generator.h"
#include "threads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace std::string_literals;

namespace {

constexpr unsigned kMostThreads = 8;

// Every thread count from 1 to 8, pieces of at least one byte.
void expectSameRowInPieces(const std::string& text) {
    const std::vector<double> want = reference::row(text);
    for (unsigned threads = 1; threads <= kMostThreads; ++threads) {
        const std::vector<double> got = rowOf(text, threads, 1);
        ASSERT_TRUE(reference::sameRow(got, want))
            << threads << " threads, text \"" << reference::printable(text).substr(0, 200) << "\"\n got  "
            << reference::describe(got).substr(0, 400) << "\n want " << reference::describe(want).substr(0, 400);
    }
}

TEST(Pieces, CraftedCuts) {
    const std::string texts[] = {
        "",
        ",",
        std::string(1000, ','),                 // all commas: no token anywhere
        "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16",
        ",,,1,,,,2,,,,,,3,,,,,4,,,,,,,,5,,,,,,",  // runs of commas across the cuts
        "1,,2,,3,,4,,5,,6,,7,,8,,9,,10,,",
        "1,2\0,3,4,5,6,7,8"s,                    // a zero byte early: the rest gives no value
        "1,2,3,4\0,5,6,7,8"s,                    // ... near the middle, where a cut falls
        "1,2,3,4,5,6,7\0"s,                      // ... at the end
        "\0,1,2,3,4,5,6,7,8"s,                   // ... first
        "1,2,3,4,5,6,7,8,\0\0\0,9,10"s,          // ... after a comma
        "12345678901234567890,  -7.5e3 ,x,nan(123),inf,,0x10,1e400,,",
        "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p",
        "   1,  2,   3,    4,     5,  ,   ,    ,",
        "0." + std::string(2000, '3') + ",1,2," + std::string(1500, '9') + "e-1500,4",  // long numbers
    };
    for (const std::string& text : texts) expectSameRowInPieces(text);
}

TEST(Pieces, GeneratedTexts) {
    TextGenerator generator(TextGenerator::seedFromEnvironment());
    for (int i = 0; i < 120; ++i) {
        expectSameRowInPieces(generator.mixed(80));
        if (i % 4 == 0) expectSameRowInPieces(generator.hardDecimals(20));
        if (i % 4 == 1) expectSameRowInPieces(generator.plainNumbers(200));
        if (i % 4 == 2) expectSameRowInPieces(generator.emptyFields(200));
    }
}

// A text of a few megabytes with the real piece size: several threads at
// once, as the module runs them.
TEST(Pieces, LargeTextWithDefaultPieces) {
    TextGenerator generator(TextGenerator::seedFromEnvironment());
    const std::string text = generator.plainNumbers(300000) + ",," + generator.hardDecimals(3000);
    const std::vector<double> want = rowOf(text);
    for (unsigned threads : {2u, 3u, 8u}) EXPECT_TRUE(reference::sameRow(rowOf(text, threads), want)) << threads;
}

// When the system refuses threads, the calling thread parses their pieces.
TEST(Pieces, ThreadsThatCannotStart) {
    TextGenerator generator(TextGenerator::seedFromEnvironment());
    const std::string text = generator.plainNumbers(2000);
    const std::vector<double> want = reference::row(text);
    for (int allowed : {0, 1, 3}) {
        tarnsplit::parallel::limitThreadStartsForTesting(allowed);
        const std::vector<double> got = rowOf(text, 6, 1);
        tarnsplit::parallel::limitThreadStartsForTesting(-1);
        EXPECT_TRUE(reference::sameRow(got, want)) << allowed << " threads allowed to start";
    }
}

// Thread counts from the environment: a positive integer, or unset.
TEST(ThreadBudget, FromTheEnvironment) {
    struct Case {
        const char* text;
        unsigned threads;  // 0: counts as unset
    } const cases[] = {
        {"1", 1}, {"2", 2}, {"16", 16}, {"007", 7}, {"64", 64}, {"65", tarnsplit::parallel::kMaxThreads},
        {"99999999999999999999999", tarnsplit::parallel::kMaxThreads},
        {"0", 0}, {"000", 0}, {"", 0}, {"-2", 0}, {"+2", 0}, {" 2", 0}, {"2 ", 0}, {"2x", 0}, {"two", 0},
        {"1.5", 0}, {"0x4", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(tarnsplit::parallel::threadsFromText(c.text), c.threads) << '"' << c.text << '"';
    EXPECT_EQ(tarnsplit::parallel::threadsFromText(nullptr), 0u);
}

TEST(ThreadBudget, TarnsplitThreadsThenOmpNumThreadsThenProcessors) {
    const char* saved[2] = {std::getenv("TARNSPLIT_THREADS"), std::getenv("OMP_NUM_THREADS")};
    const std::string keep[2] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : ""};

    unsetenv("TARNSPLIT_THREADS");
    unsetenv("OMP_NUM_THREADS");
    const unsigned processors = tarnsplit::parallel::threadBudget();
    EXPECT_GE(processors, 1u);
    setenv("OMP_NUM_THREADS", "3", 1);
    EXPECT_EQ(tarnsplit::parallel::threadBudget(), 3u);
    setenv("TARNSPLIT_THREADS", "5", 1);
    EXPECT_EQ(tarnsplit::parallel::threadBudget(), 5u);
    setenv("TARNSPLIT_THREADS", "five", 1);  // not a count: as if unset
    EXPECT_EQ(tarnsplit::parallel::threadBudget(), 3u);
    setenv("OMP_NUM_THREADS", "0", 1);
    EXPECT_EQ(tarnsplit::parallel::threadBudget(), processors);

    for (int i = 0; i < 2; ++i) {
        const char* name = i ? "OMP_NUM_THREADS" : "TARNSPLIT_THREADS";
        if (saved[i]) setenv(name, keep[i].c_str(), 1);
        else unsetenv(name);
    }
}

}  // namespace
