// The two walks through a number list (list_walks.h), the pick between
// them, and the whole rule give the reference's row on every text: generated lists
// of every kind, and texts that put a token's end, a long token, a run of
// commas or a zero byte at every position around the window walk's
// 32-byte windows.
#include "list_walks.h"
#include "reference_row.h"
#include "row_of.h"
#include "text_generator.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

struct Walk {
    const char* name;
    WalkFunction parse;
};

const Walk kWalks[] = {
    {"branch walk", tarnsplit::list::parseByBranches},
#if defined(__SSE2__)
    {"window walk", tarnsplit::list::parseByWindows},
#endif
    {"the rule's pick", tarnsplit::list::parseTokens},
};

void expectReferenceRow(const std::string& text) {
    const std::vector<double> want = reference::row(text);
    for (const Walk& walk : kWalks) {
        const std::vector<double> got = rowOf(text, walk.parse);
        ASSERT_TRUE(reference::sameRow(got, want))
            << walk.name << ", text \"" << reference::printable(text).substr(0, 300) << "\"\n got  "
            << reference::describe(got).substr(0, 400) << "\n want " << reference::describe(want).substr(0, 400);
    }
    ASSERT_TRUE(reference::sameRow(rowOf(text), want)) << "the rule, text \"" << reference::printable(text).substr(0, 300);
}

TEST(ListWalks, GeneratedTexts) {
    TextGenerator generator(TextGenerator::seedFromEnvironment());
    for (int i = 0; i < 2000; ++i) {
        expectReferenceRow(generator.mixed(60));
        expectReferenceRow(generator.emptyFields(40));
        if (i % 4 == 0) expectReferenceRow(generator.hardDecimals(20));
        if (i % 4 == 1) expectReferenceRow(generator.plainNumbers(50));
    }
}

// Each piece after every length of lead-in from 0 to 70 bytes, so that it
// meets the window's edges at every position, with more of the list after
// and at the text's end.
TEST(ListWalks, PiecesAtEveryWindowPosition) {
    const std::string pieces[] = {
        std::string(40, '7') + ",8",            // a token longer than the window
        "0." + std::string(100, '3') + "e1",    // ... that ends the text
        "1" + std::string(40, ',') + "2",        // commas running past the window
        std::string(33, ' ') + "5,6",            // a token of spaces, then its number
        "1,2\0,3,4"s,                            // a zero byte after a token
        "1,,\0,3"s,                              // ... after a run of commas
        "12\0"s + std::string(40, '4'),          // ... inside a token
        "\0"s,                                   // ... right after the lead-in
        ",",                                     // the text ends in a comma
        "x,nan(7),-inf, 2e-320,+.5,",           // no numbers, odd numbers
        ", -",                                   // a sign, and nothing after it
        ",7   ",                                 // spaces after the last number
    };
    TextGenerator generator(TextGenerator::seedFromEnvironment());
    const std::string leadIn = generator.emptyFields(30);
    const std::string after = generator.emptyFields(20);
    for (const std::string& piece : pieces)
        for (std::size_t lead = 0; lead <= 70; ++lead) {
            expectReferenceRow(leadIn.substr(0, lead) + piece + after);
            expectReferenceRow(leadIn.substr(0, lead) + piece);  // the text's last token, with its own checks
        }
    for (std::size_t length = 0; length <= 70; ++length) expectReferenceRow(leadIn.substr(0, length));  // short texts
}

#if defined(__SSE2__)
TEST(ListWalks, WindowWalkWhereRunsOfCommasComeAtRandom) {
    TextGenerator generator(TextGenerator::seedFromEnvironment());
    const struct {
        const char* shape;
        std::string text;
        bool windows;
    } cases[] = {
        {"a sparse list", generator.emptyFields(2000), true},
        {"commas only", std::string(3000, ','), false},
        {"a run before every token", [] { std::string t; for (int i = 0; i < 1000; ++i) t += ",," + std::to_string(i); return t; }(), true},
        {"single commas", generator.plainNumbers(1000), false},
        {"a few runs", [] { std::string t; for (int i = 0; i < 1000; ++i) t += (i % 8 ? "," : ",,") + std::to_string(i); return t; }(), false},
        {"too short to judge", "1,,2,,,3", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarnsplit::list::commaRunsAtRandom(c.text.data(), c.text.size()), c.windows) << c.shape;
}
#endif

}  // namespace
