/*
 * Calls an entry under the x87 and MXCSR control words and stack offset of the current Run, and
 * records both words just before and after. use() must set that Run before entry(), which
 * dereferences it. The caller's own words are put back at the end.
 */
#include "host_settings.h"

namespace settings {
namespace {

Run* gRun = nullptr;

unsigned short readX87() {
    unsigned short word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}
void writeX87(unsigned short word) { __asm__ volatile("fldcw %0" : : "m"(word)); }
unsigned readMxcsr() {
    unsigned word;
    __asm__ volatile("stmxcsr %0" : "=m"(word));
    return word;
}
void writeMxcsr(unsigned word) { __asm__ volatile("ldmxcsr %0" : : "m"(word)); }
// Masks off MXCSR's low six bits, the sticky exception flags, which ordinary arithmetic sets.
Control readControl() { return {readX87(), readMxcsr() & 0xFFC0u}; }

// The assembly reads these fields at byte offsets 0 to 16, so their order and 4-byte sizes must
// stay.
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
    // Offset 4 gives pad 12: an aligned stack less 12 and 16 is 4 modulo 16.
    unsigned pad = (16 - offset) & 15;
    // esi holds the old stack pointer because the callee must preserve it.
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
    const unsigned short hostX87 = readX87();
    const unsigned hostMxcsr = readMxcsr();
    const EntryCall call{gRun->entry, nlhs, plhs, nrhs, prhs};
    writeX87(gRun->floating.x87);
    writeMxcsr(gRun->floating.mxcsr);
    gRun->before = readControl();
    callAtStackOffset(&call, gRun->stackOffset);
    // Taken before the restore, which would hide a change.
    gRun->after = readControl();
    writeX87(hostX87);
    writeMxcsr(hostMxcsr);
}

}  // namespace settings
