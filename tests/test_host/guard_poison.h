// Marks the test host's guard areas as memory that must not be touched, for
// the tools that watch memory: AddressSanitizer, when the build uses it, and
// valgrind's memcheck, when the program runs under it. Without this, a guard
// area is ordinary memory of its allocation to both, and a stray read of it
// goes unseen; a stray write is still caught by the guard bytes' check.
// Where neither tool is present both calls do nothing.
#ifndef TARNSPLIT_TEST_HOST_GUARD_POISON_H
#define TARNSPLIT_TEST_HOST_GUARD_POISON_H

#include <cstddef>

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>  // no-op macros unless ASan is on
#endif
#if __has_include(<valgrind/memcheck.h>) && defined(__linux__)
#include <valgrind/memcheck.h>  // client requests: no-ops outside valgrind
#endif

namespace testhost {

inline void forbidAccess(const void* address, std::size_t size) {
    (void)address;
    (void)size;
#ifdef ASAN_POISON_MEMORY_REGION
    ASAN_POISON_MEMORY_REGION(address, size);
#endif
#ifdef VALGRIND_MAKE_MEM_NOACCESS
    VALGRIND_MAKE_MEM_NOACCESS(address, size);
#endif
}

// The guard bytes are set, so they are defined once reachable again.
inline void allowAccess(const void* address, std::size_t size) {
    (void)address;
    (void)size;
#ifdef ASAN_UNPOISON_MEMORY_REGION
    ASAN_UNPOISON_MEMORY_REGION(address, size);
#endif
#ifdef VALGRIND_MAKE_MEM_DEFINED
    VALGRIND_MAKE_MEM_DEFINED(address, size);
#endif
}

}  // namespace testhost

#endif
