// Preloaded (LD_PRELOAD) into wine's processes where 32-bit programs run
// under qemu-i386, to mend two faults of qemu 7.2 that stop a 32-bit wine:
//
// 1. qemu treats mmap's MAP_FIXED_NOREPLACE as a mere hint and maps
//    elsewhere when the address is taken; wine relies on the call failing
//    with EEXIST then ("failed to map the shared user data: c0000018").
// 2. qemu puts trap number -1 into the i386 signal context, from which wine
//    derives the Windows exception code (an access violation shows as an
//    illegal instruction). The trap number is filled in from the signal and
//    its si_code before wine's handler runs.
//
// Both mends change nothing where the kernel behaves: a mapping at the
// address asked for, and a real trap number, pass through untouched. Built
// for x86-64 too, where it does nothing, so that one LD_PRELOAD path with
// "$LIB" in it serves the 64-bit processes (wineserver, wine64) as well.
#if defined(__i386__)

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <stddef.h>
#include <errno.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <ucontext.h>

#ifndef MAP_FIXED_NOREPLACE
#define MAP_FIXED_NOREPLACE 0x100000
#endif

namespace {

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void* refuseMisplaced(void* wanted, void* got, size_t length, int flags) {
    if ((flags & MAP_FIXED_NOREPLACE) && got != MAP_FAILED && got != wanted) {
        munmap(got, length);
        errno = EEXIST;
        return MAP_FAILED;
    }
    return got;
}

// The trap numbers of the x86 exceptions a kernel reports for each signal.
int trapNumber(int signal, int code) {
    switch (signal) {
        case SIGSEGV: return code == SI_KERNEL ? 13 : 14;  // general protection; page fault
        case SIGBUS: return code == BUS_ADRALN ? 17 : 14;  // alignment check
        case SIGILL: return 6;                             // invalid opcode
        case SIGFPE:
            if (code == FPE_INTDIV) return 0;              // divide error
            if (code == FPE_INTOVF) return 4;              // overflow
            return 16;                                     // floating-point error
        case SIGTRAP: return code == TRAP_TRACE ? 1 : 3;   // single step; breakpoint
        default: return -1;
    }
}

constexpr int kSignals = 65;
struct sigaction gHandlers[kSignals];  // the handlers wine asked for

void withTrapNumber(int signal, siginfo_t* info, void* context) {
    greg_t& trap = static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_TRAPNO];
    if (trap == -1) trap = trapNumber(signal, info->si_code);
    gHandlers[signal].sa_sigaction(signal, info, context);
}

bool mended(int signal) {
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE || signal == SIGTRAP;
}

}  // namespace

extern "C" {

void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
    static const auto real = next<void* (*)(void*, size_t, int, int, int, off_t)>("mmap");
    return refuseMisplaced(address, real(address, length, protection, flags, fd, offset), length, flags);
}

void* mmap64(void* address, size_t length, int protection, int flags, int fd, off64_t offset) {
    static const auto real = next<void* (*)(void*, size_t, int, int, int, off64_t)>("mmap64");
    return refuseMisplaced(address, real(address, length, protection, flags, fd, offset), length, flags);
}

int sigaction(int signal, const struct sigaction* action, struct sigaction* old) {
    static const auto real = next<int (*)(int, const struct sigaction*, struct sigaction*)>("sigaction");
    if (signal <= 0 || signal >= kSignals || !mended(signal)) return real(signal, action, old);
    const struct sigaction previous = gHandlers[signal];
    struct sigaction installed;
    if (action && (action->sa_flags & SA_SIGINFO)) {
        gHandlers[signal] = *action;
        installed = *action;
        installed.sa_sigaction = withTrapNumber;
        action = &installed;
    }
    const int result = real(signal, action, old);
    if (result == 0 && old && (old->sa_flags & SA_SIGINFO) && old->sa_sigaction == withTrapNumber)
        *old = previous;  // report wine's own handler, not the wrapper
    return result;
}

}  // extern "C"

#endif
