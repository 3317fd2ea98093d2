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

// The row of text under one host setting, and whether the setting was
// given back as it was. Settings are read back, not assumed: valgrind, for
// one, keeps neither the x87 precision nor MXCSR's rounding or flushing.
struct SettingRun {
    std::vector<double> row;
    bool givenBack;
};

SettingRun runUnder(const floatcontrol::HostSetting& setting, const char* text) {
    const unsigned short hostX87 = x87();
    const unsigned hostMxcsr = mxcsr();
    setX87(setting.x87);
    setMxcsr(setting.mxcsr);
    const unsigned short x87Before = x87();
    const unsigned mxcsrBefore = mxcsr() & 0xFFC0u;  // its status flags left out
    SettingRun run{rowOf(text), false};
    run.givenBack = x87() == x87Before && (mxcsr() & 0xFFC0u) == mxcsrBefore;
    setX87(hostX87);
    setMxcsr(hostMxcsr);
    return run;
}

TEST(X87, HostPrecisionAndRoundingDoNotChangeValues) {
#if defined(__x86_64__)
    // Every x86-64 compiler does double arithmetic with SSE2, so no x87
    // setting could change a value here: the 32-bit builds run this test.
    GTEST_SKIP() << "x87 settings cannot reach SSE2 arithmetic; the 32-bit builds run this test";
#endif
    const char text[] = "16777217,9007199254740991,123456789012345,0.1,-2.5e-3,1e22,1143506246534187e14";
    const std::vector<double> want = reference::row(text);
    for (const floatcontrol::HostSetting& setting : floatcontrol::kHostSettings) {
        if (!setting.x87Only()) continue;
        const SettingRun run = runUnder(setting, text);
        EXPECT_TRUE(reference::sameRow(run.row, want)) << setting.name << ": " << reference::describe(run.row);
        EXPECT_TRUE(run.givenBack) << setting.name << ": the host's setting was not given back";
    }
}

TEST(Mxcsr, HostRoundingAndFlushToZeroDoNotChangeValues) {
    const char text[] =
        "16777217,9007199254740993,0.1,-2.5e-3,1e22,1e23,4.9406564584124654e-324,1e-310,"
        "2.2250738585072011e-308,1.7976931348623157e308,1143506246534187e14,123456789012345678e-20";
    const std::vector<double> want = reference::row(text);
    for (const floatcontrol::HostSetting& setting : floatcontrol::kHostSettings) {
        if (setting.x87Only()) continue;
        const SettingRun run = runUnder(setting, text);
        EXPECT_TRUE(reference::sameRow(run.row, want)) << setting.name << ": " << reference::describe(run.row);
        EXPECT_TRUE(run.givenBack) << setting.name << ": the host's setting was not given back";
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
