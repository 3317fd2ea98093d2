// A host may leave the x87 unit set to single precision or to another
// rounding mode. On 32-bit x86 the module does its double arithmetic with
// SSE2 (the build's code-generation flags) so that no such setting can change
// a value: built for the x87 unit instead, this test reads 16777217 as
// 16777216 and 0.1 as 0.10000000149011612. The host's setting stays as it was.
#include "reference_row.h"
#include "row_of.h"

#include <gtest/gtest.h>

#if defined(__i386__) || defined(__x86_64__)

namespace {

unsigned short controlWord() {
    unsigned short word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void setControlWord(unsigned short word) { __asm__ volatile("fldcw %0" : : "m"(word)); }

TEST(X87, HostPrecisionAndRoundingDoNotChangeValues) {
    const char text[] = "16777217,9007199254740991,123456789012345,0.1,-2.5e-3,1e22";
    const std::vector<double> want = reference::row(text);
    const unsigned short host = controlWord();
    for (unsigned short setting : {0x0000, 0x0C00, 0x0400}) {  // single precision; + toward zero; + down
        setControlWord(static_cast<unsigned short>((host & ~0x0F00u) | setting));
        // What the unit holds now, read back: valgrind, for one, keeps no
        // precision setting of its own.
        const unsigned short before = controlWord();
        const std::vector<double> got = rowOf(text);
        const unsigned short after = controlWord();
        setControlWord(host);
        EXPECT_TRUE(reference::sameRow(got, want))
            << "x87 control bits " << std::hex << setting << ": " << reference::describe(got);
        EXPECT_EQ(after, before) << "the host's x87 setting was not given back";
    }
}

}  // namespace

#else

TEST(X87, HostPrecisionAndRoundingDoNotChangeValues) {
    GTEST_SKIP() << "no x87 unit on this machine";
}

#endif
