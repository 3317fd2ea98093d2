// The x86 floating-point controls a host may leave set when it calls the
// module: the x87 control word (precision and rounding) and MXCSR (SSE's
// rounding, flush-to-zero, denormals-are-zero). Read and written directly,
// so that nothing else is rounded on the way.
#ifndef TARNSPLIT_TESTS_FLOAT_CONTROL_H
#define TARNSPLIT_TESTS_FLOAT_CONTROL_H

#if defined(__i386__) || defined(__x86_64__)

namespace floatcontrol {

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
