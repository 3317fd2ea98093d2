// Large results in memory that nothing has touched yet, asked for as
// transparent huge pages before they are written.
//
// On a VM the first write to each 4 KB page is a fault that costs more than
// the work that fills it: 130 ms for a 48 MB matrix on the one we measure
// on. As huge pages it is one fault per 2 MB where the system allows them
// (only a hint: a refusal is harmless).
#ifndef TARNSPLIT_HOST_OCTAVE_HUGE_PAGES_H
#define TARNSPLIT_HOST_OCTAVE_HUGE_PAGES_H

#include <cstddef>
#include <cstdint>

// Linux alone has the advice; macOS and Windows get none (on Windows the
// result is Octave's own block, which its Array frees: nothing else to do).
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

inline void preferHugePages(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t kWorthIt = std::size_t{4} << 20;
    if (bytes < kWorthIt) return;
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

#endif
