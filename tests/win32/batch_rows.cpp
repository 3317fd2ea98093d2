// tarnsplit-batch.exe TEXTS ROWS: every text of TEXTS through tarnsplit.dll
// in the Windows test host, in one process; the rows go to ROWS, for
// tarnsplit-batch on Linux to compare with the C library's reference.
//
// Inside the same process it also checks that a call ends cleanly across
// the DLLs (tarnsplit.dll, libmex.dll, libmx.dll) both ways a host ends one:
// the error service, and a refused allocation. And, text by text:
// - under each host setting in turn (x87 control word, MXCSR, the stack at
//   each 4-byte offset modulo 16), the row is the one the default setting
//   gave, bit for bit, and the control fields are given back;
// - from a second Windows thread (CreateThread), one thread at a time, the
//   rows are the same; two threads at once only where the kernel runs
//   32-bit programs itself (under qemu-i386 two live Windows threads crash
//   wine, so the program says that it leaves that case out).
// Any host-side problem or difference is printed with the text's number,
// and the exit code is 1.
#include "host_settings.h"
#include "module_dll.h"
#include "test_host.h"
#include "text_batch.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Row = std::vector<double>;

int gProblems = 0;

void report(std::size_t text, const std::string& what) {
    if (++gProblems <= 20) std::printf("text %zu: %s\n", text, what.c_str());
}

bool sameBits(const Row& a, const Row& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// The row of one call of the DLL in the test host; on a failed call or a
// host problem, reports it.
Row dllRow(testhost::Entry entry, const std::string& text, std::size_t index) {
    testhost::TestHost host(entry);
    const testhost::CallResult r = host.call(1, {host.text(text)});
    for (const std::string& problem : r.problems) report(index, "host: " + problem);
    if (r.failed || !r.slots[0]) {
        report(index, "the call failed: " + r.message);
        return {};
    }
    return testhost::TestHost::elements(r.slots[0]);
}

// The two ways a call ends early: the module's error for a wrong number of
// arguments, through libmex.dll; and the host refusing the working text's
// allocation. Either way slot 0 stays unwritten and the host stays intact.
void checkEndedCalls(testhost::Entry entry) {
    struct Case {
        const char* what;
        int nargs;
        std::size_t limit;
        const char* message;
    };
    const Case cases[] = {
        {"no argument", 0, SIZE_MAX, "tarnsplit requires one input argument."},
        {"two arguments", 2, SIZE_MAX, "tarnsplit requires one input argument."},
        {"a refused allocation", 1, 4, "out of memory"},
    };
    for (const Case& c : cases) {
        testhost::TestHost host(entry);
        host.limitAllocation(c.limit);
        const std::vector<const mxArray*> arguments(static_cast<std::size_t>(c.nargs), host.text("1,2,3,4,5"));
        const testhost::CallResult r = host.call(1, arguments);
        const bool clean = r.failed && r.message == c.message && !r.slots[0] && r.problems.empty();
        std::printf("%s %s: ended with \"%s\"\n", clean ? "ok  " : "FAIL", c.what, r.message.c_str());
        if (!clean) ++gProblems;
    }
}

struct ThreadWork {
    testhost::Entry entry;
    const std::vector<std::string>* texts;
    std::size_t first;
    std::size_t step;
    std::vector<Row> rows;
};

DWORD WINAPI runThread(void* argument) {
    ThreadWork& work = *static_cast<ThreadWork*>(argument);
    for (std::size_t i = work.first; i < work.texts->size(); i += work.step)
        work.rows.push_back(dllRow(work.entry, (*work.texts)[i], i));
    return 0;
}

// Runs the works on threads of their own, all alive at once, and compares
// their rows with the main thread's.
void compareThreads(std::vector<ThreadWork>& works, const std::vector<Row>& rows, const char* what) {
    std::vector<HANDLE> threads;
    for (ThreadWork& work : works) threads.push_back(CreateThread(nullptr, 0, runThread, &work, 0, nullptr));
    for (HANDLE thread : threads) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    for (const ThreadWork& work : works)
        for (std::size_t k = 0, i = work.first; i < rows.size(); ++k, i += work.step)
            if (!sameBits(work.rows.at(k), rows[i])) report(i, std::string("a different row on ") + what);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: tarnsplit-batch.exe TEXTS ROWS\n", stderr);
        return 2;
    }
    const HMODULE module = moduledll::load();
    const testhost::Entry entry = module ? moduledll::entry(module) : nullptr;
    if (!entry) return 3;
    std::vector<std::string> texts;
    if (!batch::readAll(argv[1], texts)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }

    checkEndedCalls(entry);

    constexpr std::size_t kFloatings = sizeof settings::kHostSettings / sizeof settings::kHostSettings[0];
    std::vector<Row> rows;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        rows.push_back(dllRow(entry, texts[i], i));

        // Each text under one setting, cycling through all of them.
        settings::Run run{entry, settings::kHostSettings[i % kFloatings], settings::kStackOffsets[(i / kFloatings) % 4], {}, {}};
        settings::use(&run);
        const Row row = dllRow(&settings::entry, texts[i], i);
        char setting[96];
        std::snprintf(setting, sizeof setting, "%s, stack at %u modulo 16", run.floating.name, run.stackOffset);
        if (!sameBits(row, rows.back())) report(i, std::string("a different row under ") + setting);
        if (!(run.after == run.before)) report(i, std::string("control fields not given back under ") + setting);
    }

    std::vector<ThreadWork> second{{entry, &texts, 0, 7, {}}};
    compareThreads(second, rows, "a second thread");
    if (std::getenv("TARNSPLIT_UNDER_QEMU")) {
        std::printf("two threads at once: left out, since 32-bit programs run under qemu-i386 here, "
                    "where two live Windows threads crash wine; the ThreadSanitizer build proves it\n");
    } else {
        std::vector<ThreadWork> two{{entry, &texts, 0, 2, {}}, {entry, &texts, 1, 2, {}}};
        compareThreads(two, rows, "two threads at once");
    }

    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) return 2;
    for (const Row& row : rows) batch::writeRow(out, row);
    if (std::fclose(out) != 0) return 2;
    std::printf("%zu texts, each under one of %zu settings and 4 stack offsets: %d problems\n", texts.size(),
                kFloatings, gProblems);
    return gProblems == 0 ? 0 : 1;
}
