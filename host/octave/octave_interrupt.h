// Ctrl-C for the threads of a call: Octave's interrupt, passed on.
#ifndef TARNSPLIT_HOST_OCTAVE_OCTAVE_INTERRUPT_H
#define TARNSPLIT_HOST_OCTAVE_OCTAVE_INTERRUPT_H

#include "threads.h"

#include <octave/oct.h>
#include <octave/quit.h>

#include <atomic>
#include <exception>
#include <thread>

// Octave notes any signal it catches - Ctrl-C, but also SIGCHLD when a child
// process ends, SIGPIPE, SIGFPE - in octave_signal_caught, which only its
// own thread may handle. That thread lets Octave handle it: octave_quit ()
// throws for an interrupt and for nothing else. What it throws is kept, the
// other threads are told to stop, and it is thrown again once they are
// joined.
class OctaveInterrupt : public tarnsplit::parallel::Interrupt {
public:
    // function: the name the fallback message gives.
    explicit OctaveInterrupt(const char* function) : function_(function), octaveThread_(std::this_thread::get_id()) {}

    bool requested() override {
        if (octave_signal_caught && std::this_thread::get_id() == octaveThread_) {
            try {
                octave_quit();
            } catch (...) {
                if (!caught_) caught_ = std::current_exception();
                stop_.store(true);
            }
        }
        return stop_.load(std::memory_order_relaxed);
    }

    // After the threads have ended: Octave's own interrupt.
    [[noreturn]] void raise() {
        if (caught_) std::rethrow_exception(caught_);
        error_with_id("Octave:interrupt", "%s: interrupted", function_);
    }

private:
    const char* function_;
    std::thread::id octaveThread_;  // the same on every system, Windows too
    std::atomic<bool> stop_{false};
    std::exception_ptr caught_;  // written and read on Octave's thread only
};

#endif
