// tarnsplit-bench: the number-list rule against the strtok/atof baseline and
// against the conversion alone, on texts of about 64 MB.
//
//   tarnsplit-bench [benchmark flags]          run, then print the ratios
//   tarnsplit-bench --write-text FILE BYTES [KIND]
//                                              write a text of KIND (mixed,
//                                              integers, 17digits, emptyfields)
//   tarnsplit-bench --parse-time FILE          the rule's own time on FILE's
//                                              text, 1 thread and all (ms)
//
// The rule only reads its text; the strtok baseline cuts it, so each of its
// iterations restores the text from a pristine copy with the timer paused.
// The output row is allocated once per benchmark: creating it is the
// host's work, not the rule's.
#include "baseline_rule.h"
#include "bench_texts.h"
#include "number_list.h"
#include "threads.h"
#include "list_token.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kTextBytes = 64u << 20;
const TextKind kKinds[] = {TextKind::Mixed, TextKind::Integers, TextKind::Long, TextKind::ManyEmpty};

const std::string& pristine(TextKind kind) {
    static std::map<TextKind, std::string> texts;
    auto it = texts.find(kind);
    if (it == texts.end()) it = texts.emplace(kind, benchText(kind, kTextBytes)).first;
    return it->second;
}

// A working copy of the text: length + 1 bytes, the last one zero.
struct WorkingText {
    explicit WorkingText(TextKind kind) : source(pristine(kind)), bytes(source.c_str(), source.c_str() + source.size() + 1) {}
    void restore() { std::memcpy(bytes.data(), source.data(), source.size()); }
    char* data() { return bytes.data(); }
    std::size_t length() const { return source.size(); }
    const std::string& source;
    std::vector<char> bytes;
};

void finish(benchmark::State& state, std::size_t bytesPerIteration) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytesPerIteration));
}

// Times `work` on the text, into a row made once.
template <typename Work>
void timeReading(benchmark::State& state, TextKind kind, Work work) {
    WorkingText text(kind);
    std::vector<double> row(tarnsplit::list::countListValues(text.data(), text.length()));
    for (auto _ : state) {
        work(text.data(), text.length(), row.data());
        benchmark::ClobberMemory();
    }
    finish(state, text.length());
}

void countAndParse(benchmark::State& state, TextKind kind) {
    timeReading(state, kind, [](const char* text, std::size_t length, double* row) {
        tarnsplit::list::readListValues(text, length, [row](std::size_t) { return row; });
    });
}

// The same on every thread the module would use (TARNSPLIT_THREADS and the
// like count, as in the module).
void countAndParseAllThreads(benchmark::State& state, TextKind kind) {
    const unsigned threads = tarnsplit::parallel::threadBudget();
    timeReading(state, kind, [threads](const char* text, std::size_t length, double* row) {
        tarnsplit::list::readListValues(text, length, [row](std::size_t) { return row; }, threads);
    });
    state.counters["threads"] = threads;
}

void baseline(benchmark::State& state, TextKind kind) {
    WorkingText text(kind);
    std::vector<double> row(baselineCount(text.data(), text.length()));
    for (auto _ : state) {
        state.PauseTiming();
        text.restore();
        state.ResumeTiming();
        benchmark::DoNotOptimize(baselineCount(text.data(), text.length()));
        baselineParse(text.data(), row.data());
        benchmark::ClobberMemory();
    }
    finish(state, text.length());
}

void parseOnly(benchmark::State& state, TextKind kind) {
    timeReading(state, kind, [](const char* text, std::size_t length, double* row) {
        benchmark::DoNotOptimize(tarnsplit::list::parseListValues(text, length, row));
    });
}

void countOnly(benchmark::State& state, TextKind kind) {
    WorkingText text(kind);
    for (auto _ : state) benchmark::DoNotOptimize(tarnsplit::list::countListValues(text.data(), text.length()));
    finish(state, text.length());
}

// The converter alone, on tokens already split and terminated: how fast the
// rule could be if finding the fields cost nothing.
void conversionLimit(benchmark::State& state, TextKind kind) {
    WorkingText text(kind);
    std::vector<std::pair<const char*, const char*>> tokens;
    char* const end = text.data() + text.length();
    for (char* p = text.data(); p < end;) {
        while (p < end && *p == ',') ++p;
        if (p == end) break;
        char* stop = static_cast<char*>(std::memchr(p, ',', static_cast<std::size_t>(end - p)));
        if (!stop) stop = end;
        *stop = '\0';
        tokens.emplace_back(p, stop);
        p = stop + 1;
    }
    std::vector<double> row(tokens.size());
    for (auto _ : state) {
        double* out = row.data();
        for (const auto& [first, last] : tokens) tarnsplit::list::readTokenValue(first, last, *out++);
        benchmark::ClobberMemory();
    }
    finish(state, text.length());
}

using Method = void (*)(benchmark::State&, TextKind);
const std::pair<const char*, Method> kMethods[] = {
    {"count+parse", countAndParse}, {"count+parse-threads", countAndParseAllThreads},
    {"baseline", baseline},         {"conversion-limit", conversionLimit},
    {"parse", parseOnly},           {"count", countOnly},
};

// Prints the usual table, then the ratios between methods on each text.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end()) speed_[run.run_name.function_name] = it->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-12s %14s %14s %10s %14s %12s %18s %12s\n", "text", "count+parse", "all threads",
                    "speed-up", "baseline", "vs baseline", "parse/conv.limit", "count");
        for (TextKind kind : kKinds) {
            const std::string k = textKindName(kind);
            const double one = speed("count+parse/" + k), all = speed("count+parse-threads/" + k);
            const double base = speed("baseline/" + k);
            const double parse = speed("parse/" + k), limit = speed("conversion-limit/" + k);
            const double count = speed("count/" + k);
            if (one <= 0) continue;
            std::printf("%-12s %9.0f MB/s %9.0f MB/s %9.2fx %9.0f MB/s %11.2fx %17.2fx %7.1f GB/s\n", k.c_str(),
                        one / 1e6, all / 1e6, all / one, base / 1e6, base > 0 ? one / base : 0.0,
                        limit > 0 ? parse / limit : 0.0, count / 1e9);
        }
        std::printf("(all threads: %u, as the module would use here)\n", tarnsplit::parallel::threadBudget());
    }

private:
    double speed(const std::string& name) const {
        auto it = speed_.find(name);
        return it == speed_.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> speed_;
};

bool kindNamed(const char* name, TextKind& kind) {
    for (TextKind k : kKinds)
        if (std::strcmp(name, textKindName(k)) == 0) {
            kind = k;
            return true;
        }
    return false;
}

int writeText(const char* file, const char* bytes, const char* kindName) {
    TextKind kind = TextKind::Mixed;
    if (kindName && !kindNamed(kindName, kind)) {
        std::fprintf(stderr, "unknown kind of text: %s\n", kindName);
        return 2;
    }
    const std::string text = benchText(kind, std::strtoull(bytes, nullptr, 10));
    std::FILE* f = std::fopen(file, "wb");
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
        std::perror(file);
        return 1;
    }
    return 0;
}

// Best of runs of count+parse on threads, in ms, into a row touched before:
// the rule's own time, with no fresh pages in it, which a host's call is
// measured against.
double bestParseMs(const std::string& text, unsigned threads) {
    std::vector<double> row(tarnsplit::list::countListValues(text.data(), text.size()));
    double best = 1e300, total = 0;
    for (int runs = 0; runs < 3 || (total < 1000 && runs < 30); ++runs) {
        const auto start = std::chrono::steady_clock::now();
        tarnsplit::list::readListValues(text.data(), text.size(), [&row](std::size_t) { return row.data(); }, threads);
        benchmark::ClobberMemory();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, ms);
        total += ms;
    }
    return best;
}

int parseTime(const char* file) {
    std::FILE* f = std::fopen(file, "rb");
    if (!f) {
        std::perror(file);
        return 1;
    }
    std::string text;
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    const unsigned all = tarnsplit::parallel::threadBudget();
    std::printf("%.3f %.3f %u\n", bestParseMs(text, 1), bestParseMs(text, all), all);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--write-text") == 0)
        return writeText(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
    if (argc == 3 && std::strcmp(argv[1], "--parse-time") == 0) return parseTime(argv[2]);

    for (TextKind kind : kKinds)
        for (const auto& [name, method] : kMethods)
            benchmark::RegisterBenchmark((std::string(name) + "/" + textKindName(kind)).c_str(), method, kind)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
