// Generated texts through the whole module (test host, mexFunction, rule)
// against the reference, bit for bit. TARNSPLIT_SEED picks another seed.
#include "reference_row.h"
#include "test_host.h"
#include "text_generator.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs one kind of generated text after another through a fresh host and compares each resulting
// row with the reference's. One generator serves the whole loop, so a text can depend on those
// made before it: repeating a failure takes the printed seed and the loop from its start. The
// first mismatch leaves the function, and with it the test.
void expectSameAsReference(const char* kind, int texts, const std::function<std::string(TextGenerator&)>& make) {
    const std::uint64_t seed = TextGenerator::seedFromEnvironment();
    TextGenerator generator(seed);
    for (int i = 0; i < texts; ++i) {
        const std::string text = make(generator);
        testhost::TestHost host;
        const testhost::CallResult r = host.call(1, {host.text(text)});
        // Checked before the slot is read; at(0) is evaluated only on failure, when the list has
        // an element.
        ASSERT_TRUE(r.problems.empty()) << r.problems.at(0);
        const std::vector<double> got = testhost::TestHost::elements(r.slots.at(0));
        const std::vector<double> want = reference::row(text);
        // A plain == on the vectors would take -0 for 0, too loose for a comparison bit for bit.
        ASSERT_TRUE(reference::sameRow(got, want))
            << kind << " text " << i << " with TARNSPLIT_SEED=" << seed << ": \"" << reference::printable(text)
            << "\"\n got  " << reference::describe(got) << "\n want " << reference::describe(want);
    }
}

TEST(Differential, MixedCharacters) {
    expectSameAsReference("mixed", 20000, [](TextGenerator& g) { return g.mixed(60); });
}

TEST(Differential, HardDecimals) {
    expectSameAsReference("hard", 4000, [](TextGenerator& g) { return g.hardDecimals(25); });
}

TEST(Differential, PlainNumbers) {
    expectSameAsReference("plain", 1000, [](TextGenerator& g) { return g.plainNumbers(100); });
}

TEST(Differential, SparseLists) {
    expectSameAsReference("sparse", 1000, [](TextGenerator& g) { return g.emptyFields(200); });
}

}  // namespace
