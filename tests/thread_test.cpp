// Parsing keeps no state outside its call: threads parsing different texts
// at once each get their own right row. Run under ThreadSanitizer as well.
#include "reference_row.h"
#include "row_of.h"
#include "text_generator.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Threads, ConcurrentCallsDoNotMix) {
    constexpr int kThreads = 4;
    constexpr int kTextsPerThread = 50;

    std::vector<std::vector<std::string>> texts(kThreads);
    TextGenerator generator(TextGenerator::seedFromEnvironment());
    for (auto& list : texts)
        for (int i = 0; i < kTextsPerThread; ++i)
            list.push_back(i % 2 ? generator.hardDecimals(40) : generator.plainNumbers(400));

    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round)
                for (const std::string& text : texts[t])
                    if (!reference::sameRow(rowOf(text), reference::row(text))) ++mismatches[t];
        });
    for (std::thread& thread : threads) thread.join();

    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}
