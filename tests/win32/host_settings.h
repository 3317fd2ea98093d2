// The settings a 32-bit Windows host may leave when it calls mexFunction,
// and a way to call the entry under each: the stack pointer at any 4-byte
// offset modulo 16 (Windows promises 4-byte alignment only, while SSE2 code
// may want 16), the x87 control word (precision and rounding) and MXCSR
// (rounding, flush-to-zero, denormals-are-zero).
#ifndef TARNSPLIT_WIN32_TESTS_HOST_SETTINGS_H
#define TARNSPLIT_WIN32_TESTS_HOST_SETTINGS_H

#include "float_control.h"
#include "test_host.h"

namespace settings {

using Floating = floatcontrol::HostSetting;
using floatcontrol::kHostSettings;
constexpr unsigned kStackOffsets[] = {0, 4, 8, 12};

// The control fields, as the unit reads them back: the x87 control word and
// MXCSR bits 6-15 (its status flags are left out: any arithmetic sets
// "inexact").
struct Control {
    unsigned short x87;
    unsigned mxcsr;
    bool operator==(const Control& o) const { return x87 == o.x87 && mxcsr == o.mxcsr; }
};

// The entry that setEntry() calls under the chosen setting, and what the
// unit held just before and just after the call.
struct Run {
    testhost::Entry entry;
    Floating floating;
    unsigned stackOffset;
    Control before;
    Control after;
};

// Makes run the current one: entry() then calls run->entry under its
// setting and records the control fields. Touches no double while a setting
// is in force (qemu rounds even x87 loads to the precision setting).
void use(Run* run);
void entry(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

}  // namespace settings

#endif
