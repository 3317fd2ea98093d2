// tarnsplit-load-test.exe: loads and frees tarnsplit.dll a thousand times in
// one process. Loading and unloading must do nothing of the module's own:
// no host operation is called, and the committed memory (a VirtualQuery
// walk), the busy bytes of every heap (HeapWalk) and the value of a handle
// made afterwards are exactly what they were before the loop.
#include "module_dll.h"
#include "test_host.h"

#include <cstdint>
#include <cstdio>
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
    return status;
}
