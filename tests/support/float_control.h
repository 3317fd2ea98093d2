// The x86 floating-point controls a host may leave set when it calls the
// module: the x87 control word (precision and rounding) and MXCSR (SSE's
// rounding, flush-to-zero, denormals-are-zero). Read and written directly,
// so that nothing else is rounded on the way.
#ifndef TARNSPLIT_TESTS_FLOAT_CONTROL_H
#define TARNSPLIT_TESTS_FLOAT_CONTROL_H

#if defined(__i386__) || defined(__x86_64__)

namespace floatcontrol {

// A setting of both controls, as a host may leave them.
struct HostSetting {
    const char* name;
    unsigned short x87;  // the control word: precision, rounding, exception masks
    unsigned mxcsr;
    bool x87Only() const { return mxcsr == 0x1F80; }  // MXCSR as every C library starts it
};

// The settings every x87 and MXCSR test runs under, Windows' own first:
// 53-bit x87 precision, all exceptions masked.
constexpr HostSetting kHostSettings[] = {
    {"x87 53-bit (Windows)", 0x027F, 0x1F80},  {"x87 64-bit (Linux)", 0x037F, 0x1F80},
    {"x87 24-bit", 0x007F, 0x1F80},            {"x87 down", 0x067F, 0x1F80},
    {"x87 up", 0x0A7F, 0x1F80},                {"x87 toward zero", 0x0E7F, 0x1F80},
    {"MXCSR down", 0x027F, 0x3F80},            {"MXCSR up", 0x027F, 0x5F80},
    {"MXCSR toward zero", 0x027F, 0x7F80},     {"MXCSR flush-to-zero", 0x027F, 0x9F80},
    {"MXCSR denormals-are-zero", 0x027F, 0x1FC0}, {"MXCSR FTZ and DAZ, 24-bit x87", 0x007F, 0x9FC0},
};

inline unsigned short x87() {
    unsigned short word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

inline void setX87(unsigned short word) { __asm__ volatile("fldcw %0" : : "m"(word)); }

inline unsigned mxcsr() {
    unsigned word;
    __asm__ volatile("stmxcsr %0" : "=m"(word));
    return word;
}

inline void setMxcsr(unsigned word) { __asm__ volatile("ldmxcsr %0" : : "m"(word)); }

}  // namespace floatcontrol

#endif

#endif
