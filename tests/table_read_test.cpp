// The table read beyond its rule: a file that changes between the two
// passes, records far longer than the window, a stop that reaches the
// threads, and matrix sizes a host cannot index.
#include "table_of.h"
#include "threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using tarnsplit::table::Options;
using tarnsplit::table::Scan;
using tarnsplit::table::Sizes;
using tarnsplit::table::Status;

namespace {

// The bytes of a file, which a test may change between the passes; counts
// what is read.
class ChangingSource : public tarnsplit::table::Source {
public:
    explicit ChangingSource(std::string bytes) : bytes(std::move(bytes)) {}
    std::int64_t read(std::uint64_t offset, char* buffer, std::size_t n) override {
        const std::int64_t got = memory().read(offset, buffer, n);
        if (got > 0) bytesRead += static_cast<std::uint64_t>(got);
        return got;
    }
    std::uint64_t size() override { return bytes.size(); }

    std::string bytes;
    std::atomic<std::uint64_t> bytesRead{0};  // read() runs on several threads at once

private:
    MemorySource memory() { return MemorySource(bytes); }
};

Status readChanged(const std::string& before, const std::string& after, unsigned threads, const Sizes& sizes) {
    ChangingSource source(before);
    const Options options;
    const Scan scan = tarnsplit::table::scanTable(source, options, threads, nullptr, sizes);
    EXPECT_EQ(scan.status, Status::Ok);
    source.bytes = after;
    std::vector<double> matrix(scan.rows * scan.cols);
    int error = 0;
    return tarnsplit::table::readTable(source, options, scan, allColumns(scan), matrix.data(), nullptr, nullptr, threads, nullptr, error, sizes);
}

struct ChangeCase {
    const char* what;
    std::string before, after;
    Status status;
};

// What the read tells of a file that another program changed after the
// scan: what it returns would not be the file, or would be a part of it
// that has not changed.
TEST(TableRead, FileChangedAfterTheScan) {
    std::string rows;
    for (int i = 0; i < 200; ++i) rows += std::to_string(i) + ",2.5,3\n";
    const ChangeCase kCases[] = {
        {"unchanged", rows, rows, Status::Ok},
        {"records added after the last LF", rows, rows + "7,8,9\n", Status::Ok},
        {"shortened", rows, rows.substr(0, rows.size() / 2), Status::Changed},
        {"shortened to nothing", rows, "", Status::Changed},
        {"the last record, which no LF ended, extended", "1,2\n3,4", "1,2\n3,45\n", Status::Changed},
        {"a record split in two", rows, rows.substr(0, 26) + "\n" + rows.substr(27), Status::Changed},
        {"a record with a field more", rows, rows.substr(0, 31) + ",1" + rows.substr(31), Status::Changed},
        {"two records joined", rows, rows.substr(0, 7) + "," + rows.substr(8), Status::Changed},
    };
    Sizes tiny;
    tiny.window = 16;
    tiny.chunk = 64;
    for (const ChangeCase& c : kCases)
        for (unsigned threads : {1u, 3u})
            for (const Sizes& sizes : {Sizes(), tiny})
                EXPECT_EQ(readChanged(c.before, c.after, threads, sizes), c.status)
                    << c.what << ", " << threads << " threads, window " << sizes.window;
}

// A record of any length costs its bytes about once: the window never holds
// more than a field of what it held before.
TEST(TableRead, LongRecordsAreReadOnce) {
    std::string record;
    for (int i = 0; i < 20000; ++i) record += "12.5,";
    record += "7\n";
    const std::string bytes = record + record;
    Sizes sizes;
    sizes.window = 256;
    sizes.chunk = 1 << 20;
    ChangingSource source(bytes);
    const Options options;
    const Scan scan = tarnsplit::table::scanTable(source, options, 1, nullptr, sizes);
    ASSERT_EQ(scan.status, Status::Ok);
    ASSERT_EQ(scan.cols, 20001u);
    source.bytesRead = 0;
    std::vector<double> matrix(scan.rows * scan.cols);
    int error = 0;
    ASSERT_EQ(tarnsplit::table::readTable(source, options, scan, allColumns(scan), matrix.data(), nullptr, nullptr, 1, nullptr, error, sizes), Status::Ok);
    EXPECT_LT(source.bytesRead, bytes.size() * 11 / 10);
    EXPECT_EQ(matrix[20000 * 2 + 1], 7);
    EXPECT_EQ(matrix[19999 * 2], 12.5);
}

// A stop that only the calling thread can see (Octave's Ctrl-C) reaches a
// piece running on another thread while the calling thread, its own pieces
// done, waits for it.
TEST(TableRead, StopSeenWhileWaitingReachesThePieces) {
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> stop{false};
    std::atomic<bool> stoppedByFlag{false};
    int polls = 0;
    auto work = [&](std::size_t) {
        if (std::this_thread::get_id() == caller) {  // long enough for the other thread to take a piece
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!stop.load()) {
            if (std::chrono::steady_clock::now() > deadline) return;
            std::this_thread::yield();
        }
        stoppedByFlag = true;
    };
    auto poll = [&] {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        ++polls;
        stop = true;
    };
    for (int round = 0; round < 5 && !stoppedByFlag; ++round) {  // until the other thread takes a piece
        stop = false;
        tarnsplit::parallel::runPieces(2, 2, work, poll);
    }
    EXPECT_TRUE(stoppedByFlag);
    EXPECT_GT(polls, 0);
}

// An interrupt that says stop once, at its k-th question, from whichever
// thread asks it (the host's says so once, on its own thread): the pass
// that asked it must end Interrupted, even when the calling thread asked
// it while waiting and no piece asks again.
class StopOnce : public tarnsplit::parallel::Interrupt {
public:
    explicit StopOnce(int k) : k_(k) {}
    bool requested() override { return ++asked_ == k_; }
    bool said() const { return asked_ >= k_; }

private:
    const int k_;
    std::atomic<int> asked_{0};
};

TEST(TableRead, AStopSaidOnceIsNeverLost) {
    std::string bytes;
    for (int r = 0; r < 400; ++r) bytes += "1,2,3\n";
    Sizes sizes;
    sizes.window = 64;
    sizes.chunk = 256;
    for (int k = 1; k < 120; k += 3) {
        MemorySource source(bytes);
        StopOnce scanStop(k);
        const Scan scan = tarnsplit::table::scanTable(source, Options(), 2, &scanStop, sizes);
        EXPECT_EQ(scan.status == Status::Interrupted, scanStop.said()) << "scan, stop at question " << k;
        if (scan.status != Status::Ok) continue;
        std::vector<double> matrix(scan.rows * 3);
        StopOnce readStop(k);
        int error = 0;
        const Status read = tarnsplit::table::readTable(source, Options(), scan, allColumns(scan), matrix.data(), nullptr, nullptr,
                                                        2, &readStop, error, sizes);
        EXPECT_EQ(read == Status::Interrupted, readStop.said()) << "read, stop at question " << k;
    }
}

TEST(TableRead, MatrixFitsTheHostsIndex) {
    using tarnsplit::table::matrixFits;
    const std::uint64_t kInt32 = 2147483647;
    EXPECT_TRUE(matrixFits(0, 0, kInt32));
    EXPECT_TRUE(matrixFits(kInt32, 1, kInt32));
    EXPECT_FALSE(matrixFits(kInt32 + 1ull, 1, kInt32));  // 2^31 rows of one column
    EXPECT_FALSE(matrixFits(1, kInt32 + 1ull, kInt32));
    EXPECT_FALSE(matrixFits(65536, 32768, kInt32));  // each fits, the product does not
    EXPECT_TRUE(matrixFits(65535, 32768, kInt32));
    EXPECT_TRUE(matrixFits(~0ull, 0, ~0ull));
    EXPECT_FALSE(matrixFits(1ull << 32, 1ull << 32, ~0ull));
}

}  // namespace
