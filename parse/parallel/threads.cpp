/*
 * Spreads numbered pieces of work over the calling thread and at most kMaxThreads - 1 helpers, and
 * returns once all have finished. The threads share one Job on the caller's stack, and each draws
 * the next index from its counter until none is left, so uneven pieces balance themselves. The
 * joins at the end keep that Job alive as long as a helper may touch it. The thread budget comes
 * from the environment first, then from the processors the system reports.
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
#include <time.h>
#include <unistd.h>
#endif

namespace tarnsplit::parallel {

namespace {

// The most helpers one runPieces call may start; a negative number sets no limit.
std::atomic<int> gAllowedStarts{-1};

// What every thread of one runPieces call shares: the work, and the next
// piece that nobody has taken yet.
struct Job {
    void (*work)(void*, std::size_t);
    void* context;
    std::size_t pieces;
    std::atomic<std::size_t> next{0};
    std::atomic<unsigned> running{0};  // started threads that have not yet run out of pieces

    void run() {
        // Relaxed order is enough to hand out each index once; the joins make the results visible
        // to the caller. Each thread overshoots once, so 4 pieces and 2 threads leave next at 6.
        for (std::size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < pieces;) work(context, k);
    }
};

void pause() {
#if defined(_WIN32)
    Sleep(1);
#else
    const timespec millisecond{0, 1000000};
    nanosleep(&millisecond, nullptr);
#endif
}

unsigned processorsAvailable() {
#if defined(_WIN32)
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        unsigned count = 0;
        // Each round clears the lowest set bit, so a mask of 1011 counts 3.
        for (; process != 0; process &= process - 1) ++count;
        return count;
    }
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors;
#else
#if defined(__linux__)
    // The processors this process may run on (a container's or taskset's
    // share); other systems say only how many are online.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<unsigned>(online) : 1;
#endif
}

#if defined(_WIN32)
using Thread = HANDLE;

DWORD WINAPI runJob(void* job) {
    static_cast<Job*>(job)->run();
    static_cast<Job*>(job)->running.fetch_sub(1);
    return 0;
}

bool startThread(Thread& thread, Job& job) {
    thread = CreateThread(nullptr, 0, runJob, &job, 0, nullptr);
    return thread != nullptr;
}

void joinThread(Thread thread) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}
#else
using Thread = pthread_t;

void* runJob(void* job) {
    static_cast<Job*>(job)->run();
    static_cast<Job*>(job)->running.fetch_sub(1);
    return nullptr;
}

bool startThread(Thread& thread, Job& job) { return pthread_create(&thread, nullptr, runJob, &job) == 0; }

void joinThread(Thread thread) { pthread_join(thread, nullptr); }
#endif

}  // namespace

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
    // A variable that is unset, empty, zero or not all digits gives 0 and leaves the choice to the
    // next: "4,2" does.
    for (const char* name : {"TARNSPLIT_THREADS", "OMP_NUM_THREADS"})
        if (const unsigned threads = threadsFromText(std::getenv(name))) return threads;
    const unsigned processors = processorsAvailable();
    return processors < 1 ? 1 : processors > kMaxThreads ? kMaxThreads : processors;
}

void runPieces(unsigned threads, std::size_t pieces, void (*work)(void*, std::size_t), void* context,
               void (*poll)(void*), void* pollContext) {
    Job job;
    job.work = work;
    job.context = context;
    job.pieces = pieces;
    if (threads > kMaxThreads) threads = kMaxThreads;
    // The caller counts as one thread, so a single piece starts no helper.
    if (threads > pieces) threads = static_cast<unsigned>(pieces);
    Thread thread[kMaxThreads];
    unsigned started = 0;
    const int allowed = gAllowedStarts.load(std::memory_order_relaxed);
    for (unsigned k = 1; k < threads; ++k) {
        if (allowed >= 0 && static_cast<int>(k) > allowed) break;
        // Counted before the start, as a helper may finish and subtract before startThread
        // returns.
        job.running.fetch_add(1);
        // A failed start loses no work: the threads already running draw the remaining pieces.
        if (!startThread(thread[started], job)) {
            job.running.fetch_sub(1);
            break;
        }
        ++started;
    }
    job.run();
    // Runs on the calling thread only, after its own pieces run out.
    if (poll)
        while (job.running.load() != 0) {
            poll(pollContext);
            pause();
        }
    for (unsigned k = 0; k < started; ++k) joinThread(thread[k]);
}

void limitThreadStartsForTesting(int allowed) { gAllowedStarts.store(allowed, std::memory_order_relaxed); }

}  // namespace tarnsplit::parallel
