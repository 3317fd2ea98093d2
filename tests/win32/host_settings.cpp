/*
 * Slips a chosen floating-point setting and stack alignment between a caller and the real entry.
 * use() stores the run in a plain global that entry() dereferences unchecked, so it must come
 * first, and threads would share it.
 */
#include "host_settings.h"

#include "float_control.h"

namespace settings {
namespace {

Run* gRun = nullptr;

using floatcontrol::mxcsr;
using floatcontrol::setMxcsr;
using floatcontrol::setX87;
using floatcontrol::x87;

Control readControl() { return {x87(), mxcsr() & 0xFFC0u}; }

// The assembly reads these fields by byte offset, 0 to 16 in steps of 4, so their order and 32-bit
// size must stay.
struct EntryCall {
    testhost::Entry entry;
    int nlhs;
    mxArray** plhs;
    int nrhs;
    const mxArray** prhs;
};

// Calls the entry with the C convention, its four arguments on a stack whose
// pointer is at `offset` modulo 16 at the call instruction.
void callAtStackOffset(const EntryCall* call, unsigned offset) {
    // For offset 4, pad is 12: an aligned pointer less 12 and 16 is 4 modulo 16.
    unsigned pad = (16 - offset) & 15;
    // The old stack pointer waits in esi, which the callee must preserve.
    __asm__ volatile(
        "movl %%esp, %%esi\n\t"
        "andl $-16, %%esp\n\t"
        "subl %%eax, %%esp\n\t"
        "subl $16, %%esp\n\t"
        "movl 4(%%ecx), %%edx\n\t"
        "movl %%edx, 0(%%esp)\n\t"
        "movl 8(%%ecx), %%edx\n\t"
        "movl %%edx, 4(%%esp)\n\t"
        "movl 12(%%ecx), %%edx\n\t"
        "movl %%edx, 8(%%esp)\n\t"
        "movl 16(%%ecx), %%edx\n\t"
        "movl %%edx, 12(%%esp)\n\t"
        "call *0(%%ecx)\n\t"
        "movl %%esi, %%esp\n\t"
        : "+a"(pad), "+c"(call)
        :
        : "edx", "esi", "memory", "cc", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7");
}

}  // namespace

void use(Run* run) { gRun = run; }

void entry(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const unsigned short hostX87 = x87();
    const unsigned hostMxcsr = mxcsr();
    const EntryCall call{gRun->entry, nlhs, plhs, nrhs, prhs};
    setX87(gRun->floating.x87);
    setMxcsr(gRun->floating.mxcsr);
    gRun->before = readControl();
    callAtStackOffset(&call, gRun->stackOffset);
    // Read before the host's values go back, or a change would be hidden.
    gRun->after = readControl();
    setX87(hostX87);
    setMxcsr(hostMxcsr);
}

}  // namespace settings
