// tarnsplit-load-test.exe: loads and frees tarnsplit.dll a thousand times in
// one process. Loading and unloading must do nothing of the module's own:
// no host operation is called, and the committed memory (a VirtualQuery
// walk), the busy bytes of every heap (HeapWalk) and the value of a handle
// made afterwards are exactly what they were before the loop. Then a
// thousand times more, each load making one call on a text large enough to
// be parsed on several threads (TARNSPLIT_THREADS): the threads' stacks and
// handles must be gone too, and every row right.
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

bool loadCallAndFree() {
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
    return FreeLibrary(module) && right;
}

}  // namespace

int main() {
    constexpr int kRounds = 1000;
    // Once first, so that what the loader keeps for good after a first load
    // (and the walks' own first allocations) is in both footprints.
    if (!loadAndFree()) return 3;
    const Footprint before = footprint();
    for (int i = 0; i < kRounds; ++i)
        if (!loadAndFree()) return 3;
    const Footprint after = footprint();

    int status = 0;
    auto compare = [&](const char* what, std::uint64_t a, std::uint64_t b) {
        std::printf("%-28s before %12llu  after %12llu  %s\n", what, static_cast<unsigned long long>(a),
                    static_cast<unsigned long long>(b), a == b ? "ok" : "CHANGED");
        if (a != b) status = 1;
    };
    std::printf("%d loads and unloads of tarnsplit.dll\n", kRounds);
    compare("host operations", before.hostOperations, after.hostOperations);
    compare("committed memory (bytes)", before.committed, after.committed);
    compare("busy heap bytes", before.heapBusy, after.heapBusy);
    compare("a new handle's value", before.nextHandle, after.nextHandle);

    const char* threads = std::getenv("TARNSPLIT_THREADS");
    if (!loadCallAndFree()) return 3;
    const Footprint calledBefore = footprint();
    for (int i = 0; i < kRounds; ++i)
        if (!loadCallAndFree()) {
            std::printf("round %d: the call failed or gave a wrong row\n", i);
            return 1;
        }
    const Footprint calledAfter = footprint();
    std::printf("%d loads, calls on a 528 kB text (TARNSPLIT_THREADS=%s) and unloads\n", kRounds,
                threads ? threads : "unset");
    compare("committed memory (bytes)", calledBefore.committed, calledAfter.committed);
    compare("busy heap bytes", calledBefore.heapBusy, calledAfter.heapBusy);
    compare("a new handle's value", calledBefore.nextHandle, calledAfter.nextHandle);
    return status;
}
