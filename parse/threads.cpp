/*
 * Runs the numbered pieces of one job side by side, piece 0 on the caller's thread and the others
 * on new threads, and works out how many threads to use. Windows threads and pthreads sit behind
 * the same start and join helpers, so the scheduling is written once. No pool is kept: each call
 * starts its threads and joins them before it returns.
 */
#include "threads.h"

#include <atomic>
#include <cstdlib>
#include <initializer_list>

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
#endif

namespace tarnsplit {

namespace {

// Negative means no limit; otherwise only pieces 1 to this number may get a thread, so 0 runs them
// all on the caller's.
std::atomic<int> gAllowedStarts{-1};

struct Piece {
    void (*work)(void*, unsigned);
    void* context;
    unsigned index;
};

unsigned processorsAvailable() {
#if defined(_WIN32)
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        unsigned count = 0;
        // Each step clears the lowest set bit: 1011 becomes 1010, 1000, then 0, a count of 3.
        for (; process != 0; process &= process - 1) ++count;
        return count;
    }
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors;
#else
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<unsigned>(online) : 1;
#endif
}

#if defined(_WIN32)
using Thread = HANDLE;

DWORD WINAPI runPiece(void* argument) {
    const Piece* piece = static_cast<const Piece*>(argument);
    piece->work(piece->context, piece->index);
    return 0;
}

bool startThread(Thread& thread, Piece& piece) {
    thread = CreateThread(nullptr, 0, runPiece, &piece, 0, nullptr);
    return thread != nullptr;
}

void joinThread(Thread thread) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}
#else
using Thread = pthread_t;

void* runPiece(void* argument) {
    const Piece* piece = static_cast<const Piece*>(argument);
    piece->work(piece->context, piece->index);
    return nullptr;
}

bool startThread(Thread& thread, Piece& piece) { return pthread_create(&thread, nullptr, runPiece, &piece) == 0; }

void joinThread(Thread thread) { pthread_join(thread, nullptr); }
#endif

}  // namespace

// Returns 0 for no usable count: null, empty text, zero, or any character but a digit, so "4,2" is
// refused whole.
unsigned threadsFromText(const char* text) {
    if (!text || !*text) return 0;
    unsigned long long value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return 0;
        value = value * 10 + static_cast<unsigned>(*p - '0');
        if (value > kMaxThreads) value = kMaxThreads;  // saturates: no overflow however long
    }
    return static_cast<unsigned>(value);
}

unsigned threadBudget() {
    // The first variable with a usable count wins; otherwise the processors decide.
    for (const char* name : {"TARNSPLIT_THREADS", "OMP_NUM_THREADS"})
        if (const unsigned threads = threadsFromText(std::getenv(name))) return threads;
    const unsigned processors = processorsAvailable();
    return processors < 1 ? 1 : processors > kMaxThreads ? kMaxThreads : processors;
}

void runPieces(unsigned pieces, void (*work)(void*, unsigned), void* context) {
    // The caller must split its work into at most kMaxThreads pieces: indexes beyond that are not
    // run.
    if (pieces > kMaxThreads) pieces = kMaxThreads;
    Piece piece[kMaxThreads];
    Thread thread[kMaxThreads];
    bool started[kMaxThreads] = {};
    const int allowed = gAllowedStarts.load(std::memory_order_relaxed);
    for (unsigned k = 1; k < pieces; ++k) {
        piece[k] = {work, context, k};
        started[k] = (allowed < 0 || static_cast<int>(k) <= allowed) && startThread(thread[k], piece[k]);
    }
    // Comes after the starts, so the other threads work meanwhile.
    work(context, 0);
    // Pieces whose thread could not start run here, one after the other.
    for (unsigned k = 1; k < pieces; ++k)
        if (!started[k]) work(context, k);
    // The threads read piece[] in this stack frame, so it must outlast them.
    for (unsigned k = 1; k < pieces; ++k)
        if (started[k]) joinThread(thread[k]);
}

void limitThreadStartsForTesting(int allowed) { gAllowedStarts.store(allowed, std::memory_order_relaxed); }

}  // namespace tarnsplit
