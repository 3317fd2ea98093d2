// A host may leave the x87 unit set to single precision or to another
// rounding mode, and MXCSR (SSE's control) rounding another way or flushing
// subnormals to zero. None of these may change a value, and the host's
// setting stays as it was.
//
// On 32-bit x86 the module does its double arithmetic with SSE2 (the build's
// code-generation flags): built for the x87 unit instead, this test reads
// 16777217 as 16777216 and 0.1 as 0.10000000149011612. The conversion's
// arithmetic is exact wherever it does not round to nearest, so MXCSR's
// rounding mode leaves values alone, and it makes no subnormal by arithmetic.
#include "float_control.h"
#include "reference_row.h"
#include "row_of.h"

#include <gtest/gtest.h>

#if defined(__i386__) || defined(__x86_64__)

namespace {

using floatcontrol::mxcsr;
using floatcontrol::setMxcsr;
using floatcontrol::setX87;
using floatcontrol::x87;

TEST(X87, HostPrecisionAndRoundingDoNotChangeValues) {
#if defined(__x86_64__)
    // Every x86-64 compiler does double arithmetic with SSE2, so no x87
    // setting could change a value here: the 32-bit builds run this test.
    GTEST_SKIP() << "x87 settings cannot reach SSE2 arithmetic; the 32-bit builds run this test";
#endif
    const char text[] = "16777217,9007199254740991,123456789012345,0.1,-2.5e-3,1e22";
    const std::vector<double> want = reference::row(text);
    const unsigned short host = x87();
    for (unsigned short setting : {0x0000, 0x0C00, 0x0400}) {  // single precision; + toward zero; + down
        setX87(static_cast<unsigned short>((host & ~0x0F00u) | setting));
        // What the unit holds now, read back: valgrind, for one, keeps no
        // precision setting of its own.
        const unsigned short before = x87();
        const std::vector<double> got = rowOf(text);
        const unsigned short after = x87();
        setX87(host);
        EXPECT_TRUE(reference::sameRow(got, want))
            << "x87 control bits " << std::hex << setting << ": " << reference::describe(got);
        EXPECT_EQ(after, before) << "the host's x87 setting was not given back";
    }
}

TEST(Mxcsr, HostRoundingAndFlushToZeroDoNotChangeValues) {
    const char text[] =
        "16777217,9007199254740993,0.1,-2.5e-3,1e22,1e23,4.9406564584124654e-324,1e-310,"
        "2.2250738585072011e-308,1.7976931348623157e308,1143506246534187e14,123456789012345678e-20";
    const std::vector<double> want = reference::row(text);
    const unsigned host = mxcsr();
    // Down, up, toward zero; flush-to-zero; denormals-are-zero; both.
    for (unsigned setting : {0x2000u, 0x4000u, 0x6000u, 0x8000u, 0x0040u, 0x8040u}) {
        setMxcsr((host & ~0xE040u) | setting);
        // Read back, not assumed: valgrind keeps neither MXCSR's rounding
        // mode nor flush-to-zero.
        const unsigned before = mxcsr() & 0xFFC0u;
        const std::vector<double> got = rowOf(text);
        const unsigned after = mxcsr() & 0xFFC0u;
        setMxcsr(host);
        EXPECT_TRUE(reference::sameRow(got, want))
            << "MXCSR bits " << std::hex << setting << ": " << reference::describe(got);
        EXPECT_EQ(after, before) << "the host's MXCSR setting was not given back";
    }
}

}  // namespace

#else

TEST(X87, HostPrecisionAndRoundingDoNotChangeValues) {
    GTEST_SKIP() << "no x87 unit on this machine";
}

TEST(Mxcsr, HostRoundingAndFlushToZeroDoNotChangeValues) {
    GTEST_SKIP() << "no SSE unit on this machine";
}

#endif
