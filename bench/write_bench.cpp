// tarnsplit-write-bench: the table writer alone, into an output that keeps
// nothing, on 100k x 60 matrices of one kind of double each (and the mix of
// all five that make bench-write writes), one thread and all: nanoseconds a
// value, without the file system's share.
#include "threads.h"
#include "write_table.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kRows = 100000, kCols = 60;

class NoOutput : public tarnsplit::write::Output {
public:
    bool write(const char*, std::size_t size) override {
        bytes += size;
        return true;
    }
    std::size_t bytes = 0;
};

// The order matters: the values index kKindNames and the matrices, and Mixed must stay last, since
// it picks among the five before it with bits % 5.
enum class Kind { Bits, Subnormals, PowersOfTen, Whole, ShortDecimals, Mixed };
const char* const kKindNames[] = {"random-bits", "subnormals", "powers-of-ten", "whole", "short-decimals", "mixed"};

double valueOf(Kind kind, std::mt19937_64& random) {
    std::uint64_t bits = random();
    double value;
    switch (kind) {
        case Kind::Bits:
            std::memcpy(&value, &bits, sizeof value);
            // An exponent of all ones gives an infinity or a NaN; 1.5 takes its place.
            return std::isfinite(value) ? value : 1.5;
        case Kind::Subnormals:
            // Keeps the 52 fraction bits and clears sign and exponent: a positive subnormal, or
            // zero when none is set.
            bits &= (std::uint64_t{1} << 52) - 1;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        // bits % 601 is 0 to 600, so the exponents run from -300 to 300.
        case Kind::PowersOfTen: return std::pow(10.0, static_cast<int>(bits % 601) - 300);
        case Kind::Whole: return std::round(std::normal_distribution<double>(0, 1e6)(random));
        // A draw of 12345.6 rounds to 12346 and becomes 123.46.
        case Kind::ShortDecimals: return std::round(std::normal_distribution<double>(0, 1e5)(random)) / 100;
        case Kind::Mixed: return valueOf(static_cast<Kind>(bits % 5), random);
    }
    return 0;
}

const std::vector<double>& matrixOf(Kind kind) {
    // Filled on first use from a fixed seed and kept until exit, so both thread counts time the
    // same values and the pointer writeMatrix takes stays valid.
    static std::vector<double> matrices[6];
    std::vector<double>& m = matrices[static_cast<int>(kind)];
    if (m.empty()) {
        std::mt19937_64 random(11);
        m.resize(kRows * kCols);
        for (double& v : m) v = valueOf(kind, random);
    }
    return m;
}

void writeMatrix(benchmark::State& state, Kind kind, unsigned threads) {
    tarnsplit::write::Matrix matrix;
    // Before the timed loop, so that making the values is not measured.
    matrix.data = matrixOf(kind).data();
    matrix.rows = kRows;
    matrix.cols = kCols;
    NoOutput out;
    for (auto _ : state) {
        // Reset so that MB is one table's size, not the sum over the iterations.
        out.bytes = 0;
        tarnsplit::write::writeTable(matrix, tarnsplit::write::WriteOptions(), out, threads, nullptr);
        benchmark::DoNotOptimize(out.bytes);
    }
    // Inverted rate, in seconds a value: 10 iterations of 6,000,000 values in 0.6 s give 1e-8,
    // that is 10 ns.
    state.counters["ns/value"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRows * kCols,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["MB"] = static_cast<double>(out.bytes) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    for (int k = 0; k < 6; ++k) {
        for (unsigned threads : {1u, tarnsplit::parallel::threadBudget()}) {
            const std::string name = std::string("write/") + kKindNames[k] + "/threads:" + std::to_string(threads);
            // Wall-clock time, because the main thread's CPU time would leave out work done on
            // other threads.
            benchmark::RegisterBenchmark(name.c_str(), writeMatrix, static_cast<Kind>(k), threads)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Repetitions(3)
                ->ReportAggregatesOnly(true);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
