// Work split across threads within one call: how many threads a call may
// use, and running the pieces of a job on them.
//
// Threads are started inside the call and joined before it returns, so
// nothing outlives the call; the pieces must not call the host, whose
// operations belong to the host's thread. A thread that cannot be started
// is no error: the calling thread runs its pieces too.
#ifndef TARNSPLIT_PARSE_THREADS_H
#define TARNSPLIT_PARSE_THREADS_H

#include <cstddef>

namespace tarnsplit::parallel {

// Asked now and then, from any of a call's threads, whether to give up: a
// host passes its user's interrupt on through it.
class Interrupt {
public:
    virtual ~Interrupt() = default;
    virtual bool requested() = 0;
};

// The most threads one call starts, the calling thread included.
constexpr unsigned kMaxThreads = 64;

// TARNSPLIT_THREADS if it is a positive integer, else OMP_NUM_THREADS if it
// is one, else the processors this process may run on (its affinity, so
// that taskset and container limits count); at most kMaxThreads. Read at
// every call, so that a change to the environment takes effect at once.
unsigned threadBudget();

// For a `threads` argument: as many as threadBudget() gives, asked only
// once the work is large enough to be split at all - small calls make no
// system call for it.
constexpr unsigned kThreadsFromEnvironment = 0;

// The threads to use: 1 when the work is not worth splitting, else threads,
// or threadBudget() for kThreadsFromEnvironment.
inline unsigned threadsFor(unsigned threads, bool worthSplitting) {
    if (!worthSplitting) return 1;
    return threads == kThreadsFromEnvironment ? threadBudget() : threads;
}

// The budget that the environment's value alone gives: 0 when text is not a
// positive integer. Exposed for tests.
unsigned threadsFromText(const char* text);

// Runs work(context, k) once for every k in [0, pieces), on up to `threads`
// threads, the calling thread among them: each takes the next piece nobody
// has taken yet, so that uneven pieces even out and a thread that cannot be
// started leaves its share to the others. When it returns, every piece has
// run and every thread started here has ended.
//
// poll, when given, is called on the calling thread about every millisecond
// while it waits for the others once no piece is left to take: a host whose
// interrupts only its own thread may see (Octave's Ctrl-C) passes them on
// from there, as it does between its own pieces.
void runPieces(unsigned threads, std::size_t pieces, void (*work)(void* context, std::size_t piece), void* context,
               void (*poll)(void* context) = nullptr, void* pollContext = nullptr);

template <typename Work>
void runPieces(unsigned threads, std::size_t pieces, Work& work) {
    runPieces(threads, pieces, [](void* context, std::size_t piece) { (*static_cast<Work*>(context))(piece); },
              &work);
}

template <typename Work, typename Poll>
void runPieces(unsigned threads, std::size_t pieces, Work& work, Poll& poll) {
    runPieces(
        threads, pieces, [](void* context, std::size_t piece) { (*static_cast<Work*>(context))(piece); }, &work,
        [](void* context) { (*static_cast<Poll*>(context))(); }, &poll);
}

// For tests: thread starts after the first `allowed` of each runPieces call
// fail, as when the system refuses a thread; negative lifts the limit.
void limitThreadStartsForTesting(int allowed);

}  // namespace tarnsplit::parallel

#endif
