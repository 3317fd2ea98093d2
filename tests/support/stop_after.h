// An interrupt that asks to stop after a number of questions, from any
// thread: for the tests of the passes that poll one.
#ifndef TARNSPLIT_TESTS_STOP_AFTER_H
#define TARNSPLIT_TESTS_STOP_AFTER_H

#include "threads.h"

#include <atomic>

class StopAfter : public tarnsplit::parallel::Interrupt {
public:
    explicit StopAfter(int calls) : left_(calls) {}
    bool requested() override { return left_.fetch_sub(1) <= 0; }

private:
    std::atomic<int> left_;
};

#endif
