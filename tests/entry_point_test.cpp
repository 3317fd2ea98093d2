// mexFunction as a host sees it, through the strict test host.
#include "test_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace {

using testhost::CallResult;
using testhost::TestHost;

// Calls the module with chosen arguments and output counts, and reads from each CallResult what
// the host saw: failure and message, the sizes asked of calloc, the releases and the output slots.
// Each call has a host of its own, so nothing carries over from one case to the next. Complaints
// of the host come back in problems, apart from failed, so a call can fail as expected and still
// be checked for misuse.
const char kMessage[] = "tarnsplit requires one input argument.";

std::vector<double> row(const CallResult& r) {
    // An empty slot reads as an empty row, so a comparison fails with a message and elements is
    // not handed a null.
    return r.slots.at(0) ? TestHost::elements(r.slots[0]) : std::vector<double>{};
}

TEST(EntryPoint, FillsSlotZeroWithTheRow) {
    TestHost host;
    const CallResult r = host.call(1, {host.text("4, 5.5,,x")});
    EXPECT_FALSE(r.failed);
    EXPECT_TRUE(r.problems.empty()) << r.problems.at(0);
    ASSERT_NE(r.slots[0], nullptr);
    EXPECT_EQ(TestHost::rows(r.slots[0]), 1u);
    EXPECT_EQ(TestHost::columns(r.slots[0]), 4u);
    // The blank before 5.5 does not spoil the number; the empty field and the x each give 0 and
    // keep their columns.
    EXPECT_EQ(row(r), (std::vector<double>{4, 5.5, 0, 0}));
    EXPECT_EQ(r.callocSizes, std::vector<std::size_t>{10});  // N + 1, once
    EXPECT_EQ(r.releases, 1u);
}

TEST(EntryPoint, WrongArgumentCountFailsBeforeAnythingElse) {
    for (int nargs : {0, 2, 3}) {
        TestHost host;
        // One valid text repeated nargs times (none for 0), so only the count can be what is
        // refused.
        const std::vector<const mxArray*> args(static_cast<std::size_t>(nargs), host.text("1,2"));
        const CallResult r = host.call(1, args);
        EXPECT_TRUE(r.failed) << nargs << " arguments";
        EXPECT_EQ(r.message, kMessage);
        // No buffer was asked for: the count is checked before the text is copied.
        EXPECT_TRUE(r.callocSizes.empty());
        EXPECT_EQ(r.slots[0], nullptr);
        EXPECT_TRUE(r.problems.empty());
    }
}

TEST(EntryPoint, WritesSlotZeroOnlyWhateverIsRequested) {
    for (int nlhs : {0, 1, 3}) {
        TestHost host;
        const CallResult r = host.call(nlhs, {host.text("3,4")});
        EXPECT_TRUE(r.problems.empty()) << r.problems.at(0);
        // Slot 0 is expected even when nlhs is 0.
        EXPECT_EQ(row(r), (std::vector<double>{3, 4})) << nlhs << " outputs";
        for (std::size_t i = 1; i < r.slots.size(); ++i) EXPECT_EQ(r.slots[i], nullptr);
    }
}

// Arguments whose copy leaves less than a plain 1 x N text: the module
// parses whatever the copy left, and the host stays intact.
TEST(EntryPoint, ArgumentsThatAreNotAPlainText) {
    struct Case {
        const char* what;
        // A function, because the array is made by the host that takes the call, and that host
        // exists only inside the loop.
        std::function<const mxArray*(TestHost&)> argument;
        std::vector<std::size_t> callocSizes;
        std::vector<double> row;
    };
    // The buffer follows the columns, not the elements: 2x3 asks for 3 + 1 = 4 bytes though it
    // holds 6 characters. A text with nothing in it is one empty field, so the row is a single 0,
    // and "13," ends in an empty field, giving 13 and 0.
    const Case cases[] = {
        {"0x0 text", [](TestHost& h) { return h.textMatrix(0, 0, ""); }, {1}, {0}},
        {"1x0 text", [](TestHost& h) { return h.text(""); }, {1}, {0}},
        {"1x3 double", [](TestHost& h) { return h.doubles(1, 3); }, {4}, {0}},
        {"0x0 double", [](TestHost& h) { return h.doubles(0, 0); }, {1}, {0}},
        // Rows "1,2" and "3,4", stored column by column: the copy is cut to
        // the N = 3 bytes "13,".
        {"2x3 text", [](TestHost& h) { return h.textMatrix(2, 3, "13,,24"); }, {4}, {13, 0}},
    };
    for (const Case& c : cases) {
        TestHost host;
        const CallResult r = host.call(1, {c.argument(host)});
        EXPECT_FALSE(r.failed) << c.what;
        EXPECT_TRUE(r.problems.empty()) << c.what << ": " << r.problems.at(0);
        EXPECT_EQ(r.callocSizes, c.callocSizes) << c.what;
        EXPECT_EQ(r.releases, 1u) << c.what;
        EXPECT_EQ(row(r), c.row) << c.what;
    }
}

TEST(EntryPoint, ColumnCountsBeyondMemoryEndTheCallCleanly) {
    // Past 2^32 where size_t reaches that far; on 32 bits, the largest
    // count whose buffer size still fits.
    const std::size_t huge = sizeof(std::size_t) >= 8
                                 ? static_cast<std::size_t>((std::uint64_t{1} << 32) + 5)
                                 : std::numeric_limits<std::size_t>::max() - 1;
    TestHost host;
    host.limitAllocation(std::size_t{1} << 20);
    const CallResult r = host.call(1, {host.claimedText(huge)});
    EXPECT_TRUE(r.failed);
    // The size is recorded although the request fails. With 64-bit sizes it is 4294967302; a count
    // cut to 32 bits would show here as 6.
    EXPECT_EQ(r.callocSizes, std::vector<std::size_t>{huge + 1});
    EXPECT_EQ(r.slots[0], nullptr);
    EXPECT_TRUE(r.problems.empty());
}

TEST(EntryPoint, AColumnCountWhoseBufferSizeWouldWrapIsRefused) {
    TestHost host;
    // One more than this count wraps to 0, so it must be refused before calloc, unlike the count
    // above, whose request is made and fails.
    const CallResult r = host.call(1, {host.claimedText(std::numeric_limits<std::size_t>::max())});
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.message, "tarnsplit cannot take a text this long.");
    EXPECT_TRUE(r.callocSizes.empty());
    EXPECT_EQ(r.slots[0], nullptr);
}

}  // namespace
