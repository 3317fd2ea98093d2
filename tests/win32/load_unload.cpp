// tarnsplit-load-test.exe: loads and frees tarnsplit.dll many times in one
// process. Loading and unloading must do nothing of the module's own: no
// host operation is called, the busy bytes of every heap (HeapWalk) and the
// value of a handle made afterwards are exactly what they were before the
// loop, and the committed memory (a VirtualQuery walk) does not grow with
// the rounds. Then as many rounds more, each load making one call on a text
// large enough to be parsed on several threads (TARNSPLIT_THREADS): the
// threads' stacks and handles must be gone too, and every row right.
//
// Committed memory is not held exact: the loader's and the heap's own
// bookkeeping may commit one more 64 KiB granule once in a thousand rounds
// on one machine and not on another, which is no leak of the module. A leak
// grows with the rounds, so each loop runs twice N rounds and the check
// fails only where both halves grew by more than one granule.
//
//   tarnsplit-load-test.exe [--rounds N] [--plant heap|committed|step]
// --plant leaks on purpose in the call rounds (16 bytes of the process heap
// a call, or 64 KiB of committed pages every 100 calls), so that the tests
// show each check catching its kind of leak; "step" commits 256 KiB once,
// as a loader's table growing would, which must pass.
#include "module_dll.h"
#include "test_host.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Footprint {
    std::uint64_t committed = 0;
    std::uint64_t heapBusy = 0;
    std::uintptr_t nextHandle = 0;
    unsigned long hostOperations = 0;
};

std::uint64_t committedBytes() {
    std::uint64_t total = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* p = nullptr; VirtualQuery(p, &region, sizeof region) == sizeof region;) {
        if (region.State == MEM_COMMIT) total += region.RegionSize;
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= p) break;
        p = next;
    }
    return total;
}

std::uint64_t heapBusyBytes() {
    std::vector<HANDLE> heaps(64);
    DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    if (count > heaps.size()) {
        heaps.resize(count);
        count = GetProcessHeaps(count, heaps.data());
    }
    std::uint64_t total = 0;
    for (DWORD i = 0; i < count && i < heaps.size(); ++i) {
        if (!HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
        HeapUnlock(heaps[i]);
    }
    return total;
}

Footprint footprint() {
    Footprint f;
    f.hostOperations = testhostOperations();
    f.committed = committedBytes();
    f.heapBusy = heapBusyBytes();
    const HANDLE handle = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    f.nextHandle = reinterpret_cast<std::uintptr_t>(handle);
    CloseHandle(handle);
    return f;
}

bool loadAndFree() {
    const HMODULE module = moduledll::load();
    return module && moduledll::entry(module) && FreeLibrary(module);
}

// A text of 528 kB, 66,000 fields "12345.5," (two pieces at least), whose
// row is known.
constexpr int kFields = 66000;
const std::string& largeText() {
    static std::string text;
    if (text.empty())
        for (int i = 0; i < kFields; ++i) text += "12345.5,";
    return text;
}

enum class Plant { none, heap, committed, step };

// One load, one call and one free; with a plant, the leak a test asks for,
// made in this process as a leaking module would make it.
bool loadCallAndFree(Plant plant, int round) {
    const HMODULE module = moduledll::load();
    const testhost::Entry entry = module ? moduledll::entry(module) : nullptr;
    if (!entry) return false;
    bool right;
    {
        testhost::TestHost host(entry);
        const testhost::CallResult r = host.call(1, {host.text(largeText())});
        const std::vector<double> row = r.slots[0] ? testhost::TestHost::elements(r.slots[0]) : std::vector<double>{};
        right = !r.failed && r.problems.empty() && row.size() == kFields + 1 && row[0] == 12345.5 &&
                row[kFields - 1] == 12345.5 && row[kFields] == 0;
    }
    if (plant == Plant::heap && !HeapAlloc(GetProcessHeap(), 0, 16)) return false;
    if (plant == Plant::committed && round % 100 == 99 &&
        !VirtualAlloc(nullptr, 64 * 1024, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE))
        return false;
    if (plant == Plant::step && round == 0 &&
        !VirtualAlloc(nullptr, 256 * 1024, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE))
        return false;
    return FreeLibrary(module) && right;
}

constexpr std::int64_t kGranule = 64 * 1024;

struct Checks {
    int status = 0;

    void exact(const char* what, std::uint64_t a, std::uint64_t b) {
        std::printf("%-28s before %12llu  after %12llu  %s\n", what, static_cast<unsigned long long>(a),
                    static_cast<unsigned long long>(b), a == b ? "ok" : "CHANGED");
        if (a != b) status = 1;
    }

    // Growth in both halves, each past one granule, is a leak; a step in
    // one half is the loader's or the heap's.
    void noGrowth(const char* what, std::uint64_t start, std::uint64_t half, std::uint64_t end) {
        const std::int64_t first = static_cast<std::int64_t>(half - start);
        const std::int64_t second = static_cast<std::int64_t>(end - half);
        const bool grows = first > kGranule && second > kGranule;
        std::printf("%-28s before %12llu  half %12llu  after %12llu  %s\n", what,
                    static_cast<unsigned long long>(start), static_cast<unsigned long long>(half),
                    static_cast<unsigned long long>(end), grows ? "GROWS" : "ok");
        if (grows) status = 1;
    }
};

}  // namespace

int main(int argc, char** argv) {
    int rounds = 500;  // each half of each loop
    Plant plant = Plant::none;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--rounds" && std::atoi(value.c_str()) > 0) {
            rounds = std::atoi(value.c_str());
        } else if (option == "--plant" && (value == "heap" || value == "committed" || value == "step")) {
            plant = value == "heap" ? Plant::heap : value == "committed" ? Plant::committed : Plant::step;
        } else {
            std::fprintf(stderr, "usage: tarnsplit-load-test [--rounds N] [--plant heap|committed|step]\n");
            return 2;
        }
    }
    if (argc % 2 == 0) {
        std::fprintf(stderr, "usage: tarnsplit-load-test [--rounds N] [--plant heap|committed|step]\n");
        return 2;
    }
    Checks checks;

    // Once first, so that what the loader keeps for good after a first load
    // (and the walks' own first allocations) is in every footprint. A
    // planted leak is in the calls alone, where both kinds are looked for.
    if (plant == Plant::none) {
        if (!loadAndFree()) return 3;
        const Footprint before = footprint();
        for (int i = 0; i < rounds; ++i)
            if (!loadAndFree()) return 3;
        const Footprint half = footprint();
        for (int i = 0; i < rounds; ++i)
            if (!loadAndFree()) return 3;
        const Footprint after = footprint();
        std::printf("%d loads and unloads of tarnsplit.dll\n", 2 * rounds);
        checks.exact("host operations", before.hostOperations, after.hostOperations);
        checks.noGrowth("committed memory (bytes)", before.committed, half.committed, after.committed);
        checks.exact("busy heap bytes", before.heapBusy, after.heapBusy);
        checks.exact("a new handle's value", before.nextHandle, after.nextHandle);
    }

    const char* threads = std::getenv("TARNSPLIT_THREADS");
    if (!loadCallAndFree(Plant::none, 0)) return 3;
    Footprint called[3] = {footprint()};
    for (int part = 1; part <= 2; ++part) {
        for (int i = 0; i < rounds; ++i)
            if (!loadCallAndFree(plant, (part - 1) * rounds + i)) {
                std::printf("round %d: the call failed or gave a wrong row\n", (part - 1) * rounds + i);
                return 1;
            }
        called[part] = footprint();
    }
    std::printf("%d loads, calls on a 528 kB text (TARNSPLIT_THREADS=%s) and unloads\n", 2 * rounds,
                threads ? threads : "unset");
    checks.noGrowth("committed memory (bytes)", called[0].committed, called[1].committed, called[2].committed);
    checks.exact("busy heap bytes", called[0].heapBusy, called[2].heapBusy);
    checks.exact("a new handle's value", called[0].nextHandle, called[2].nextHandle);
    return checks.status;
}
